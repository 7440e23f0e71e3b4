#pragma once

#include "data/engine.h"

// A PostgreSQL server through QtSql's QPSQL, for several tills that share one catalogue, one
// stock and one sales history. The connection string is libpq's; it never carries a password
// (libpq finds it in the password or service file). The tables are created in an empty schema
// and compare like SQLite's: tarih byte by byte, barcodes without regard to ASCII case.
class PostgresEngine final : public Engine {
public:
    // `defaultKdv`: the rate every product gets when a database without rates is first opened.
    PostgresEngine(const QString &connection, int defaultKdv)
        : m_connection(connection), m_defaultKdv(defaultKdv)
    {
    }

    bool isServer() const override { return true; }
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
    QString m_connection;
    int m_defaultKdv;
    QString m_reason;  // why the last open failed, as the server or libpq said it
    bool m_passwordGiven = false;
};

// The connection string as the program hands it to libpq (with its time limits added); empty
// when it does not parse or names a password.
QString libpqConnectionText(const QString &connection);
