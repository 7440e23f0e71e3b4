#pragma once

#include "data/payments.h"
#include "data/records.h"
#include "data/returns.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// How a sale not paid in cash was paid, as its receipt says it under the total: the payment,
// for a split both amounts, for a sale on account the customer (in the customer line) and what
// the customer owes after it.
struct ReceiptPayment {
    SalePayment payment;
    QString customer;
    Money balance;
};

// The plain-text receipt of the sale stored as `lines`: date, time, the sale's number when it
// has one (its barcode is no part of the text: it goes to the printer beside it), customer, two
// lines per sale line (a third with its campaign and saving when it has one) and two empty ones
// for the cart's entry row, the total (and what the campaigns saved in all), how it was paid,
// the base and the KDV of each rate the lines were sold at with the KDV in all, the thanks and
// `slipNote` (the shop's words that this slip is no fiscal receipt). Lines end in CR LF; the last
// line has no line end.
QString buildReceipt(const QDateTime &moment, const std::optional<SaleNumber> &number,
                     const std::vector<SaleLine> &lines, Money total, const QString &slipNote,
                     const std::optional<ReceiptPayment> &paid = std::nullopt);
