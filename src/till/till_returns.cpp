// The till's part in a return: finding the sale, storing the return once, the drawer.
#include "till/till.h"

#include "till/returnreceipt.h"

DbResult<std::optional<SaleForReturn>> Till::saleForReturn(const SaleNumber &number)
{
    return m_store->saleForReturn(number);
}

DbResult<std::optional<SaleForReturn>> Till::saleForReturn(const QString &saleId)
{
    return m_store->saleForReturn(saleId);
}

DbResult<std::vector<SaleFound>> Till::salesForReturn(const QDate &day, const QString &productText)
{
    return m_store->salesForReturn(day, productText);
}

ReturnCompletion Till::completeReturn(Return &toStore, const std::optional<SaleNumber> &saleNumber,
                                      Receipt receipt)
{
    // The id is given on the first attempt only and kept in the caller's object. A second call
    // with the same Return after a failed or unknown outcome therefore stores it under the same
    // id, moment and number, not as a new return.
    if (toStore.id.isEmpty()) {
        toStore.id = newWriteId();
        toStore.moment = m_now();
        toStore.number = m_store->newSaleNumber(toStore.moment);
    }
    ReturnCompletion completion;
    completion.outcome = m_store->storeReturn(toStore);
    completion.outcomeUnknown = m_store->returnOutcomeUnknown();
    // Nothing is printed and the drawer stays shut until the return is known to be stored.
    if (!completion.stored())
        return completion;
    const bool cashBack = toStore.refund.cash > Money();
    // A printed slip takes the drawer request along, so openDrawer() is called only without one,
    // and only when cash above zero goes back.
    if (receipt == Receipt::Printed)
        completion.deviceProblems = printReturnSlip(toStore, saleNumber, cashBack);
    else if (cashBack)
        completion.deviceProblems << openDrawer();
    completion.deviceProblems.removeAll(QString());
    return completion;
}

QStringList Till::printReturnSlip(const Return &stored, const std::optional<SaleNumber> &saleNumber,
                                  bool openDrawerWithIt)
{
    return {printReceipt(buildReturnReceipt(stored, saleNumber), stored.number, openDrawerWithIt)};
}
