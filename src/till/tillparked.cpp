// The till's parked sales and its cart tabs: sales put aside for a customer who steps away.
#include "till/till.h"

#include "common/numbertext.h"

void Till::bringTabToFront(int tab)
{
    if (tab < 0 || tab >= cartTabs || tab == m_front)
        return;
    TabSale &left = m_tabs[size_t(m_front)];
    left.lines = m_cart->takeLines();
    left.tender = m_tender;
    left.saleId = m_saleId;
    left.saleNumber = m_saleNumber;
    left.paymentOfUnknownOutcome = m_paymentOfUnknownOutcome;
    left.lastScannedRow = m_lastScannedRow;
    left.newPrices = std::move(m_newPrices);

    TabSale &front = m_tabs[size_t(tab)];
    m_tender = front.tender;
    m_saleId = front.saleId;
    m_saleNumber = front.saleNumber;
    m_paymentOfUnknownOutcome = front.paymentOfUnknownOutcome;
    m_lastScannedRow = front.lastScannedRow;
    m_newPrices = std::move(front.newPrices);
    m_cart->setLines(std::move(front.lines));
    front = TabSale();
    m_front = tab;
}

Money Till::tabTotal(int tab) const
{
    if (tab == m_front)
        return m_cart->total();
    Money total;
    if (tab >= 0 && tab < cartTabs)
        for (const CartLine &line : m_tabs[size_t(tab)].lines)
            total += line.paid();  // its saving as worked out when it went behind
    return total;
}

int Till::tabLines(int tab) const
{
    if (tab == m_front)
        return m_cart->lineCount();
    return tab >= 0 && tab < cartTabs ? int(m_tabs[size_t(tab)].lines.size()) : 0;
}

ParkOutcome Till::park(const QString &cashier, const QString &note)
{
    if (m_cart->lineCount() == 0)
        return ParkOutcome::EmptyCart;
    // The server may hold the sale already: parked, it could be sold a second time.
    if (cartLocked())
        return ParkOutcome::Locked;
    // The sale keeps its identity while it is parked: however often it is taken back, it is
    // stored once.
    if (m_saleId.isEmpty())
        m_saleId = newSaleId();
    ParkedSale sale;
    sale.parkId = newWriteId();
    sale.saleId = m_saleId;
    sale.till = m_name;
    sale.cashier = cashier;
    sale.parkedAt = m_now();
    sale.note = note.trimmed();
    sale.total = m_cart->total();
    sale.lines = m_cart->linesToPark();
    if (!m_store->parkSale(sale))
        return ParkOutcome::Failed;
    clearSale();
    return ParkOutcome::Parked;
}

DbResult<std::vector<ParkedSale>> Till::parkedSales()
{
    return m_store->parkedSales(m_name);
}

Recall Till::recall(const ParkedSale &parked, const QString &cashier)
{
    Recall recalled;
    // Parked before the taking, so that a cart on screen is never lost: once the chosen sale
    // is taken, a cart that could not be parked would leave one of the two nowhere.
    if (m_cart->lineCount() > 0) {
        if (park(cashier, QString()) != ParkOutcome::Parked) {
            recalled.kind = Recall::Kind::CartNotParked;
            return recalled;
        }
        recalled.cartParked = true;
    }
    // A taking tried before without an answer may have given the sale to its identity: tried
    // again under it, it gets the sale.
    const auto unknown = m_takesOfUnknownOutcome.constFind(parked.parkId);
    const QString takeId = unknown != m_takesOfUnknownOutcome.cend() ? *unknown : newWriteId();
    const auto taken = m_store->takeParkedSale(parked, m_name, m_now(), takeId);
    if (!taken.ok) {
        m_takesOfUnknownOutcome.insert(parked.parkId, takeId);
        return recalled;
    }
    m_takesOfUnknownOutcome.remove(parked.parkId);
    if (!taken.value) {
        recalled.kind = Recall::Kind::Gone;
        return recalled;
    }
    clearSale();
    m_saleId = taken.value->saleId;
    m_cart->setParkedLines(taken.value->lines);
    m_newPrices = newPricesOf(taken.value->lines);
    recalled.kind = Recall::Kind::Recalled;
    recalled.repriced = repricedLines();
    return recalled;
}

std::vector<Till::NewPrice> Till::newPricesOf(const std::vector<ParkedLine> &lines)
{
    std::vector<NewPrice> changed;
    for (const ParkedLine &line : lines) {
        const auto found = m_store->productByBarcode(line.barkod);
        if (!found.ok || !found.value)
            continue;  // nothing to offer: the line keeps its price
        const Money now = Money::fromNumber(found.value->satis);
        if (now != line.fiyat)
            changed.push_back({line.barkod, line.urun, now});
    }
    return changed;
}

QStringList Till::repricedLines() const
{
    QStringList names;
    for (const NewPrice &changed : m_newPrices)
        names << changed.name + QStringLiteral(" (") + NumberText::grouped(changed.price)
                     + u')';
    return names;
}

void Till::takeNewPrices()
{
    if (cartLocked())
        return;
    for (const NewPrice &changed : m_newPrices)
        for (int row = 0; row < m_cart->lineCount(); ++row)
            if (m_cart->line(row).barcode == changed.barcode)
                m_cart->edit(row, std::nullopt, changed.price);
    m_newPrices.clear();
}

DbResult<bool> Till::clearParkedSale(const ParkedSale &parked, const QString &manager,
                                     const QString &reason)
{
    const QDateTime now = m_now();
    return m_store->clearParkedSale(parked, now.date().startOfDay(), manager, reason, now);
}
