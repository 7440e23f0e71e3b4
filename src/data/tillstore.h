#pragma once

#include "data/database.h"
#include "data/tillcopy.h"

#include <limits>
#include <memory>

// How a till reads products and stores sales, so that a till on a shop server goes on selling
// while the server cannot be reached (restarted, a cable pulled): it sells from its own copy of
// the catalogue and keeps each sale, whole and with its identity, in its own file. When the
// server answers again, the kept sales are sent in the order they were made, each stored once
// (the identity decides), and the stock goes down on the server then, at the prices the till
// sold at. A till on kelo.db has nothing to wait for and keeps no copy: everything goes to the
// file as before.
//
// While offline nothing here touches the server (a server that does not answer would hold the
// till at every scan); catchUp() is the way back, called when the server is seen to answer
// again. The copy is taken again after a sale stored on the server when the catalogue changed
// since (one small read when it did not).
class TillStore {
public:
    // `server`: the till's own connection to the shop's database, which it keeps using;
    // `copyFile`: the till's copy (see TillCopy), used only when `server` is a server's.
    TillStore(Database &server, const QString &copyFile);
    TillStore(const TillStore &) = delete;
    TillStore &operator=(const TillStore &) = delete;

    // The server could not be reached at the last try.
    bool isOffline() const { return m_offline; }
    // Sales kept here, not yet on the server.
    int waitingSales() const { return m_waiting; }
    // Returns without a receipt kept here, not yet on the server.
    int waitingReturns() const { return m_waitingReturns; }
    // The server answered but did not take the oldest waiting sale or return (it is tried again
    // at the next catch-up; those after it wait behind it).
    bool serverRefusedAWaitingSale() const { return m_refused; }
    // A till on a server whose copy file could not be opened (locked, damaged): it cannot sell
    // without the server.
    bool copyUnusable() const { return m_copyUnusable; }
    // A till that can sell without the server: on a server, with a copy of the catalogue.
    bool canSellOffline() const;

    // From the server, or from the copy while the server cannot be reached. A barcode the copy
    // does not hold is a failed look-up then, never an unknown product.
    DbResult<std::optional<Product>> productByBarcode(const QString &barkod);
    // The campaigns, from the server, or from the copy (as the server gave them with the
    // catalogue) while the server cannot be reached.
    DbResult<std::vector<Campaign>> campaigns();
    // On the server (after every sale still waiting), or kept here when the server cannot be
    // reached or sales wait; Failed: neither (whyNotStored() says why). A sale on account needs
    // the server, which knows the balance: while offline it is not stored (Failed).
    SaleStoreOutcome storeSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                               const SalePayment &payment,
                               LimitApproval approval = LimitApproval::NotGiven);
    // The number the next receipt shows (taken when a sale is first saved, so a sale tried
    // again keeps it): counted in kelo.db for its till 1; on a server in the till's copy, under
    // the number the server gave the till the first time it asked. A till on a server without
    // a usable copy takes a new till number each time it starts and counts in memory (no
    // server write before each sale). nullopt: none could be counted (the sale goes without).
    std::optional<SaleNumber> newSaleNumber(const QDateTime &at);
    // Why the last sale that was not stored was not: the server (or kelo.db) refused it, so it
    // is not there; it went to the server, which could not be reached for the answer (a commit
    // whose answer was lost), so it may be there and only a run with the same identity can
    // tell; or it did not go to the server (offline, and the copy could not keep it).
    enum class NotStored { Refused, OutcomeUnknown, NotSent };
    NotStored whyNotStored() const { return m_whyNotStored; }
    // A return, on the server. While offline (or when the server could not be reached for it)
    // only a return without a receipt refunded in cash is kept here, to be sent at catch-up:
    // any other needs the server, which knows the sale and the balances (NeedsServer; Failed
    // when it went to the server and the answer was lost, which only a run with the same
    // identity can settle).
    ReturnOutcome storeReturn(const Return &itemReturn);
    // The last storeReturn() failed on its way back from the server (an answer lost): the
    // server may hold it, and only a try under the same identity tells.
    bool returnOutcomeUnknown() const { return m_returnOutcomeUnknown; }
    // The finds of a sale to take goods back from, on the server; not ok while offline.
    DbResult<std::optional<SaleForReturn>> saleForReturn(const QString &saleId);
    DbResult<std::optional<SaleForReturn>> saleForReturn(const SaleNumber &number);
    DbResult<std::vector<SaleFound>> salesForReturn(const QDate &day, const QString &productText);
    // Tries the server again: sends up to `most` waiting sales in order, then the waiting
    // returns, and, once none waits, takes the catalogue (when it changed) and the users again.
    // true: the server answered.
    bool catchUp(int most = std::numeric_limits<int>::max());
    // Takes a new copy of the catalogue when the server's changed since the last one (one small
    // read when it did not); false when it could not be read.
    bool refreshCatalogue();

    // Parked sales. A sale is parked on the server, or in the copy while the server cannot be
    // reached (sent to the server at the next catch-up, under the same identity).
    bool parkSale(const ParkedSale &sale);
    // The parked sales `till` may take back, newest first: on a server every till's, with
    // those of this till still in its copy; offline only those in the copy; on kelo.db the
    // till's own.
    DbResult<std::vector<ParkedSale>> parkedSales(const QString &till);
    // Takes `parked` back from where it is kept, as the taking `takeId` (see
    // Database::takeParkedSale).
    DbResult<std::optional<ParkedSale>> takeParkedSale(const ParkedSale &parked,
                                                       const QString &till,
                                                       const QDateTime &moment,
                                                       const QString &takeId);
    // See Database::clearParkedSale.
    DbResult<bool> clearParkedSale(const ParkedSale &parked, const QDateTime &parkedBefore,
                                   const QString &clearedBy, const QString &reason,
                                   const QDateTime &moment);

private:
    // Sends up to `most` waiting sales, oldest first, stopping at one the server does not take;
    // false: a sale was not sent.
    bool sendWaiting(int most);
    // Sends the sales parked in the copy to the server, and the ends of those taken back or
    // cleared in it; false: one was not sent.
    bool sendParked();
    bool sendParkedEnds();
    // Where `parked` is kept.
    Database &placeOf(const ParkedSale &parked);
    bool keep(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
              const SalePayment &payment);
    // Sends the waiting returns, oldest first, stopping at one the server does not take.
    bool sendWaitingReturns();
    // A read only the server can answer: not ok, without asking it, while offline.
    template <class Read>
    auto onServer(Read &&read) -> decltype(read());
    // The users with their password hashes, so that the till can log in while the server is
    // away.
    void refreshUsers();
    // A till number from the server for a copy that has none yet, when the server answers.
    void claimTillNumberForCopy(const QDateTime &at);
    bool claimTillNumberWithoutCopy(const QDateTime &at);

    Database &m_server;
    std::unique_ptr<TillCopy> m_copy;  // only on a server
    bool m_offline = false;
    bool m_refused = false;
    bool m_copyUnusable = false;
    int m_waiting = 0;
    int m_waitingReturns = 0;
    bool m_returnOutcomeUnknown = false;
    // On a server without a copy: the till number of this run, and its receipts so far.
    std::optional<int> m_tillWithoutCopy;
    qint64 m_countedWithoutCopy = 0;
    NotStored m_whyNotStored = NotStored::NotSent;
};
