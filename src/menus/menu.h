#pragma once

#include <QWidget>

class GradientButton;
class TitledPanel;

// The main menu: users, themes, back to the login window, the web site, closing the program,
// the calculator, the customers' accounts, the planned changes of KDV rates, the campaigns,
// and back to the sales screen.
class menu : public QWidget {
    Q_OBJECT
public:
    explicit menu(QWidget *parent = nullptr);

    // After a cashier login: "KULLANICILAR", "MÜŞTERİLER", "KDV DEĞİŞİKLİKLERİ" and
    // "KAMPANYALAR" stay disabled while this window exists.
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
    void onOpenKdvPlans();
    void onOpenCampaigns();
    void onClose();

    TitledPanel *frame;
    GradientButton *usersButton;
    GradientButton *themesButton;
    GradientButton *backToLoginButton;
    GradientButton *webSiteButton;
    GradientButton *endProgramButton;
    GradientButton *calculatorButton;
    GradientButton *musteriler;  // MÜŞTERİLER: the customers' accounts
    GradientButton *kdvPlansButton;
    GradientButton *campaignsButton;
    GradientButton *kapat;
};
