/*
 * Builds sample rows, runs raw SQL and reads or writes whole files, so that data-layer tests can
 * set up a state and look at the result. Most helpers go through the Database they are given,
 * while scalar and exec run SQL straight on its connection. Failures come back as plain values (an
 * empty QVariant, false or 0) and not as exceptions.
 */
#include "datarows.h"

#include "common/datetimes.h"
#include "data/database.h"
#include "data/tillstore.h"

#include <QFile>
#include <QSqlQuery>

namespace DataRows {

QVariant scalar(Database &db, const QString &sql)
{
    QSqlQuery query(db.sql());
    // After exec the query stands before the first row, so next must succeed before a value can be
    // read.
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

int rows(Database &db, const QString &table)
{
    // The name is pasted in as SQL text, and a failed statement gives 0, just as an empty table
    // does.
    return scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

QDateTime at(const QString &stored)
{
    return DateTimes::fromStored(stored);
}

Product product(const QString &barkod, const QString &urun, double stok)
{
    return {0, barkod, urun, 2.5, 4.0, stok};
}

SaleLine saleLine(const QString &barkod, double adet, const QDateTime &tarih)
{
    const double fiyat = 4.0;
    const double alis = 2.5;
    // With adet 2 the profit is 2 * 4.0 - 2 * 2.5 = 3 and the line total is 8.
    return {0, tarih, barkod, QStringLiteral("SU 1 LT"), adet, fiyat, alis,
            adet * fiyat - adet * alis, adet * fiyat, 1.5};
}

bool storedInCash(Database &db, const std::vector<SaleLine> &lines, const QString &saleId)
{
    return db.storeSale(lines, saleId, SalePayment::inCash(totalOf(lines)))
           == SaleStoreOutcome::Stored;
}

bool storedInCash(TillStore &store, const std::vector<SaleLine> &lines, const QString &saleId)
{
    return store.storeSale(lines, saleId, SalePayment::inCash(totalOf(lines)))
           == SaleStoreOutcome::Stored;
}

qint64 addCustomer(Database &db, const QString &name, std::optional<double> limit)
{
    Customer customer{0, name, QStringLiteral("0555 111 22 33"), std::nullopt, Money()};
    if (limit)
        customer.limit = Money::fromNumber(*limit);
    if (!db.insertCustomer(customer))
        return 0;
    return db.customerList().value.back().no;
}

double stockOf(Database &db, const QString &barkod)
{
    return db.productByBarcode(barkod).value.value_or(Product{}).stok;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening for writing empties an existing file first; a shorter write than asked counts as
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace DataRows
