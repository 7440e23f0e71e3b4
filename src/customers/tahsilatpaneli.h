#pragma once

#include "data/payments.h"
#include "data/pendingwrite.h"

#include <QWidget>

class Database;
class GradientButton;
class QLabel;
class QLineEdit;

// A payment received on a customer's account (tahsilat): the amount, typed or given on the
// numeric on-screen keyboard, taken in cash or by card. Opens over the customer list of the
// window that holds it; the amount may not pass what the customer owes (a mistyped 5000 for
// 50,00 would leave the account in credit).
class tahsilatpaneli : public QWidget {
    Q_OBJECT
public:
    // `keyboardCode`: the numeric keyboard's target code for the amount in the holding window.
    tahsilatpaneli(Database &connection, int keyboardCode, QWidget *parent);

    void openFor(const Customer &customer);
    // Text from the numeric on-screen keyboard for the amount.
    void setTypedAmount(const QString &text);

Q_SIGNALS:
    void received(qint64 customerNo);  // the payment is stored
    void closed();

private:
    void receive(PaymentKind by);
    void closePanel();

    Database &m_connection;
    Customer m_customer;
    PendingWrite m_payment;  // the payment not yet known stored
    QLabel *m_heading;
    QLineEdit *tahsilattutari;
    GradientButton *nakital;
    GradientButton *kartlaal;
    GradientButton *tahsilatvazgec;
};
