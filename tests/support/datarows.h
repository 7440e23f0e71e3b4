#pragma once

#include "data/database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlDatabase;
class TillStore;

// Rows, statements and raw files for the data-layer tests.
namespace DataRows {

// The first value of the first row, or nothing when the statement fails or returns no row.
QVariant scalar(Database &db, const QString &sql);
bool exec(QSqlDatabase db, const QString &sql);
int rows(Database &db, const QString &table);

// A moment as the database stores it ("2024-12-13 14:05:09").
QDateTime at(const QString &stored);
Product product(const QString &barkod, const QString &urun = QStringLiteral("SU 1 LT"),
                double stok = 10);
// A line of "SU 1 LT" at 4.00 bought for 2.50.
SaleLine saleLine(const QString &barkod, double adet,
                  const QDateTime &tarih = at(QStringLiteral("2024-12-13 14:05:09")));
// Stores the lines as a sale paid in cash (their total), as KAYDET does; true: stored.
bool storedInCash(Database &db, const std::vector<SaleLine> &lines,
                  const QString &saleId = newSaleId());
bool storedInCash(TillStore &store, const std::vector<SaleLine> &lines,
                  const QString &saleId = newSaleId());
// Adds a customer with the phone "0555 111 22 33" and the limit in lira (none: no limit);
// its key, or 0 when it could not be added.
qint64 addCustomer(Database &db, const QString &name, std::optional<double> limit = std::nullopt);
// The stock of the first product with this barcode (0 when there is none).
double stockOf(Database &db, const QString &barkod);

// A file's bytes (empty when it cannot be read), and writing them whole.
QByteArray readBytes(const QString &path);
[[nodiscard]] bool writeBytes(const QString &path, const QByteArray &bytes);

}  // namespace DataRows
