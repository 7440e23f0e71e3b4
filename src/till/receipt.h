#pragma once

#include "data/payments.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The plain-text receipt of a sale: date, time, customer, two lines per cart row (the empty
// entry row included), the total as the display shows it and the thanks. Lines end in CR LF;
// the last line has no line end.
struct ReceiptRow {
    QString name;
    QString quantity;  // cell texts as the cart shows them
    QString price;
    QString lineTotal;
};

// How a sale not paid in cash was paid, as its receipt says it under the total: the payment,
// for a split both amounts, for a sale on account the customer (in the customer line) and what
// the customer owes after it.
struct ReceiptPayment {
    SalePayment payment;
    QString customer;
    Money balance;
};

QString buildReceipt(const QDateTime &moment, const QList<ReceiptRow> &rows, const QString &total,
                     const std::optional<ReceiptPayment> &paid = std::nullopt);
