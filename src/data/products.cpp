// The catalogue: urunler and the count of its changes.
#include "data/database.h"
#include "data/queryreading.h"

#include <QDateTime>
#include <algorithm>

using namespace DatabaseRows;

namespace {

Product productFrom(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble()};
}

// Every write to urunler through any connection of this program counts here: the engine's stamp
// tells a connection only of what the other connections committed.
quint64 productWrites = 0;

const QString productColumns = QStringLiteral("no, barkod, urun, alis, satis, stok");

// The product a query that was run found, or none.
DbResult<std::optional<Product>> foundProduct(QSqlQuery &query)
{
    DbResult<std::optional<Product>> result;
    const ReadingDone done(query);
    if (query.next())
        result.value = productFrom(query);
    result.ok = readWithoutError(query);
    return result;
}

} // namespace

DbResult<std::optional<Product>> Database::productByBarcode(const QString &barkod)
{
    QSqlQuery *query = statement(QStringLiteral("SELECT %1 FROM urunler WHERE %2"
                                                " ORDER BY no LIMIT 1")
                                     .arg(productColumns, barcodeCondition()));
    if (!run(query, {storedText(barkod)}))
        return {};
    return foundProduct(*query);
}

DbResult<bool> Database::barcodeTaken(const QString &barkod)
{
    DbResult<bool> result;
    QSqlQuery *query =
        statement(QStringLiteral("SELECT 1 FROM urunler WHERE %1 LIMIT 1").arg(barcodeCondition()));
    if (!run(query, {storedText(barkod)}))
        return result;
    const ReadingDone done(*query);
    result.value = query->next();
    result.ok = readWithoutError(*query);
    return result;
}

bool Database::insertProduct(const Product &product)
{
    ++productWrites;
    return run(statement(QStringLiteral("INSERT INTO urunler (barkod, urun, alis, satis, stok)"
                                        " VALUES (?, ?, ?, ?, ?)")),
               {storedText(product.barkod), storedText(product.urun), product.alis,
                product.satis, product.stok});
}

bool Database::updateProduct(const QString &oldBarkod, const Product &product)
{
    ++productWrites;
    QSqlQuery *query = statement(QStringLiteral("UPDATE urunler SET barkod = ?, urun = ?,"
                                                " alis = ?, satis = ?, stok = ? WHERE no = ")
                                 + firstWithBarcode());
    return run(query, {storedText(product.barkod), storedText(product.urun), product.alis,
                       product.satis, product.stok, storedText(oldBarkod)})
           && query->numRowsAffected() == 1;
}

bool Database::lowerStock(const QString &barkod, double quantity)
{
    ++productWrites;
    return run(statement(QStringLiteral("UPDATE urunler SET stok = coalesce(stok, 0) - ?"
                                        " WHERE no = ")
                         + firstWithBarcode()),
               {quantity, storedText(barkod)});
}

QSqlQuery *Database::changeStatement()
{
    return statement(QStringLiteral(
        "UPDATE urunler SET urun = coalesce(?, urun), alis = coalesce(?, alis),"
        " satis = coalesce(?, satis), stok = coalesce(?, stok)"
        " WHERE no = ? AND (? = 0 OR coalesce(stok, 0) = ?)"));
}

bool Database::runChange(QSqlQuery *query, qint64 no, const ProductChange &change)
{
    const auto orNull = [](const auto &value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    const std::optional<QString> urun =
        change.urun ? std::optional(storedText(*change.urun)) : std::nullopt;
    return run(query, {orNull(urun), orNull(change.alis), orNull(change.satis),
                       orNull(change.stok), no, change.stok ? 1 : 0, change.stockSeen});
}

DbResult<ProductChangeResult> Database::changeProduct(qint64 no, const ProductChange &change)
{
    ++productWrites;
    DbResult<ProductChangeResult> result;
    QSqlQuery *query = changeStatement();
    if (!runChange(query, no, change))
        return result;
    if (query->numRowsAffected() == 1) {
        result.value.outcome = ProductChangeResult::Outcome::Written;
        result.ok = true;
        return result;
    }
    const DbResult<std::optional<Product>> stored = productByNo(no);
    if (!stored.ok)
        return result;
    result.ok = true;
    if (!stored.value)
        return result;
    // The same change asked again after its answer was lost finds it written.
    const Product &now = *stored.value;
    const auto holds = [](const auto &wanted, const auto &value) { return !wanted || *wanted == value; };
    if (holds(change.urun ? std::optional(storedText(*change.urun)) : std::nullopt, now.urun)
        && holds(change.alis, now.alis) && holds(change.satis, now.satis)
        && holds(change.stok, now.stok)) {
        result.value.outcome = ProductChangeResult::Outcome::Written;
        return result;
    }
    result.value = {ProductChangeResult::Outcome::StockMoved, now.stok};
    return result;
}

Database::ImportOutcome Database::importProducts(const std::vector<Product> &added,
                                                 const std::vector<ProductUpdate> &updated,
                                                 const QString &importId)
{
    ++productWrites;
    bool changedMeanwhile = false;
    const bool stored = writeOnce(importId, QDateTime::currentDateTime(), [&](bool &) {
        changedMeanwhile = false;
        if (!std::all_of(added.begin(), added.end(),
                         [this](const Product &product) { return insertProduct(product); }))
            return false;
        QSqlQuery *change = changeStatement();
        for (const ProductUpdate &update : updated) {
            if (!runChange(change, update.no, update.change))
                return false;
            if (change->numRowsAffected() != 1) {
                changedMeanwhile = true;
                return false;
            }
        }
        return true;
    });
    if (stored)
        return ImportOutcome::Stored;
    return changedMeanwhile ? ImportOutcome::CatalogueChanged : ImportOutcome::Failed;
}

DbResult<std::optional<Product>> Database::productByNo(qint64 no)
{
    QSqlQuery *query =
        statement(QStringLiteral("SELECT %1 FROM urunler WHERE no = ?").arg(productColumns));
    if (!run(query, {no}))
        return {};
    return foundProduct(*query);
}

DbResult<bool> Database::deleteProduct(qint64 no)
{
    ++productWrites;
    DbResult<bool> result;
    QSqlQuery *query = statement(QStringLiteral("DELETE FROM urunler WHERE no = ?"));
    result.ok = run(query, {no});
    result.value = result.ok && query->numRowsAffected() == 1;
    return result;
}

DbResult<std::vector<Product>> Database::productList()
{
    const QString sql = QStringLiteral("SELECT %1 FROM urunler ORDER BY no").arg(productColumns);
    if (!m_engine)
        return {};
    if (auto native = m_engine->productsNatively(m_db, sql))
        return *native;
    return readRows<Product>(statement(sql), {}, productFrom);
}

DbResult<ProductsVersion> Database::productsVersion()
{
    DbResult<ProductsVersion> result;
    QSqlQuery *query = statement(m_engine ? m_engine->changeStampQuery() : QString());
    if (!run(query, {}))
        return result;
    const ReadingDone done(*query);
    if (!query->next())
        return result;
    result.value = {productWrites, query->value(0).toString()};
    result.ok = readWithoutError(*query);
    return result;
}

DbResult<qint64> Database::catalogueVersion()
{
    DbResult<qint64> result;
    // max(): a second row, put there by hand or another tool, must not hide a change.
    QSqlQuery *query = statement(QStringLiteral("SELECT max(version) FROM catalogue_version"));
    if (!run(query, {}))
        return result;
    const ReadingDone done(*query);
    if (!query->next())
        return result;
    result.value = query->value(0).toLongLong();
    result.ok = readWithoutError(*query);
    return result;
}
