#include "data/tillcopy.h"

#include "common/datetimes.h"
#include "data/queryreading.h"
#include "data/sqliteengine.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace {

// Beside the program's own tables (the copy of urunler is the file's urunler): which catalogue
// the copy holds, and the sales waiting for the server with their lines. A cash sale has no
// card figure (NULL), as a cash sale on the server has no payment row.
// The copy counts no changes of its own (the server's count says which catalogue it holds), and
// the triggers would cost a write for every row of each new copy.
const std::array<const char *, 7> copyTables = {
    "DROP TRIGGER IF EXISTS catalogue_added",
    "DROP TRIGGER IF EXISTS catalogue_deleted",
    "DROP TRIGGER IF EXISTS catalogue_changed",
    "CREATE TABLE IF NOT EXISTS copy_state (catalogue_version INTEGER)",
    "CREATE TABLE IF NOT EXISTS waiting_sales (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " sale_id TEXT NOT NULL UNIQUE, cash_kurus INTEGER, card_kurus INTEGER)",
    "CREATE TABLE IF NOT EXISTS waiting_lines (seq INTEGER NOT NULL, tarih TEXT, barkod TEXT,"
    " urun TEXT, adet REAL, fiyat REAL, alis REAL, kar REAL, toplam REAL, satis REAL)",
    "CREATE INDEX IF NOT EXISTS waiting_lines_seq ON waiting_lines (seq)",
};

// A statement prepared on the copy's connection with its values bound; run by exec().
QSqlQuery bound(QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        int index = 0;
        for (const QVariant &value : values)
            query.bindValue(index++, value);
    }
    return query;
}

// Ends the open transaction: committed when `done`, rolled back otherwise.
bool finish(QSqlDatabase &db, bool done)
{
    QSqlQuery end(db);
    if (done && end.exec(QStringLiteral("COMMIT")))
        return true;
    end.exec(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace

TillCopy::TillCopy(const QString &name, const QString &file) : m_file(name, file)
{
    if (m_file.isOpen() && !prepareTables())
        m_file = Database();
}

bool TillCopy::prepareTables()
{
    return std::all_of(copyTables.begin(), copyTables.end(), [this](const char *sql) {
        QSqlQuery query(m_file.sql());
        return query.exec(QString::fromLatin1(sql));
    });
}

bool TillCopy::isOpen() const
{
    return m_file.isOpen();
}

std::optional<qint64> TillCopy::catalogueVersion()
{
    QSqlQuery query = bound(m_file.sql(), QStringLiteral("SELECT catalogue_version FROM copy_state"), {});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

bool TillCopy::takeCatalogue(const std::vector<Product> &products, qint64 version)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery clear(db);
    const bool done = clear.exec(QStringLiteral("DELETE FROM urunler"))
                      && clear.exec(QStringLiteral("DELETE FROM copy_state"))
                      && insertProducts(products)
                      && bound(db, QStringLiteral("INSERT INTO copy_state (catalogue_version)"
                                                  " VALUES (?)"),
                               {version})
                             .exec();
    return finish(db, done);
}

// Through SQLite's own interface: binding six QVariants a row made a copy of 100,000 products
// take several times longer than reading them from the server.
bool TillCopy::insertProducts(const std::vector<Product> &products)
{
    sqlite3 *handle = nativeHandle(m_file.sql());
    sqlite3_stmt *insert = nullptr;
    if (!handle
        || sqlite3_prepare_v2(handle,
                              "INSERT INTO urunler (no, barkod, urun, alis, satis, stok)"
                              " VALUES (?, ?, ?, ?, ?, ?)",
                              -1, &insert, nullptr)
               != SQLITE_OK)
        return false;
    const auto finalize = qScopeGuard([insert] { sqlite3_finalize(insert); });
    for (const Product &product : products) {
        const QByteArray barkod = product.barkod.toUtf8();
        const QByteArray urun = product.urun.toUtf8();
        sqlite3_bind_int64(insert, 1, product.no);
        sqlite3_bind_text(insert, 2, barkod.constData(), int(barkod.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, urun.constData(), int(urun.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 4, product.alis);
        sqlite3_bind_double(insert, 5, product.satis);
        sqlite3_bind_double(insert, 6, product.stok);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return false;
        sqlite3_reset(insert);
    }
    return true;
}

DbResult<std::optional<Product>> TillCopy::productByBarcode(const QString &barkod)
{
    return m_file.productByBarcode(barkod);
}

bool TillCopy::keepSale(const std::vector<SaleLine> &lines, const QString &saleId,
                        const std::optional<SalePayment> &payment)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery sale = bound(
        db, QStringLiteral("INSERT INTO waiting_sales (sale_id, cash_kurus, card_kurus)"
                           " VALUES (?, ?, ?) ON CONFLICT DO NOTHING"),
        {saleId, payment ? QVariant(qint64(payment->cash.kurus())) : QVariant(),
         payment ? QVariant(qint64(payment->card.kurus())) : QVariant()});
    bool done = sale.exec();
    // A sale kept before (its KAYDET tried again) stays as it was kept.
    if (done && sale.numRowsAffected() == 0)
        return finish(db, true);
    const QVariant seq = sale.lastInsertId();
    QSqlQuery line(db);
    done = done && line.prepare(QStringLiteral("INSERT INTO waiting_lines (seq, tarih, barkod, urun,"
                                               " adet, fiyat, alis, kar, toplam, satis)"
                                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (auto at = lines.begin(); done && at != lines.end(); ++at) {
        const QVariantList values{seq,      DateTimes::stored(at->tarih), at->barkod, at->urun,
                                  at->adet, at->fiyat, at->alis, at->kar, at->toplam, at->satis};
        for (int index = 0; index < values.size(); ++index)
            line.bindValue(index, values[index]);
        done = line.exec();
    }
    return finish(db, done);
}

int TillCopy::waitingCount()
{
    QSqlQuery query = bound(m_file.sql(), QStringLiteral("SELECT count(*) FROM waiting_sales"), {});
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

std::optional<WaitingSale> TillCopy::nextWaiting(qint64 seq)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery sale = bound(db, QStringLiteral("SELECT seq, sale_id, cash_kurus, card_kurus"
                                              " FROM waiting_sales WHERE seq > ?"
                                              " ORDER BY seq LIMIT 1"),
                           {seq});
    if (!sale.exec() || !sale.next())
        return std::nullopt;
    WaitingSale waiting;
    waiting.seq = sale.value(0).toLongLong();
    waiting.saleId = sale.value(1).toString();
    if (!sale.value(3).isNull())
        waiting.payment = SalePayment{Money::fromKurus(Kurus(sale.value(2).toLongLong())),
                                      Money::fromKurus(Kurus(sale.value(3).toLongLong())),
                                      Money(), 0};
    QSqlQuery lines = bound(db, QStringLiteral("SELECT tarih, barkod, urun, adet, fiyat, alis, kar,"
                                               " toplam, satis FROM waiting_lines WHERE seq = ?"
                                               " ORDER BY rowid"),
                            {waiting.seq});
    if (!lines.exec())
        return std::nullopt;
    while (lines.next())
        waiting.lines.push_back({0, DateTimes::fromStored(lines.value(0).toString()),
                                 lines.value(1).toString(), lines.value(2).toString(),
                                 lines.value(3).toDouble(), lines.value(4).toDouble(),
                                 lines.value(5).toDouble(), lines.value(6).toDouble(),
                                 lines.value(7).toDouble(), lines.value(8).toDouble()});
    if (!DatabaseRows::readWithoutError(lines))
        return std::nullopt;
    return waiting;
}

bool TillCopy::sent(const std::vector<qint64> &seqs)
{
    if (seqs.empty())
        return true;
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery lines = bound(db, QStringLiteral("DELETE FROM waiting_lines WHERE seq = ?"), {});
    QSqlQuery sale = bound(db, QStringLiteral("DELETE FROM waiting_sales WHERE seq = ?"), {});
    bool done = true;
    for (auto seq = seqs.begin(); done && seq != seqs.end(); ++seq) {
        lines.bindValue(0, *seq);
        sale.bindValue(0, *seq);
        done = lines.exec() && sale.exec();
    }
    return finish(db, done);
}
