#pragma once

#include "data/returns.h"

#include <vector>

// Which way a split sale's refund goes first: cash up to the sale's cash part (the usual), or
// the card first when a manager says so.
enum class RefundOrder { CashFirst, CardFirst };

// What the customer gets back for `quantity` more of `line`: the line's total shared out by
// quantity, worked out on everything returned of it so far, so the parts of one line rounded
// one by one add up to its total once all of it is back. Nothing for a quantity above what is
// left.
Money refundFor(const ReturnableLine &line, Quantity quantity);

// The lines and refund of a return of `sale` taking `quantities[i]` of its line i (zero: none
// of it): each line at the rate it was sold at, the refund going back the way the sale was
// paid — cash, card, the customer's account — each part no more than was paid that way less
// what earlier returns gave back. The identity, number and moment are the till's to give.
Return plannedReturn(const SaleForReturn &sale, const std::vector<Quantity> &quantities,
                     RefundOrder order = RefundOrder::CashFirst);

// A return without a receipt of these products (current prices: the shop takes back at what it
// sells for now), refunded in cash or to the customer `customerNo` (0: cash).
Return plannedReturnWithoutReceipt(const std::vector<ReturnLine> &lines, qint64 customerNo,
                                   const QString &reason);
