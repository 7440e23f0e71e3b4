#pragma once

#include <QWidget>

class GradientButton;
class TitledPanel;

// The main menu: users, themes, back to the login window, the web site, closing the program,
// the calculator, the customers' accounts, and back to the sales screen.
class menu : public QWidget {
    Q_OBJECT
public:
    explicit menu(QWidget *parent = nullptr);

    // After a cashier login: "KULLANICILAR" and "MÜŞTERİLER" stay disabled while this window
    // exists.
    void disableManagerCommands();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onOpenUsers();
    void onOpenThemes();
    void onBackToLogin();
    void onOpenWebSite();
    void onEndProgram();
    void onOpenCalculator();
    void onOpenCustomers();
    void onClose();

    TitledPanel *vkFrame1;
    GradientButton *vkCommand1;  // KULLANICILAR
    GradientButton *vkCommand2;  // TEMALAR
    GradientButton *vkCommand3;  // GİRİŞ EKRANINA DÖN
    GradientButton *vkCommand4;  // WEB SİTEMİZ
    GradientButton *vkCommand5;  // PROGRAMI KAPAT
    GradientButton *vkCommand6;  // Hesap Makinesi
    GradientButton *musteriler;  // MÜŞTERİLER: the customers' accounts
    GradientButton *kapat;
};
