#pragma once

#include "customers/accountsale.h"
#include "data/database.h"

#include <QWidget>

class CustomerList;
class GradientButton;
class QLabel;
class QLineEdit;
class tahsilatpaneli;

// The sale on a customer's account (veresiye), opened from the sales screen: the cashier picks
// the customer and puts the sale on the account. A sale that would take the balance past the
// customer's limit is refused until a manager types a manager's password here. A payment the
// customer brings (tahsilat) is taken here too, so that the till needs no manager for it.
class musterisec : public QWidget {
    Q_OBJECT
public:
    explicit musterisec(QWidget *parent = nullptr);

    // Shows the customers in front for `sale`, whose total is `total`.
    void openForSale(Money total, AccountSale &sale);
    // Texts from the on-screen keyboards.
    void setTypedFilter(const QString &text);
    void setTypedManagerPassword(const QString &text);
    void setTypedPaymentAmount(const QString &text);

    static constexpr int filterKeyboardCode = 43;
    static constexpr int passwordKeyboardCode = 25;
    static constexpr int amountKeyboardCode = 25;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onPutOnAccount();
    void onTakePayment();
    void onChosenChanged();
    // Refused over the limit: says why and asks for a manager's password.
    void askForApproval(const Customer &customer);
    void hideApproval();
    std::optional<Customer> chosenOrSay();

    Database m_connection;
    Money m_total;
    AccountSale *m_sale = nullptr;  // the sale the choice is open for
    QLabel *m_saleTotal;
    CustomerList *m_list;
    QLabel *limituyarisi;
    QLineEdit *yoneticisifresi;
    QLabel *m_passwordKeyboard;
    GradientButton *veresiyeyaz;
    GradientButton *tahsilat;
    GradientButton *vazgec;
    tahsilatpaneli *m_payment;
};
