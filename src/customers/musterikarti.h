#pragma once

#include "data/payments.h"
#include "data/pendingwrite.h"

#include <QWidget>

class Database;
class GradientButton;
class QLineEdit;
class TitledPanel;

// The card of one customer: name, phone and the limit of what the customer may owe (empty: no
// limit). Opens over the customers list for a new customer or to change one; the balance is
// never typed, it follows the sales and payments.
class musterikarti : public QWidget {
    Q_OBJECT
public:
    musterikarti(Database &connection, QWidget *parent);

    void openForNew();
    void openFor(const Customer &customer);

    // Texts from the on-screen keyboards.
    void setTypedName(const QString &text);
    void setTypedPhone(const QString &text);
    void setTypedLimit(const QString &text);

    static constexpr int nameKeyboardCode = 26;   // alphanumeric
    static constexpr int phoneKeyboardCode = 27;  // numeric
    static constexpr int limitKeyboardCode = 28;  // numeric

Q_SIGNALS:
    void saved();
    void closed();

private:
    void onSave();
    void closeCard();
    void open(const Customer &customer, const QString &title);

    Database &m_connection;
    Customer m_customer;  // no 0: a new customer
    PendingWrite m_newCustomer;  // a new customer not yet known stored
    TitledPanel *m_frame;
    QLineEdit *musteriadi;
    QLineEdit *telefon;
    QLineEdit *limit;
    GradientButton *kaydet;
    GradientButton *vazgec;
};
