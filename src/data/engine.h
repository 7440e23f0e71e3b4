#pragma once

#include "data/kdvrates.h"
#include "data/records.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// How opening a database went.
enum class OpenOutcome {
    Opened,       // an existing database with the three tables
    Created,      // the database was empty (or the file missing) and got the three tables
    NotDatabase,  // no database of ours (other tables, wrong columns, another kind of file);
                  // it was not touched
    Failed,       // the database could not be reached, opened or created
    BeingRestored,  // a backup is being put in place of the file: it was not opened
};

// What one database engine does its own way. Everything else (the named operations and their
// SQL) is shared and lives in Database.
class Engine {
public:
    virtual ~Engine() = default;

    // A server that tills reach over the network (and may lose), not a file of this machine.
    virtual bool isServer() const = 0;

    // Opens the QtSql connection `name` into `db` and makes sure the database holds the three
    // tables with their indexes and the table of stored sales' identities, creating them in an
    // empty database. On any outcome but Opened and Created, `db` is left closed and the
    // database untouched.
    virtual OpenOutcome open(QSqlDatabase &db, const QString &name) = 0;
    // The text the user is shown when `outcome` is a failure; names the file or the server.
    virtual QString problemMessage(OpenOutcome outcome) const = 0;
    // The first line of what the user is shown when a read of an open database failed (a
    // server that cannot be reached, a locked or damaged file); names the file or the server.
    virtual QString readFailure() const = 0;
    // The statement that starts a transaction that will write.
    virtual QString beginWrite() const = 0;
    // A condition on urunler with one placeholder: the row's barcode equals the given text,
    // ASCII letters compared without regard to case.
    virtual QString barcodeMatches() const = 0;
    // An expression for a money column (the placeholder %1) in whole kuruş, rounded as the
    // screens show the figure: its first 15 digits, halves away from zero (1,005 is 1,01).
    virtual QString kurusOf() const = 0;
    // What a list of the users reads of each stored password (kullanici's key is id): the value
    // itself, or on a server, whose tills may not read the hashes, only the cost and salt it
    // was made with (Passwords::hashWithSettings).
    virtual QString storedPassword() const = 0;
    // A query of one value that changes whenever another connection commits a change to the
    // database (and may change more often).
    virtual QString changeStampQuery() const = 0;
    // A write that failed only because another writer got in its way, so that trying the same
    // transaction again can succeed.
    virtual bool worthRetrying(const QSqlError &error) const = 0;
    // The connection itself is gone (a server that stopped or restarted), as `error` of the
    // last statement or the connection's state tells.
    virtual bool connectionLost(const QSqlDatabase &db, const QSqlError &error) const = 0;
    // The catalogue read through the engine's own interface where QtSql's per-value QVariant
    // would dominate; nullopt: read it the ordinary way. The columns of `sql`: urunler's, then
    // the stored rate and the day it was set (NULL when none is stored: `defaultKdv`).
    virtual std::optional<DbResult<std::vector<RatedProduct>>> productsNatively(
        const QSqlDatabase &db, const QString &sql, int defaultKdv) const = 0;
    // The same for the sale lines of `sql` (their columns, then the line's rate), whose two
    // placeholders take `from` and `to`, each
    // handed to `take` as it is read (value: all were read), and for the Z report's one row of
    // count, first, last and sum.
    virtual std::optional<bool> saleLinesNatively(
        const QSqlDatabase &db, const QString &sql, const QString &from, const QString &to,
        const std::function<void(SaleLine &&)> &take) const = 0;
    virtual std::optional<DbResult<SaleSummary>> saleSummaryNatively(
        const QSqlDatabase &db, const QString &sql, const QString &from,
        const QString &to) const = 0;

    // A transaction is open on the connection (begun by this program or by whoever holds the
    // connection), so that a write of several statements runs inside it.
    virtual bool transactionOpen(const QSqlDatabase &db) const = 0;

    // The highest key the engine has handed out for `table` (deleted rows included), so that a
    // copy of the data never hands those numbers out again.
    virtual DbResult<qint64> highestKeyIssued(QSqlDatabase &db, const QString &table) const = 0;
    virtual bool setHighestKeyIssued(QSqlDatabase &db, const QString &table, qint64 key) const = 0;
};
