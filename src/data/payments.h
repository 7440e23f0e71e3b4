#pragma once

#include "common/money.h"
#include "data/salenumber.h"

#include <QDateTime>
#include <QString>
#include <optional>

// How a sale was paid. A cash sale (KAYDET) leaves no payment row: a sale without one was paid
// in cash, as every sale stored before payments were kept.
enum class PaymentKind { Cash, Card, Split, Account };

// The parts of a sale's total: cash, card and on a customer's account. They add up to the
// sale's total.
struct SalePayment {
    Money cash;
    Money card;
    Money account;
    qint64 customerNo = 0;  // whose account takes the account part

    PaymentKind kind() const;
    bool operator==(const SalePayment &) const = default;
    Money total() const { return cash + card + account; }
    static SalePayment inCash(Money total) { return {total, Money(), Money(), 0}; }
    static SalePayment byCard(Money total) { return {Money(), total, Money(), 0}; }
    static SalePayment onAccount(Money total, qint64 customerNo)
    {
        return {Money(), Money(), total, customerNo};
    }
};

// "NAKİT", "KREDİ KARTI", "NAKİT + KART", "VERESİYE": as the receipt, the sales report and the
// customer's statement name them.
QString paymentKindText(PaymentKind kind);

// A customer who may buy on account (veresiye). The balance is what the customer owes; a limit,
// when there is one, is the most the balance may reach without a manager's approval.
struct Customer {
    qint64 no = 0;
    QString name;
    QString phone;
    std::optional<Money> limit;
    Money balance;
};

// One line of a customer's statement: a sale on account, a payment received or a return
// credited to the account, oldest first.
struct AccountMovement {
    QDateTime moment;
    Money sold;      // a sale on account raises the balance by this
    Money paid;      // a payment received lowers it by this
    PaymentKind paidBy = PaymentKind::Cash;  // of a payment: cash, card or both (Split)
    Money balance;   // after this movement
    Money returned;  // goods taken back lower it by this
    std::optional<SaleNumber> returnNumber;  // of a return: its İADE FİŞİ's number, if it has one
    // What lowers the balance: the statement's column of payments.
    Money credited() const { return paid + returned; }
};

// The payment figures of a range for the Z report. Cash sales are the rest of the turnover.
struct PaymentFigures {
    Money card;           // card parts of the sales
    Money account;        // sold on account
    Money receivedCash;   // payments received on accounts, in cash
    Money receivedCard;   // and by card
};

// Whether a sale on account may take the balance over the customer's limit.
enum class LimitApproval { NotGiven, ManagerApproved };

enum class SaleStoreOutcome {
    Stored,
    OverLimit,   // the account's limit would be passed: nothing is stored
    NoCustomer,  // the customer is no longer there: nothing is stored
    Failed,      // the database failed: nothing is stored
};
