/*
 * Checks a return only against itself, before storeReturn writes anything. Line refunds of 12.50
 * and 7.50, for example, need cash, card and account parts that add up to 20.00.
 */
#include "data/returns.h"

bool Return::holdsTogether() const
{
    if (id.isEmpty() || !moment.isValid() || lines.empty() || refund.cash < Money()
        || refund.card < Money() || refund.account < Money()
        || (refund.account > Money() && refund.customerNo <= 0))
        return false;
    Money refunds;
    for (const ReturnLine &line : lines) {
        if (line.quantity <= Quantity() || line.refund < Money()
            || (line.lineNo > 0) != saleId.has_value())
            return false;
        refunds += line.refund;
    }
    return refunds == refund.total()
           && (saleId || (!reason.trimmed().isEmpty() && refund.card == Money()));
}
