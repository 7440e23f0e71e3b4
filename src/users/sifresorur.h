#pragma once

#include <QPointer>
#include <QWidget>

class GradientButton;
class GatedActions;
class QLabel;
class QLineEdit;
class QPushButton;
class SessionValue;

// Whether a manager still holds the password of the last manager login. When none does, the
// prompt takes the password of any current manager instead, which then becomes the session's.
enum class SessionPassword { Held, Lost };

// The manager password prompt ("Şifrenizi giriniz"). Not modal: the list behind it stays usable.
// It is opened for one list window, stays above it and closes with it. The right password
// carries out the pending action of that list (the session's copy of the action just pressed);
// a wrong one closes the prompt.
class sifresorur : public QWidget {
    Q_OBJECT
public:
    explicit sifresorur(QWidget *parent = nullptr);

    // `actions` belong to the list window and run the pending action after the right password.
    void openForProducts(QWidget &productList, GatedActions &actions);
    void openForUsers(QWidget &users, GatedActions &actions,
                      SessionPassword sessionPassword = SessionPassword::Held);
    void openForCustomers(QWidget &customers, GatedActions &actions);

    // Text from an on-screen keyboard: replaces the password and leaves the focus in its box.
    void setTypedPassword(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list window the prompt is open for, by the code the hidden `nereye` shows.
    enum class Caller { ProductList = 1, Users = 2, Customers = 3 };

    void openFor(QWidget &caller, GatedActions &actions, Caller callerList,
                 SessionPassword sessionPassword);
    // The typed password lets the pending action on.
    bool accepted(const QString &typed);
    void onShowHidePassword();
    void onConfirm();
    void onClose();

    // The pending action the caller's list recorded.
    const SessionValue &pendingAction() const;
    // Each returns whether the prompt closes.
    bool carryOut(const SessionValue &pending);
    void closeEmptied();

    QLineEdit *passwordBox;
    GradientButton *showPasswordButton;
    QLabel *keyboardPicture;
    QPushButton *okButton;
    QPushButton *sifrekapat;
    QLineEdit *nereye;  // hidden: the code of m_callerList

    QPointer<QWidget> m_caller;
    Caller m_callerList = Caller::ProductList;
    GatedActions *m_actions = nullptr;
    SessionPassword m_sessionPassword = SessionPassword::Held;
};
