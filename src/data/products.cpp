// The catalogue: urunler and the count of its changes.
#include "data/database.h"
#include "data/queryreading.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>

using namespace DatabaseRows;

namespace {

// A product with its stored rate (`defaultKdv` where none is stored), the day it was set and
// its group.
RatedProduct productFrom(const QSqlQuery &query, int defaultKdv)
{
    // Values are taken by position in productColumns. The group (8) is read before the day (7)
    // because it belongs to the product, while the day stands beside it in RatedProduct. A query
    // that has no group must still fill column 8, as productList() does with NULL.
    return {{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
             query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble(),
             query.value(6).isNull() ? defaultKdv : query.value(6).toInt(),
             query.value(8).toString()},
            KdvRates::dayFromStored(query.value(7).toString())};
}

// Every write to urunler through any connection of this program counts here: the engine's stamp
// tells a connection only of what the other connections committed.
std::atomic<quint64> productWrites = 0;

// urunler's columns, the product's stored rate and its group; the column names of the three
// tables differ but for the product's key, which is named with its table.
const QString productColumns =
    QStringLiteral("no, barkod, urun, alis, satis, stok, kdv, set_on, grup");
// LEFT JOIN keeps a product that has no stored rate or no group: its columns come back NULL, and
// productFrom() then puts in the default rate and an empty group.
const QString ratedProducts =
    QStringLiteral("urunler LEFT JOIN urun_kdv ON urun_kdv.urun_no = no"
                   " LEFT JOIN urun_gruplari ON urun_gruplari.urun_no = no");
// A look-up's columns: the product's, then the mark of the plans, so that the same query tells
// whether the plans the connection keeps are still the stored ones.
const QString lookedUpColumns =
    productColumns
    + QStringLiteral(", (SELECT count(*) * 4294967296 + coalesce(max(no), 0) FROM kdv_plans)");

}  // namespace

// Replaces each stored rate by the one that holds on `day` under the plans. Count and order stay
// as read: productList() needs the key order to match groups, and oneProduct() takes the front. A
// failed read comes back as a failed, empty result.
DbResult<std::vector<Product>> Database::inForceToday(DbResult<std::vector<RatedProduct>> &&read,
                                                     const std::vector<KdvPlan> &plans,
                                                     const QDate &day)
{
    DbResult<std::vector<Product>> result;
    if (!read.ok)
        return result;
    result.value.reserve(read.value.size());
    for (RatedProduct &rated : read.value) {
        // The stored rate is overwritten here, so a Product that leaves these functions carries
        // the rate in force, which may differ from the one in urun_kdv.
        rated.product.kdv = KdvRates::inForce(rated.product.kdv, rated.kdvSetOn, plans, day);
        result.value.push_back(std::move(rated.product));
    }
    result.ok = true;
    return result;
}

// The product a query of lookedUpColumns finds, or none.
DbResult<std::optional<Product>> Database::oneProduct(QSqlQuery *query,
                                                     std::initializer_list<QVariant> values)
{
    if (!run(query, values))
        return {};
    DbResult<std::vector<RatedProduct>> read;
    KdvPlansMark stored;
    {
        // The inner block finishes the query before plansMarked() is called, so the look-up is no
        // longer open when the plans are fetched.
        const ReadingDone done(*query);
        if (query->next()) {
            read.value.push_back(productFrom(*query, m_defaultKdv));
            // One figure for both, read in one subquery: the count above 32 bits.
            const qint64 mark = query->value(9).toLongLong();
            // With two plans whose highest key is 7 the mark is 2 * 4294967296 + 7 = 8589934599;
            // the shift gives back 2 and the mask 7. This holds as long as plan keys stay below
            // 2^32.
            stored = {mark >> 32, mark & 0xFFFFFFFF};
        }
        read.ok = readWithoutError(*query);
    }
    DbResult<std::optional<Product>> result;
    if (!read.ok)
        return result;
    // From here an empty value with ok set means that no such product exists, which callers must
    // tell from a failed read.
    result.ok = true;
    if (read.value.empty())
        return result;
    const std::vector<KdvPlan> *plans = plansMarked(stored);
    // Without the plans the rate in force is unknown, so the look-up fails instead of giving a
    // product with a rate that may be wrong.
    if (!plans)
        return {};
    // front() is valid: one row was read, and inForceToday() returns as many products as it gets.
    result.value = std::move(inForceToday(std::move(read), *plans, today()).value.front());
    return result;
}

// When several products share a barcode, the one with the lowest key is found.
DbResult<std::optional<Product>> Database::productByBarcode(const QString &barkod)
{
    return oneProduct(statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY no LIMIT 1")
                                    .arg(lookedUpColumns, ratedProducts, barcodeCondition())),
                      {storedText(barkod)});
}

// Asks only whether a row exists, so neither rates nor plans are needed. The value means something
// only when ok is set: false without ok is a failed query, not a free barcode.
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

namespace {

// The key a statement with RETURNING no gave, or nullopt when it touched no row or failed.
std::optional<qint64> returnedKey(QSqlQuery &query)
{
    const ReadingDone done(query);
    std::optional<qint64> key;
    if (query.next())
        key = query.value(0).toLongLong();
    // The error is looked at after next(), since a statement can also fail while its row is
    // fetched; a key read before such an error is not handed on.
    return readWithoutError(query) ? key : std::nullopt;
}

}  // namespace

// Writes the product, its rate and its group in one transaction, using the key the INSERT returns
// for the other two tables. importProducts() calls this for each added product inside its own
// write.
bool Database::insertProduct(const Product &product)
{
    // An invalid rate is refused before anything is counted or written.
    if (!Kdv::isRate(product.kdv))
        return false;
    // Counted before the outcome is known, so an insert that fails changes productsVersion() as
    // well.
    ++productWrites;
    return inTransaction([&] {
        QSqlQuery *insert = statement(QStringLiteral("INSERT INTO urunler (barkod, urun, alis,"
                                                     " satis, stok) VALUES (?, ?, ?, ?, ?)"
                                                     " RETURNING no"));
        if (!run(insert, {storedText(product.barkod), storedText(product.urun), product.alis,
                          product.satis, product.stok}))
            return false;
        const std::optional<qint64> no = returnedKey(*insert);
        return no && writeRate(*no, product.kdv) && writeGroup(*no, product.grup);
    });
}

// Finds the product by its old barcode, so the barcode itself may change. When no product has it,
// returnedKey() gives nothing and the update reports failure.
bool Database::updateProduct(const QString &oldBarkod, const Product &product)
{
    if (!Kdv::isRate(product.kdv))
        return false;
    ++productWrites;
    return inTransaction([&] {
        QSqlQuery *query = statement(QStringLiteral("UPDATE urunler SET barkod = ?, urun = ?,"
                                                    " alis = ?, satis = ?, stok = ? WHERE no = ")
                                     + firstWithBarcode() + QStringLiteral(" RETURNING no"));
        // The values follow the order of the question marks; the old barcode comes last, for the
        // condition firstWithBarcode() adds.
        if (!run(query, {storedText(product.barkod), storedText(product.urun), product.alis,
                         product.satis, product.stok, storedText(oldBarkod)}))
            return false;
        const std::optional<qint64> no = returnedKey(*query);
        return no && writeRate(*no, product.kdv) && writeGroup(*no, product.grup);
    });
}

// Stores the rate together with today as the day it was set, also when the rate is unchanged;
// KdvRates::inForce() is given that day along with the plans. Selecting from urunler means that a
// key without a product inserts no row.
bool Database::writeRate(qint64 productNo, int rate)
{
    return run(statement(QStringLiteral("INSERT INTO urun_kdv (urun_no, kdv, set_on)"
                                        " SELECT no, ?, ? FROM urunler WHERE no = ?"
                                        " ON CONFLICT (urun_no) DO UPDATE"
                                        " SET kdv = excluded.kdv, set_on = excluded.set_on")),
               {rate, KdvRates::storedDay(today()), productNo});
}

// No row stands for no group, so that a product without one costs nothing.
bool Database::writeGroup(qint64 productNo, const QString &grup)
{
    // Trimmed before it is cut, so that leading spaces do not use up the 50 characters. A group of
    // three spaces becomes empty and removes the row, just like no group.
    const QString stored = storedText(grup.trimmed());
    if (stored.isEmpty())
        return run(statement(QStringLiteral("DELETE FROM urun_gruplari WHERE urun_no = ?")),
                   {productNo});
    return run(statement(QStringLiteral("INSERT INTO urun_gruplari (urun_no, grup)"
                                        " SELECT no, ? FROM urunler WHERE no = ?"
                                        " ON CONFLICT (urun_no) DO UPDATE SET grup = excluded.grup")),
               {stored, productNo});
}

// One transaction for the whole selection: all_of stops at the first group that cannot be written
// and the write fails. An empty `grup` takes the products out of their groups.
bool Database::setGroupOfProducts(const std::vector<qint64> &productNos, const QString &grup)
{
    ++productWrites;
    return writeTransaction([&](bool &) {
        return std::all_of(productNos.begin(), productNos.end(),
                           [&](qint64 no) { return writeGroup(no, grup); });
    });
}

// The groups are those that rows of urun_gruplari name, each once. The query asks for no order, so
// a caller that shows them has to sort them.
DbResult<std::vector<QString>> Database::productGroups()
{
    return readRows<QString>(
        statement(QStringLiteral("SELECT DISTINCT grup FROM urun_gruplari")), {},
        [](const QSqlQuery &query) { return query.value(0).toString(); });
}

// The subtraction is done by the database on the stored figure, so sales from two tills both
// count, where writing back a figure read earlier would lose one. A NULL stock counts as 0 and the
// result may go below zero: 3 less 5 is stored as -2.
bool Database::lowerStock(const QString &barkod, double quantity)
{
    ++productWrites;
    return run(statement(QStringLiteral("UPDATE urunler SET stok = coalesce(stok, 0) - ?"
                                        " WHERE no = ")
                         + firstWithBarcode()),
               {quantity, storedText(barkod)});
}

// Has three outcomes: false when a statement failed or the rate is invalid; true with `found`
// false when no row met the condition; true with `found` true when the change was written. Callers
// must look at both. It opens no transaction, so they must run it in one.
bool Database::writeChange(qint64 no, const ProductChange &change, bool &found)
{
    found = false;
    if (change.kdv && !Kdv::isRate(*change.kdv))
        return false;
    // A field that is not to change is bound as NULL, and coalesce in the UPDATE then keeps the
    // stored value.
    const auto orNull = [](const auto &value) {
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    const std::optional<QString> urun =
        change.urun ? std::optional(storedText(*change.urun)) : std::nullopt;
    // The last two values guard the stock. If 10 was seen and the row now holds 12, a change of
    // stock matches nothing; a change of price alone binds 0 for the switch and passes whatever
    // the stock is.
    QSqlQuery *query = statement(QStringLiteral(
        "UPDATE urunler SET urun = coalesce(?, urun), alis = coalesce(?, alis),"
        " satis = coalesce(?, satis), stok = coalesce(?, stok)"
        " WHERE no = ? AND (? = 0 OR coalesce(stok, 0) = ?)"));
    if (!run(query, {orNull(urun), orNull(change.alis), orNull(change.satis),
                     orNull(change.stok), no, change.stok ? 1 : 0, change.stockSeen}))
        return false;
    found = query->numRowsAffected() == 1;
    // Nothing found is no failure here, but rate and group are then left alone, so that no part of
    // a refused change is stored.
    return !found
           || ((!change.kdv || writeRate(no, *change.kdv))
               && (!change.grup || writeGroup(no, *change.grup)));
}

// Tries the change first and reads the product only when no row matched, to find out why: it is
// gone, it already holds the change, or its stock has moved.
DbResult<ProductChangeResult> Database::changeProduct(qint64 no, const ProductChange &change)
{
    ++productWrites;
    DbResult<ProductChangeResult> result;
    bool written = false;
    if (!inTransaction([&] { return writeChange(no, change, written); }))
        return result;
    if (written) {
        result.value.outcome = ProductChangeResult::Outcome::Written;
        result.ok = true;
        return result;
    }
    const DbResult<std::optional<Product>> stored = productByNo(no);
    if (!stored.ok)
        return result;
    result.ok = true;
    // The product is gone: ok is set and the outcome stays at its default.
    if (!stored.value)
        return result;
    // The same change asked again after its answer was lost finds it written.
    const Product &now = *stored.value;
    const auto holds = [](const auto &wanted, const auto &value) { return !wanted || *wanted == value; };
    // Texts are compared in the form they are stored in; a name of 60 characters would otherwise
    // never equal the 50 kept. Example: stock 10 was seen and 15 wanted, and the first attempt was
    // committed. Asked again, the guard finds 15 instead of 10 and matches nothing, but the row
    // holds all that was wanted, so the answer is Written.
    if (holds(change.urun ? std::optional(storedText(*change.urun)) : std::nullopt, now.urun)
        && holds(change.alis, now.alis) && holds(change.satis, now.satis)
        && holds(change.stok, now.stok) && holds(change.kdv, now.kdv)
        && holds(change.grup ? std::optional(storedText(change.grup->trimmed())) : std::nullopt,
                 now.grup)) {
        result.value.outcome = ProductChangeResult::Outcome::Written;
        return result;
    }
    // With 10 seen, 15 wanted and 8 stored, the result is StockMoved with 8.
    result.value = {ProductChangeResult::Outcome::StockMoved, now.stok};
    return result;
}

// Stores the whole import or none of it, under `importId`. New products go in first, then the
// updates, each with the same stock guard as changeProduct().
Database::ImportOutcome Database::importProducts(const std::vector<Product> &added,
                                                 const std::vector<ProductUpdate> &updated,
                                                 const QString &importId)
{
    ++productWrites;
    bool changedMeanwhile = false;
    const bool stored = writeOnce(importId, QDateTime::currentDateTime(), [&](bool &) {
        // Cleared inside the body too, so that a run does not report what an earlier run found.
        changedMeanwhile = false;
        if (!std::all_of(added.begin(), added.end(),
                         [this](const Product &product) { return insertProduct(product); }))
            return false;
        for (const ProductUpdate &update : updated) {
            bool found = false;
            if (!writeChange(update.no, update.change, found))
                return false;
            // A product that is gone or whose stock has moved stops the whole import. The flag
            // lets the caller tell this from a database failure.
            if (!found) {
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
    return oneProduct(statement(QStringLiteral("SELECT %1 FROM %2 WHERE no = ?")
                                    .arg(lookedUpColumns, ratedProducts)),
                      {no});
}

// ok with a false value means the product was already gone.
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
    // The groups are read apart and matched by key (both in key order): joined, every row of a
    // long list probed the groups' table, a tenth more time for the list, though most shops
    // group few of their products.
    const QString sql = QStringLiteral("SELECT %1 FROM urunler LEFT JOIN urun_kdv"
                                       " ON urun_kdv.urun_no = no ORDER BY no")
                            .arg(QStringLiteral("no, barkod, urun, alis, satis, stok, kdv, set_on,"
                                                " NULL"));
    // The engine is used directly further down, so without one the list fails here.
    if (!m_engine)
        return {};
    // The whole list is one read more or less: the plans are read with it.
    const DbResult<std::vector<KdvPlan>> plans = kdvPlans();
    if (!plans.ok)
        return {};
    DbResult<std::vector<Product>> listed;
    // An engine without a reader of its own gives nullopt, and the rows are read through QtSql. A
    // native read that was tried and failed is still a result: the list fails and is not read a
    // second time.
    if (auto native = m_engine->productsNatively(m_db, sql, m_defaultKdv))
        listed = inForceToday(std::move(*native), plans.value, today());
    else
        listed = inForceToday(readRows<RatedProduct>(statement(sql), {},
                                                     [this](const QSqlQuery &query) {
                                                         return productFrom(query, m_defaultKdv);
                                                     }),
                              plans.value, today());
    if (!listed.ok)
        return listed;
    QSqlQuery *groups =
        statement(QStringLiteral("SELECT urun_no, grup FROM urun_gruplari ORDER BY urun_no"));
    // A failure to read the groups fails the whole list, so that products are not shown as if they
    // had none.
    if (!run(groups, {}))
        return {};
    const ReadingDone done(*groups);
    // Both sides ascend by key, so one pass is enough and the iterator never goes back. With
    // products 1, 3, 5 and group rows 2, 3 it stops at 3 for row 2, which matches nothing, and is
    // still there for row 3. Dropping either ORDER BY would lose groups silently.
    auto product = listed.value.begin();
    while (groups->next()) {
        const qint64 no = groups->value(0).toLongLong();
        while (product != listed.value.end() && product->no < no)
            ++product;
        if (product != listed.value.end() && product->no == no)
            product->grup = groups->value(1).toString();
    }
    if (!readWithoutError(*groups))
        return {};
    return listed;
}

// Pairs this program's own count of writes with the engine's stamp for the other connections; a
// change in either part means the catalogue may have changed.
DbResult<ProductsVersion> Database::productsVersion()
{
    DbResult<ProductsVersion> result;
    QSqlQuery *query = statement(m_engine ? m_engine->changeStampQuery() : QString());
    if (!run(query, {}))
        return result;
    const ReadingDone done(*query);
    if (!query->next())
        return result;
    result.value = {productWrites.load(), query->value(0).toString()};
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
    // max() over an empty table still gives one row, holding NULL, which reads as version 0 and
    // not as a failure.
    result.value = query->value(0).toLongLong();
    result.ok = readWithoutError(*query);
    return result;
}
