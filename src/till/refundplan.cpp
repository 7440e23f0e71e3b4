/*
 * Works out what a return gives back and by which way of payment. plannedReturn prices each
 * returned line with refundFor, adds the refunds up and spreads the sum over what is left of the
 * sale's cash, card and account parts. A return without a receipt has no sale to measure against,
 * so its lines' refunds are taken as given.
 */
#include "till/refundplan.h"

#include <algorithm>

namespace {

Money atMost(Money wanted, Money available)
{
    // std::clamp needs its upper bound no lower than its lower one, so a negative `available`
    // counts as zero.
    return std::clamp(wanted, Money(), std::max(available, Money()));
}

}  // namespace

Money refundFor(const ReturnableLine &line, Quantity quantity)
{
    const Quantity sold = Quantity::fromNumber(line.line.adet);
    // The check on `sold` also keeps the division below from dividing by zero.
    if (quantity <= Quantity() || quantity > line.left() || sold <= Quantity())
        return Money();
    const Money total = Money::fromNumber(line.line.toplam);
    const Quantity returnedAfter = line.returned + quantity;
    // Rounding the running sum keeps the parts exact. For 3 items at 10,00 in all, returned one by
    // one, the sum due is 3,33, then 6,67, then 10,00, so the refunds are 3,33, 3,34 and 3,33.
    const Money dueAfter = Money::fromKurus(
        roundedDivision(total.kurus() * returnedAfter.thousandths(), sold.thousandths()));
    return atMost(dueAfter - line.refunded, total - line.refunded);
}

Return plannedReturn(const SaleForReturn &sale, const std::vector<Quantity> &quantities,
                     RefundOrder order)
{
    Return planned;
    planned.saleId = sale.saleId;
    Money total;
    for (size_t index = 0; index < sale.lines.size() && index < quantities.size(); ++index) {
        const ReturnableLine &line = sale.lines[index];
        // Capped here because refundFor gives nothing at all for a quantity above what is left.
        const Quantity quantity = std::min(quantities[index], line.left());
        if (quantity <= Quantity())
            continue;
        const Money refund = refundFor(line, quantity);
        planned.lines.push_back(
            {line.line.no, line.line.barkod, line.line.urun, quantity, refund, line.line.kdv});
        total += refund;
    }
    Money cashLeft = sale.paid.cash - sale.refunded.cash;
    Money cardLeft = sale.paid.card - sale.refunded.card;
    const Money accountLeft = sale.paid.account - sale.refunded.account;
    Money due = total;
    // Each call pays as much of `due` as this part can bear and leaves the rest to the next call,
    // so the order of the calls decides who pays first.
    const auto take = [&due](Money &left) {
        const Money part = atMost(due, left);
        due -= part;
        left -= part;
        return part;
    };
    // With 30,00 cash and 70,00 card left, a refund of 50,00 gives 30,00 cash and 20,00 card; card
    // first, it is 50,00 card.
    if (order == RefundOrder::CardFirst) {
        planned.refund.card = take(cardLeft);
        planned.refund.cash = take(cashLeft);
    } else {
        planned.refund.cash = take(cashLeft);
        planned.refund.card = take(cardLeft);
    }
    Money accountPart = accountLeft;
    planned.refund.account = take(accountPart);
    // A sale whose parts were written before they were kept (a cash sale has no payment row):
    // whatever is still due goes back in cash.
    planned.refund.cash += due;
    // The customer is named only when some of the refund goes to the account.
    if (planned.refund.account > Money())
        planned.refund.customerNo = sale.paid.customerNo;
    return planned;
}

Return plannedReturnWithoutReceipt(const std::vector<ReturnLine> &lines, qint64 customerNo,
                                   const QString &reason)
{
    Return planned;
    planned.lines = lines;
    planned.reason = reason;
    Money total;
    for (const ReturnLine &line : lines)
        total += line.refund;
    planned.refund =
        customerNo > 0 ? SalePayment::onAccount(total, customerNo) : SalePayment::inCash(total);
    return planned;
}
