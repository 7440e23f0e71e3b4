#include "data/tillstore.h"

#include <algorithm>

TillStore::TillStore(Database &server, const QString &copyFile) : m_server(server)
{
    if (!m_server.engine() || !m_server.engine()->isServer())
        return;
    m_copy = std::make_unique<TillCopy>(m_server.connectionName() + QStringLiteral("_copy"),
                                        copyFile);
    if (!m_copy->isOpen()) {
        m_copy.reset();
        m_copyUnusable = true;
        // Claimed now, while no sale waits for the server's answer.
        if (m_server.isOpen())
            claimTillNumberWithoutCopy(QDateTime::currentDateTime());
        return;
    }
    // An offline sale gets the rates of the till's day, as on the server.
    m_copy->setToday([this] { return m_server.today(); });
    m_waiting = m_copy->waitingCount().value_or(0);
    m_waitingReturns = m_copy->waitingReturnCount().value_or(0);
    // A till whose server was down when it started sells from the copy it took last time.
    m_offline = !m_server.isOpen();
    if (!m_offline)
        catchUp();
}

bool TillStore::canSellOffline() const
{
    return m_copy && m_copy->catalogueVersion().has_value();
}

DbResult<std::optional<Product>> TillStore::productByBarcode(const QString &barkod)
{
    if (!m_offline) {
        auto found = m_server.productByBarcode(barkod);
        if (found.ok || !m_server.connectionLost() || !m_copy)
            return found;
        m_offline = true;
    }
    // Only the server can say that a product is unknown (it may have been added since the copy
    // was taken): a barcode the copy lacks is a failed look-up, tried again once the server
    // answers.
    auto copied = canSellOffline() ? m_copy->productByBarcode(barkod)
                                   : DbResult<std::optional<Product>>{};
    if (copied.ok && copied.value)
        return copied;
    return {};
}

void TillStore::claimTillNumberForCopy(const QDateTime &at)
{
    if (!m_copy || m_offline || m_copy->tillNumber())
        return;
    const DbResult<int> claimed = m_server.claimTillNumber(at);
    if (claimed.ok)
        m_copy->takeTillNumber(claimed.value);
    else
        m_offline = m_server.connectionLost();
}

std::optional<SaleNumber> TillStore::newSaleNumber(const QDateTime &at)
{
    if (m_copy) {
        claimTillNumberForCopy(at);
        return m_copy->nextSaleNumber();
    }
    const bool onServer = m_server.engine() && m_server.engine()->isServer();
    if (onServer) {
        if (!claimTillNumberWithoutCopy(at))
            return std::nullopt;
        return SaleNumber{*m_tillWithoutCopy, ++m_countedWithoutCopy};
    }
    constexpr int tillOfTheFile = 1;
    const DbResult<SaleNumber> next = m_server.nextSaleNumber(tillOfTheFile);
    return next.ok ? std::optional<SaleNumber>(next.value) : std::nullopt;
}

bool TillStore::claimTillNumberWithoutCopy(const QDateTime &at)
{
    if (!m_tillWithoutCopy) {
        const DbResult<int> claimed = m_server.claimTillNumber(at);
        if (claimed.ok)
            m_tillWithoutCopy = claimed.value;
    }
    return m_tillWithoutCopy.has_value();
}

SaleStoreOutcome TillStore::storeSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                                      const SalePayment &payment, LimitApproval approval)
{
    m_whyNotStored = NotStored::NotSent;
    // A sale on account needs the server, which keeps the balance and its limit.
    const bool onAccount = payment.kind() == PaymentKind::Account;
    if (!m_offline && m_waiting > 0)
        sendWaiting(std::numeric_limits<int>::max());
    // While sales wait, a new one waits behind them: the server gets them in the order they
    // were made. A sale on account cannot wait.
    if (!m_offline && (m_waiting == 0 || onAccount)) {
        const SaleStoreOutcome outcome = m_server.storeSale(lines, sale, payment, approval);
        if (outcome == SaleStoreOutcome::Stored) {
            refreshCatalogue();
            return outcome;
        }
        // A server that answered and refused the sale keeps its say: the sale is not stored.
        if (outcome != SaleStoreOutcome::Failed || !m_server.connectionLost()) {
            m_whyNotStored = NotStored::Refused;
            return outcome;
        }
        m_whyNotStored = NotStored::OutcomeUnknown;
        if (!m_copy)
            return outcome;
        m_offline = true;
    }
    if (onAccount)
        return SaleStoreOutcome::Failed;
    return keep(lines, sale, payment) ? SaleStoreOutcome::Stored : SaleStoreOutcome::Failed;
}

bool TillStore::keep(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                     const SalePayment &payment)
{
    if (!m_copy || !m_copy->keepSale(lines, sale, payment))
        return false;
    m_waiting = m_copy->waitingCount().value_or(m_waiting + 1);
    return true;
}

bool TillStore::catchUp(int most)
{
    if (!m_copy)
        return true;
    if (!m_server.connectAgain()) {
        m_offline = true;
        return false;
    }
    m_offline = false;
    if (sendWaiting(most) && m_waiting == 0 && sendParked() && sendWaitingReturns()) {
        refreshCatalogue();
        refreshUsers();
        // Taken while the server answers, so that the first sale made offline has its number.
        claimTillNumberForCopy(QDateTime::currentDateTime());
    }
    return !m_offline;
}

bool TillStore::sendWaitingReturns()
{
    // Each leaves the copy once the server has it; one sent again after a lost answer is found
    // stored by its identity.
    for (std::optional<WaitingReturn> waiting = m_copy->nextWaitingReturn(0); waiting;
         waiting = m_copy->nextWaitingReturn(waiting->seq)) {
        if (m_server.storeReturn(waiting->itemReturn) != ReturnOutcome::Stored) {
            m_offline = m_server.connectionLost();
            m_refused = !m_offline;
            break;
        }
        m_refused = false;
        m_copy->returnSent(waiting->seq);
    }
    m_waitingReturns = m_copy->waitingReturnCount().value_or(m_waitingReturns);
    return !m_offline && !m_refused;
}

ReturnOutcome TillStore::storeReturn(const Return &itemReturn)
{
    // A return of a sale made offline finds it once the sales waiting are on the server.
    if (!m_offline && m_waiting > 0)
        sendWaiting(std::numeric_limits<int>::max());
    bool sent = false;
    m_returnOutcomeUnknown = false;
    if (!m_offline) {
        const ReturnOutcome outcome = m_server.storeReturn(itemReturn);
        // Lost on the way: the server may have committed it.
        m_returnOutcomeUnknown = outcome == ReturnOutcome::Failed && m_server.connectionLost();
        if (outcome != ReturnOutcome::Failed || !m_server.connectionLost() || !m_copy)
            return outcome;
        m_offline = true;
        sent = true;
    }
    if (!itemReturn.saleId && itemReturn.refund.kind() == PaymentKind::Cash) {
        if (!m_copy->keepReturn(itemReturn))
            return ReturnOutcome::Failed;
        m_waitingReturns = m_copy->waitingReturnCount().value_or(m_waitingReturns + 1);
        return ReturnOutcome::Stored;
    }
    return sent ? ReturnOutcome::Failed : ReturnOutcome::NeedsServer;
}

DbResult<std::vector<Campaign>> TillStore::campaigns()
{
    if (!m_offline) {
        auto read = m_server.campaigns();
        if (read.ok || !m_server.connectionLost() || !m_copy)
            return read;
        m_offline = true;
    }
    return canSellOffline() ? m_copy->campaigns() : DbResult<std::vector<Campaign>>{};
}

template <class Read>
auto TillStore::onServer(Read &&read) -> decltype(read())
{
    if (m_offline)
        return {};
    auto found = read();
    if (!found.ok && m_copy && m_server.connectionLost())
        m_offline = true;
    return found;
}

DbResult<std::optional<SaleForReturn>> TillStore::saleForReturn(const QString &saleId)
{
    return onServer([&] { return m_server.saleForReturn(saleId); });
}

DbResult<std::optional<SaleForReturn>> TillStore::saleForReturn(const SaleNumber &number)
{
    return onServer([&] { return m_server.saleForReturn(number); });
}

DbResult<std::vector<SaleFound>> TillStore::salesForReturn(const QDate &day,
                                                            const QString &productText)
{
    return onServer([&] { return m_server.salesForReturn(day, productText); });
}

bool TillStore::sendWaiting(int most)
{
    if (!m_copy)
        return true;
    // The sales sent leave the copy together, in one local commit now and then: one that is
    // still there after a power cut is sent again, and the server, which has its identity,
    // stores nothing twice.
    constexpr size_t sentPerCommit = 50;
    std::vector<qint64> sent;
    int tried = 0;
    for (std::optional<WaitingSale> sale = m_copy->nextWaiting(0); sale && tried < most;
         sale = m_copy->nextWaiting(sale->seq), ++tried) {
        if (m_server.storeSale(sale->lines, {sale->saleId, sale->number}, sale->payment)
            != SaleStoreOutcome::Stored) {
            // Unreachable: offline again. Refused: it stays first in line, and says so.
            m_offline = m_server.connectionLost();
            m_refused = !m_offline;
            break;
        }
        m_refused = false;
        sent.push_back(sale->seq);
        if (sent.size() == sentPerCommit && m_copy->sent(sent))
            sent.clear();
    }
    m_copy->sent(sent);
    m_waiting = m_copy->waitingCount().value_or(m_waiting);
    return !m_offline && !m_refused;
}

bool TillStore::refreshCatalogue()
{
    if (!m_copy)
        return true;
    if (m_offline)
        return false;
    // The version is read before the catalogue: a change committed between the two reads is
    // in the copy and only makes the next call take it again.
    const DbResult<qint64> version = m_server.catalogueVersion();
    if (!version.ok) {
        // A database without the count (a role that may not make it) sells on the server
        // alone: the till has no copy to fall back on.
        m_offline = m_server.connectionLost();
        return false;
    }
    if (m_copy->catalogueVersion() == version.value)
        return true;
    const auto products = m_server.productList();
    const auto rates = products.ok ? m_server.productRates() : decltype(m_server.productRates()){};
    const auto plans = rates.ok ? m_server.kdvPlans() : decltype(m_server.kdvPlans()){};
    const auto campaigns = plans.ok ? m_server.campaigns() : decltype(m_server.campaigns()){};
    if (!campaigns.ok) {
        m_offline = m_server.connectionLost();
        return false;
    }
    return m_copy->takeCatalogue(products.value, version.value, rates.value, plans.value,
                                 campaigns.value);
}

void TillStore::refreshUsers()
{
    const auto users = m_server.userList();
    if (users.ok)
        m_copy->takeUsers(users.value);
    else
        m_offline = m_server.connectionLost();
}

bool TillStore::sendParked()
{
    // The ends first: a sale taken back here that the server holds open too (its parking's
    // answer was lost) must not stay there for another till to take and sell again.
    if (!sendParkedEnds())
        return false;
    const auto kept = m_copy->parkedSales().openParkedSales();
    if (!kept.ok)
        return false;
    for (ParkedSale sale : kept.value) {
        // Out of the copy only once the server has it: a sale sent again (the copy's mark was
        // not written) is found on the server by its identity and not stored twice.
        const auto lines = m_copy->parkedSales().parkedLines(sale.parkId);
        if (!lines.ok)
            return false;
        sale.lines = lines.value;
        if (!m_server.parkSale(sale)) {
            m_offline = m_server.connectionLost();
            return false;
        }
        m_copy->parkedSaleSent(sale);
    }
    return true;
}

bool TillStore::sendParkedEnds()
{
    const auto ends = m_copy->parkedEndsToSend();
    if (!ends)
        return false;
    for (const ParkedEnd &end : *ends) {
        // Either finds nothing open on the server (it never got the sale, or has the end
        // already: the same taking's identity, a clearing of a closed sale) or closes it.
        const bool told =
            end.takeId.isEmpty()
                ? m_server.clearParkedSale(end.parkId, end.at, end.clearedBy, end.reason, end.at).ok
                : m_server.takeParkedSale(end.parkId, end.till, end.at, end.takeId).ok;
        if (!told) {
            m_offline = m_server.connectionLost();
            return false;
        }
        m_copy->parkedEndSent(end.parkId);
    }
    return true;
}

bool TillStore::parkSale(const ParkedSale &sale)
{
    if (!m_offline) {
        if (m_server.parkSale(sale))
            return true;
        if (!m_copy || !m_server.connectionLost())
            return false;
        m_offline = true;
    }
    return m_copy && m_copy->parkedSales().parkSale(sale);
}

DbResult<std::vector<ParkedSale>> TillStore::parkedSales(const QString &till)
{
    if (!m_copy)
        return m_server.openParkedSales(till);
    auto kept = m_copy->parkedSales().openParkedSales();
    for (ParkedSale &sale : kept.value)
        sale.keptAtTill = true;
    if (m_offline || !kept.ok)
        return kept;
    auto onServer = m_server.openParkedSales();
    if (!onServer.ok) {
        m_offline = m_server.connectionLost();
        return m_offline ? kept : onServer;
    }
    onServer.value.insert(onServer.value.end(), kept.value.begin(), kept.value.end());
    std::stable_sort(onServer.value.begin(), onServer.value.end(),
                     [](const ParkedSale &a, const ParkedSale &b) { return a.parkedAt > b.parkedAt; });
    return onServer;
}

Database &TillStore::placeOf(const ParkedSale &parked)
{
    return parked.keptAtTill && m_copy ? m_copy->parkedSales() : m_server;
}

DbResult<std::optional<ParkedSale>> TillStore::takeParkedSale(const ParkedSale &parked,
                                                             const QString &till,
                                                             const QDateTime &moment,
                                                             const QString &takeId)
{
    if (m_offline && !parked.keptAtTill)
        return {};
    auto taken = placeOf(parked).takeParkedSale(parked.parkId, till, moment, takeId);
    if (!taken.ok && !parked.keptAtTill)
        m_offline = m_copy && m_server.connectionLost();
    return taken;
}

DbResult<bool> TillStore::clearParkedSale(const ParkedSale &parked, const QDateTime &parkedBefore,
                                          const QString &clearedBy, const QString &reason,
                                          const QDateTime &moment)
{
    if (m_offline && !parked.keptAtTill)
        return {};
    return placeOf(parked).clearParkedSale(parked.parkId, parkedBefore, clearedBy, reason, moment);
}
