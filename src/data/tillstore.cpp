#include "data/tillstore.h"

TillStore::TillStore(Database &server, const QString &copyFile) : m_server(server)
{
    if (!m_server.engine() || !m_server.engine()->isServer())
        return;
    m_copy = std::make_unique<TillCopy>(m_server.connectionName() + QStringLiteral("_copy"),
                                        copyFile);
    if (!m_copy->isOpen()) {
        m_copy.reset();
        return;
    }
    m_waiting = m_copy->waitingCount();
    // A till that starts while the server is down sells from the copy it took last time.
    m_offline = !m_server.isOpen();
    if (!m_offline)
        catchUp();
}

bool TillStore::canSellOffline()
{
    return m_copy && m_copy->catalogueVersion().has_value();
}

DbResult<std::optional<Product>> TillStore::productByBarcode(const QString &barkod)
{
    if (!m_offline) {
        auto found = m_server.productByBarcode(barkod);
        if (found.ok || !m_server.connectionLost() || !canSellOffline())
            return found;
        m_offline = true;
    }
    if (!canSellOffline())
        return {};
    auto copied = m_copy->productByBarcode(barkod);
    if (copied.ok && copied.value)
        return copied;
    // Only the server can say that a product is unknown (it may have been added since the copy
    // was taken): the cashier waits for this answer anyway, so the server is asked once more.
    if (catchUp())
        return m_server.productByBarcode(barkod);
    return {};
}

bool TillStore::storeSale(const std::vector<SaleLine> &lines, const QString &saleId)
{
    // Sales reach the server in the order they were made.
    if (!m_offline && m_waiting > 0)
        sendWaiting();
    if (!m_offline && m_server.storeSale(lines, saleId)) {
        refreshCatalogue();
        return true;
    }
    return keepWhenUnreachable(lines, saleId, std::nullopt);
}

SaleStoreOutcome TillStore::storePaidSale(const std::vector<SaleLine> &lines,
                                          const QString &saleId, const SalePayment &payment,
                                          LimitApproval approval)
{
    const bool onAccount = payment.kind() == PaymentKind::Account;
    if (!m_offline && m_waiting > 0)
        sendWaiting();
    if (!m_offline) {
        const SaleStoreOutcome outcome = m_server.storePaidSale(lines, saleId, payment, approval);
        if (outcome == SaleStoreOutcome::Stored)
            refreshCatalogue();
        if (outcome != SaleStoreOutcome::Failed || onAccount)
            return outcome;
    }
    if (onAccount)
        return SaleStoreOutcome::Failed;
    return keepWhenUnreachable(lines, saleId, payment) ? SaleStoreOutcome::Stored
                                                        : SaleStoreOutcome::Failed;
}

bool TillStore::keepWhenUnreachable(const std::vector<SaleLine> &lines, const QString &saleId,
                                    const std::optional<SalePayment> &payment)
{
    // A server that answered and refused the sale keeps its say: the sale is not stored.
    if (!m_offline && !m_server.connectionLost())
        return false;
    if (!canSellOffline() || !m_copy->keepSale(lines, saleId, payment))
        return false;
    m_offline = true;
    m_waiting = m_copy->waitingCount();
    return true;
}

bool TillStore::catchUp()
{
    if (!m_copy)
        return true;
    if (!m_server.connectAgain() || !m_server.catalogueVersion().ok) {
        m_offline = true;
        return false;
    }
    m_offline = false;
    if (!sendWaiting())
        return false;
    return refreshCatalogue();
}

bool TillStore::sendWaiting()
{
    if (!m_copy)
        return true;
    // A sale the server refuses (rather than cannot take) waits for the next call; the sales
    // after it are not held up by it. The sales sent leave the copy together, in one local
    // commit now and then: one that is still there after a power cut is sent again, and the
    // server, which has its identity, stores nothing twice.
    constexpr size_t sentPerCommit = 50;
    std::vector<qint64> sent;
    for (std::optional<WaitingSale> sale = m_copy->nextWaiting(0); sale;
         sale = m_copy->nextWaiting(sale->seq)) {
        const bool stored =
            sale->payment ? m_server.storePaidSale(sale->lines, sale->saleId, *sale->payment)
                                == SaleStoreOutcome::Stored
                          : m_server.storeSale(sale->lines, sale->saleId);
        if (!stored && m_server.connectionLost()) {
            m_offline = true;
            break;
        }
        if (stored)
            sent.push_back(sale->seq);
        if (sent.size() == sentPerCommit && m_copy->sent(sent))
            sent.clear();
    }
    m_copy->sent(sent);
    m_waiting = m_copy->waitingCount();
    return !m_offline;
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
        m_offline = m_server.connectionLost();
        return false;
    }
    if (m_copy->catalogueVersion() == version.value)
        return true;
    const auto products = m_server.productList();
    if (!products.ok) {
        m_offline = m_server.connectionLost();
        return false;
    }
    return m_copy->takeCatalogue(products.value, version.value);
}
