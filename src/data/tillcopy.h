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
    std::vector<SaleLine> lines;
    // How it was paid when not in cash (by card, or in cash and by card).
    std::optional<SalePayment> payment;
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
    // The server's catalogue version the copy was taken at; nullopt: no copy taken yet.
    std::optional<qint64> catalogueVersion();
    // Replaces the copy with `products`, taken at `version`, in one transaction.
    bool takeCatalogue(const std::vector<Product> &products, qint64 version);
    DbResult<std::optional<Product>> productByBarcode(const QString &barkod);

    // Keeps a sale until the server has it; false: it could not be kept (full disk).
    bool keepSale(const std::vector<SaleLine> &lines, const QString &saleId,
                  const std::optional<SalePayment> &payment);
    int waitingCount();
    // The oldest sale waiting that was made after sale `seq` (0: the oldest of all), or nullopt
    // when none waits (or the file cannot be read).
    std::optional<WaitingSale> nextWaiting(qint64 seq);
    // The server has these sales: they stop waiting.
    bool sent(const std::vector<qint64> &seqs);

private:
    bool prepareTables();
    // Inside the open transaction.
    bool insertProducts(const std::vector<Product> &products);

    Database m_file;
};
