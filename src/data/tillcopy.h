#pragma once

#include "data/database.h"

#include <QString>
#include <optional>
#include <vector>

// A sale the till kept while the shop's server could not be reached, with its identity, so that
// sending it again after a lost answer cannot store it twice.
struct WaitingSale {
    qint64 seq = 0;  // the order in which the sales were made
    QString saleId;
    std::optional<SaleNumber> number;  // the receipt's
    std::vector<SaleLine> lines;
    // In cash, by card, or in cash and by card (a sale on account is never kept).
    SalePayment payment;
};

// A return without a receipt, refunded in cash, that the till kept while the server could not
// be reached, with its identity.
struct WaitingReturn {
    qint64 seq = 0;  // the order in which the returns were made
    Return itemReturn;
};

// A parked sale of the copy that the till took back or a manager cleared there. The server
// may hold the same sale open (its parking committed there and the answer was lost), so it is
// told the end too.
struct ParkedEnd {
    QString parkId;
    QString takeId;  // the taking's identity; empty when it was cleared
    QString till;    // the till that took it back
    QDateTime at;
    QString clearedBy;
    QString reason;
};

// A till's own SQLite file beside its settings (yerelkopya.db): a copy of the server's
// catalogue to sell from while the server cannot be reached, and the sales made meanwhile,
// kept until the server has them. The file is written with a full sync at every commit: a
// sale kept here survives a killed program and a power cut as a stored sale does.
class TillCopy {
public:
    // Opens (creating when missing) the file `file` through the connection `name`.
    TillCopy(const QString &name, const QString &file);

    bool isOpen() const;
    // The day whose rates the copy gives (see Database::setToday).
    void setToday(std::function<QDate()> today) { m_file.setToday(std::move(today)); }
    // The server's catalogue version the copy was taken at; nullopt: no copy taken yet.
    std::optional<qint64> catalogueVersion() const { return m_catalogueVersion; }
    // Makes the copy hold `products`, taken at `version`, with their rates as stored, the
    // plans of rates (so that the copy gives the rate in force on the day it sells, as the
    // server would) and the campaigns with their numbers, in one transaction. A product
    // without a rate in `rates` is kept at its Product::kdv.
    bool takeCatalogue(const std::vector<Product> &products, qint64 version,
                       const std::vector<ProductRate> &rates = {},
                       const std::vector<KdvPlan> &plans = {},
                       const std::vector<Campaign> &campaigns = {});
    DbResult<std::optional<Product>> productByBarcode(const QString &barkod);
    DbResult<std::vector<Campaign>> campaigns();
    // Replaces the copy's users with the server's (Database::userList(), which gives no hashes),
    // so that the till can log in while the server is away: a user who logged in here keeps
    // the hash keepLogin() made while the server's password is still the one accepted then (a
    // new password has a new salt); any other user cannot log in from the copy.
    bool takeUsers(const std::vector<User> &users);
    // `user` (as the server's list gave it) logged in here with `password`, which the server
    // accepted: kept with a hash of its own, never the server's, which would open the server's
    // user changes to whoever reads this file.
    bool keepLogin(const User &user, const QString &password);

    // The number the server gave this till for its receipts; nullopt: none yet (or unreadable).
    std::optional<int> tillNumber();
    // Keeps the server's number for this till, unless the copy holds one already.
    bool takeTillNumber(int till);
    // The next number of this till's receipts, counted in the copy (which a full sync keeps
    // through a power cut, so no number is given twice); nullopt: no till number yet, or the
    // file failed.
    std::optional<SaleNumber> nextSaleNumber();

    // Keeps a sale until the server has it; false: it could not be kept (full disk).
    bool keepSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                  const SalePayment &payment);
    // nullopt: the file could not be read.
    std::optional<int> waitingCount();
    // The oldest sale waiting that was made after sale `seq` (0: the oldest of all), or nullopt
    // when none waits (or the file cannot be read).
    std::optional<WaitingSale> nextWaiting(qint64 seq);
    // The server has these sales: they stop waiting.
    bool sent(const std::vector<qint64> &seqs);

    // Sales parked here while the server could not be reached, kept as the server keeps them
    // (Database::parkSale and the rest) until the server has them or the till takes one back.
    Database &parkedSales() { return m_file; }
    // The server holds `sale` now: it leaves the copy's open parked sales.
    bool parkedSaleSent(const ParkedSale &sale);
    // The parked sales taken back or cleared here whose end the server was not told yet;
    // nullopt: the file could not be read.
    std::optional<std::vector<ParkedEnd>> parkedEndsToSend();
    // The server was told the end of this parked sale: it is not sent again.
    bool parkedEndSent(const QString &parkId);
    // Keeps a return until the server has it: only one without a receipt, refunded in cash
    // (anything else needs what only the server knows); false: not kept. A return kept before
    // (the same identity) stays as it was kept.
    bool keepReturn(const Return &itemReturn);
    std::optional<int> waitingReturnCount();
    // As nextWaiting(), for returns.
    std::optional<WaitingReturn> nextWaitingReturn(qint64 seq);
    // The server has this return: it stops waiting.
    bool returnSent(qint64 seq);

private:
    bool prepareTables();
    std::optional<qint64> readCatalogueVersion();
    // Inside the open transaction: rows added or changed, and rows gone, by key.
    bool writeProducts(const std::vector<const Product *> &written, const std::vector<qint64> &gone);
    // Inside the open transaction: the rates that differ from the copy's, and the plans.
    bool writeRates(const std::vector<ProductRate> &rates, const std::vector<KdvPlan> &plans);
    // Copy files made before rates were kept get the column of the kept lines' rates.
    bool addRateOfWaitingLines();
    bool addSavingOfWaitingLines();
    // Copy files made before receipts were numbered get the columns of the kept sales' numbers.
    bool addNumberOfWaitingSales();

    Database m_file;
    // Kept here: the scans and every sale ask for it. A stale figure (another till sharing the
    // folder took a copy) costs only a comparison that finds nothing to write.
    std::optional<qint64> m_catalogueVersion;
};
