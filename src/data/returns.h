#pragma once

#include "common/kdv.h"
#include "common/money.h"
#include "data/payments.h"
#include "data/records.h"
#include "data/salenumber.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// A sale as it is stored: its identity and, from the till, the number its receipt shows (a
// sale written by a tool that prints no receipt has none).
struct SaleIdentity {
    QString id;
    std::optional<SaleNumber> number;
    SaleIdentity(QString saleId, std::optional<SaleNumber> saleNumber = std::nullopt)  // NOLINT
        : id(std::move(saleId)), number(saleNumber)
    {}
};

// One line of a stored sale as a return sees it: the line as sold, and what came back of it
// in returns stored before.
struct ReturnableLine {
    SaleLine line;  // line.no is the satislar key
    Quantity returned;
    Money refunded;
    Quantity left() const { return Quantity::fromNumber(line.adet) - returned; }
};

// A stored sale, found for a return by its number or its identity.
struct SaleForReturn {
    QString saleId;
    std::optional<SaleNumber> number;
    QDateTime moment;
    std::vector<ReturnableLine> lines;  // in the order they were sold
    SalePayment paid;                   // how it was paid (cash when it left no payment row)
    SalePayment refunded;               // what earlier returns gave back, part by part
    QString customerName;               // of a sale on account
};

// A sale found by day, time and product, for the list the cashier picks from.
struct SaleFound {
    QString saleId;
    std::optional<SaleNumber> number;
    QDateTime moment;
    Money total;
    qint64 lines = 0;
};

// One line given back: of line `lineNo` of the sale (0 for a return without a receipt), the
// quantity and what is refunded for it, at the rate the line was sold at.
struct ReturnLine {
    qint64 lineNo = 0;
    QString barkod;
    QString urun;
    Quantity quantity;
    Money refund;
    std::optional<int> kdv;
};

// A return as the till stores it: a record of its own, never a change of the sale. The refund's
// parts add up to the lines' refunds; its account part goes to `refund.customerNo`.
struct Return {
    QString id;                        // the identity that makes it stored once
    std::optional<QString> saleId;     // none: a return without a receipt
    std::optional<SaleNumber> number;  // the İADE FİŞİ's own number
    QDateTime moment;
    std::vector<ReturnLine> lines;
    SalePayment refund;
    QString reason;      // a return without a receipt says why
    QString returnedBy;  // the cashier, or the manager who let a return without receipt in

    // What every return must be before a database is asked: an id, a moment, lines of positive
    // quantities, each of a sold line with a receipt and of none without, parts that add up to
    // the lines' refunds, a customer for an account part; without a receipt a reason and no
    // card part (nobody can tell what was paid by card).
    bool holdsTogether() const;
};

enum class ReturnOutcome {
    Stored,
    MoreThanLeft,  // a line would get back more than was sold less what came back before, or a
                   // part of the refund more than was paid that way: nothing is stored
    SaleGone,      // the sale or one of its lines is not there: nothing is stored
    NoCustomer,    // the account to credit is not there: nothing is stored
    NeedsServer,   // offline, and the return needs what only the server knows
    Failed,        // the database failed: nothing is stored (the outcome may be unknown)
};

// The returns of a range (by the return's moment), for the Z report.
struct ReturnFigures {
    qint64 count = 0;
    qint64 withoutReceipt = 0;
    Money total;
    Money cash;                   // out of the drawer
    Money card;                   // card refunds
    Money account;                // credited to customers' accounts
    std::vector<Kdv::Share> kdv;  // per rate, each return worked out like a receipt
};

// One returned line for the sales report: the return's moment and numbers, the line.
struct ReturnedLine {
    QDateTime moment;
    std::optional<SaleNumber> returnNumber;
    std::optional<SaleNumber> saleNumber;  // none: without a receipt
    QString barkod;
    QString urun;
    Quantity quantity;
    Money refund;
    std::optional<int> kdv;
    PaymentKind refundedAs = PaymentKind::Cash;
    QString reason;
    QString returnedBy;
};
