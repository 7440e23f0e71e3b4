#pragma once

#include "data/database.h"
#include "data/records.h"

#include <QWidget>
#include <vector>

class GradientButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window. Creating it prepares the program for a session: it measures the screen,
// sizes the sales screen's total display (creating the sales screen hidden), opens the shared
// database connection and reads the users. A correct password shows the sales screen with the
// rights of the user's role and closes this window.
class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    // Text from an on-screen keyboard: replaces the password and leaves the focus in its box.
    void setTypedPassword(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Preparation steps.
    void applyScreenWidth();
    void sizeTotalDisplay();
    void openDatabase();
    void fillUserLists();

    // Handlers.
    void onUserChosen();
    void onOk();
    void onCancel();
    void onShowHidePassword();
    void onUpdateSoftware();
    void onOpenRemoteSupport();
    void onSaveFirstUser();

    void openSalesScreen(bool manager);
    void showFirstUserPanel(bool shown);

    QLabel *logo;
    QLabel *wordmark;
    QLabel *headingBand;  // under the heading
    QLabel *userLabel;
    QComboBox *kullanici;
    QLabel *passwordLabel;
    QLineEdit *sifre;
    GradientButton *showPasswordButton;
    QLabel *keyboardPicture;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QLabel *ver;
    GradientButton *yazilimguncelle;
    GradientButton *destekprograminiac;

    // Offered while the user table is empty: the first user, a manager.
    QFrame *ilkkullanici;
    QLineEdit *ilkad;
    QLineEdit *ilksifre;
    QLineEdit *ilksifretekrar;
    GradientButton *ilkkaydet;

    // One entry per row of kullanici, in the order of the visible list: the stored password
    // value and the role of the user at each position.
    std::vector<User> m_users;
    bool m_databaseOpen = false;
    // A till on a server that cannot be reached: the users as its own copy last took them.
    Database m_copiedUsers;
    // Where the users are read and their passwords checked: the shared connection, or the copy.
    Database &userSource();
    bool m_loggedIn = false;
};
