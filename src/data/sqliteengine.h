#pragma once

#include "data/engine.h"

// kelo.db through QtSql's QSQLITE: an existing file is looked at read-only first, a missing or
// empty file gets the three tables, every connection runs in WAL mode with synchronous=FULL and
// waits for a busy file, and writes start with BEGIN IMMEDIATE.
class SqliteEngine final : public Engine {
public:
    // `defaultKdv`: the rate every product gets when a file without rates is first opened.
    SqliteEngine(const QString &file, int defaultKdv) : m_file(file), m_defaultKdv(defaultKdv) {}

    bool isServer() const override { return false; }
    OpenOutcome open(QSqlDatabase &db, const QString &name) override;
    QString problemMessage(OpenOutcome outcome) const override;
    QString readFailure() const override;
    QString beginWrite() const override;
    QString barcodeMatches() const override;
    QString kurusOf() const override;
    QString storedPassword() const override;
    QString changeStampQuery() const override;
    bool worthRetrying(const QSqlError &error) const override;
    bool connectionLost(const QSqlDatabase &db, const QSqlError &error) const override;
    std::optional<DbResult<std::vector<RatedProduct>>> productsNatively(
        const QSqlDatabase &db, const QString &sql, int defaultKdv) const override;
    std::optional<bool> saleLinesNatively(
        const QSqlDatabase &db, const QString &sql, const QString &from, const QString &to,
        const std::function<void(SaleLine &&)> &take) const override;
    std::optional<DbResult<SaleSummary>> saleSummaryNatively(
        const QSqlDatabase &db, const QString &sql, const QString &from,
        const QString &to) const override;
    bool transactionOpen(const QSqlDatabase &db) const override;
    DbResult<qint64> highestKeyIssued(QSqlDatabase &db, const QString &table) const override;
    bool setHighestKeyIssued(QSqlDatabase &db, const QString &table, qint64 key) const override;

private:
    QString m_file;
    int m_defaultKdv;
    bool m_folderReadOnly = false;  // the last open found the file's folder not writable
};

struct sqlite3;
// The connection's own SQLite handle (nullptr when it is not an open SQLite connection), for work
// on many rows: QtSql wraps every value of every row in a QVariant, which made reading the
// catalogue two and a half times slower than SQLite itself.
sqlite3 *nativeHandle(const QSqlDatabase &db);
