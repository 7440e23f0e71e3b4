#include "data/database.h"

#include "common/datetimes.h"
#include "data/barcodes.h"
#include "data/passwords.h"
#include "data/postgresengine.h"
#include "data/sqliteengine.h"
#include "data/queryreading.h"
#include "data/storedmoments.h"

#include <QGlobalStatic>
#include <QHash>
#include <QSqlError>
#include <QUuid>
#include <algorithm>

namespace {

using namespace DatabaseRows;

// Each connection name belongs to one live Database at a time: a new one of the same name
// closes the earlier one, and only the owner may remove the named connection.
using OwnerMap = QHash<QString, Database *>;
Q_GLOBAL_STATIC(OwnerMap, connectionOwners)

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

Product productFrom(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble()};
}

// Reads sale lines; one reader per query, so that its moments share their offsets.
class SaleLineReader {
public:
    SaleLine operator()(const QSqlQuery &query)
    {
        return {query.value(0).toLongLong(), m_moments(QStringView(query.value(1).toString())),
                query.value(2).toString(), query.value(3).toString(),
                query.value(4).toDouble(), query.value(5).toDouble(),
                query.value(6).toDouble(), query.value(7).toDouble(),
                query.value(8).toDouble(), query.value(9).toDouble()};
    }

private:
    StoredMoments m_moments;
};

User userFrom(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString()};
}

// Every write to urunler through any connection of this program counts here: the engine's stamp
// tells a connection only of what the other connections committed.
quint64 productWrites = 0;

const QString productColumns = QStringLiteral("no, barkod, urun, alis, satis, stok");
const QString saleLineColumns =
    QStringLiteral("no, tarih, barkod, urun, adet, fiyat, alis, kar, toplam, satis");
// A sale is tried this often when it keeps losing to other tills' sales.
constexpr int saleAttempts = 5;

std::unique_ptr<Engine> engineFor(const DatabasePlace &place)
{
    if (place.kind == DatabasePlace::Kind::PostgreSQL)
        return std::make_unique<PostgresEngine>(place.connection);
    return std::make_unique<SqliteEngine>(place.file);
}

} // namespace

Database::Database() = default;

Database::Database(const QString &name) : Database(name, DatabasePlace::configured()) {}

Database::Database(const QString &name, const QString &file)
    : Database(name, DatabasePlace::sqliteFile(file))
{
}

Database::Database(const QString &name, const DatabasePlace &place)
    : m_name(name), m_engine(engineFor(place))
{
    if (Database *earlier = connectionOwners->value(name))
        earlier->close();
    open();
}

Database::Database(Database &&other) noexcept
    : m_name(other.m_name),
      m_engine(std::move(other.m_engine)),
      m_db(other.m_db),
      m_outcome(other.m_outcome),
      m_statements(std::move(other.m_statements)),
      m_lost(other.m_lost)
{
    other.m_statements.clear();
    other.m_db = QSqlDatabase();
    if (connectionOwners->value(m_name) == &other)
        connectionOwners->insert(m_name, this);
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this == &other)
        return *this;
    close();
    m_name = other.m_name;
    m_engine = std::move(other.m_engine);
    m_db = other.m_db;
    m_outcome = other.m_outcome;
    m_statements = std::move(other.m_statements);
    m_lost = other.m_lost;
    other.m_statements.clear();
    other.m_db = QSqlDatabase();
    if (connectionOwners->value(m_name) == &other)
        connectionOwners->insert(m_name, this);
    return *this;
}

Database::~Database()
{
    close();
}

void Database::open()
{
    connectionOwners->insert(m_name, this);
    m_outcome = m_engine->open(m_db, m_name);
    if (!m_db.isOpen())
        connectionOwners->remove(m_name);
}

void Database::close()
{
    m_statements.clear();
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    if (!connectionOwners.isDestroyed() && connectionOwners->value(m_name) == this) {
        connectionOwners->remove(m_name);
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Database::isOpen() const
{
    return m_db.isOpen();
}

QString Database::problemMessage() const
{
    return m_engine ? m_engine->problemMessage(m_outcome) : QString();
}

QString Database::readFailure() const
{
    return m_engine ? m_engine->readFailure() : QStringLiteral("Veritabanına ulaşılamadı.");
}

// A server that went away (restarted, network cut) is connected to again at the next operation
// after it is back; its prepared statements went with the old connection.
bool Database::reconnectIfLost()
{
    if (!m_lost)
        return true;
    m_statements.clear();
    m_db.close();
    if (!m_db.open())
        return false;
    m_lost = false;
    return true;
}

bool Database::connectAgain()
{
    if (!m_engine)
        return false;
    if (!m_db.isValid()) {
        open();
        return m_db.isOpen();
    }
    return reconnectIfLost() && m_db.isOpen();
}

void Database::noteFailure(const QSqlError &error)
{
    m_lastError = error;
    if (m_engine && m_engine->connectionLost(m_db, error))
        m_lost = true;
}

QSqlQuery *Database::statement(const QString &sql)
{
    if (!m_db.isValid() || !reconnectIfLost() || !m_db.isOpen())
        return nullptr;
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            noteFailure(query.lastError());
            return nullptr;
        }
        found = m_statements.emplace(sql, std::move(query)).first;
    }
    return &found->second;
}

bool Database::run(QSqlQuery *query, std::initializer_list<QVariant> values)
{
    if (!query)
        return false;
    int index = 0;
    for (const QVariant &value : values)
        query->bindValue(index++, value);
    if (query->exec())
        return true;
    noteFailure(query->lastError());
    return false;
}

// Transaction control is not prepared: a server prepares only reads and writes.
bool Database::execute(const QString &sql)
{
    if (!m_db.isValid() || !reconnectIfLost() || !m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    noteFailure(query.lastError());
    return false;
}

QString Database::barcodeCondition() const
{
    return m_engine ? m_engine->barcodeMatches() : QString();
}

// urunler

DbResult<std::optional<Product>> Database::productByBarcode(const QString &barkod)
{
    DbResult<std::optional<Product>> result;
    QSqlQuery *query = statement(QStringLiteral("SELECT %1 FROM urunler WHERE %2"
                                                " ORDER BY no LIMIT 1")
                                     .arg(productColumns, barcodeCondition()));
    if (!run(query, {storedText(barkod)}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = productFrom(*query);
    result.ok = readWithoutError(*query);
    return result;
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
    DbResult<std::optional<Product>> result;
    QSqlQuery *query =
        statement(QStringLiteral("SELECT %1 FROM urunler WHERE no = ?").arg(productColumns));
    if (!run(query, {no}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = productFrom(*query);
    result.ok = readWithoutError(*query);
    return result;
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

DbResult<std::vector<StockFigures>> Database::stockFigures()
{
    return readRows<StockFigures>(
        statement(QStringLiteral("SELECT satis, alis, stok FROM urunler ORDER BY no")), {},
        [](const QSqlQuery &query) {
            return StockFigures{query.value(0).toDouble(), query.value(1).toDouble(),
                                query.value(2).toDouble()};
        });
}

// satislar

bool Database::insertSaleLine(const SaleLine &line)
{
    if (!line.tarih.isValid())
        return false;  // a line without its moment would never show in any report
    return run(statement(QStringLiteral("INSERT INTO satislar (tarih, barkod, urun, adet, fiyat,"
                                        " alis, kar, toplam, satis)"
                                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")),
               {DateTimes::stored(line.tarih), storedText(line.barkod), storedText(line.urun),
                line.adet, line.fiyat, line.alis, line.kar, line.toplam, line.satis});
}

QString newWriteId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool Database::storeSale(const std::vector<SaleLine> &lines, const QString &saleId)
{
    return writeTransaction([&](bool &alreadyStored) {
        return writeSale(lines, saleId, alreadyStored);
    });
}

bool Database::writeTransaction(const TransactionBody &body)
{
    bool reconnected = false;
    for (int attempt = 0; attempt < saleAttempts; ++attempt) {
        switch (tryTransaction(body)) {
        case Attempt::Stored:
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Lost:
            // Whether the lost commit went through, the body finds out in the next attempt.
            if (reconnected)
                return false;
            reconnected = true;
            break;
        case Attempt::Conflict:
            break;
        }
    }
    return false;
}

Database::Attempt Database::tryTransaction(const TransactionBody &body)
{
    if (!m_engine)
        return Attempt::Failed;
    bool nothingToCommit = false;
    const bool written = execute(m_engine->beginWrite()) && body(nothingToCommit);
    if (written && nothingToCommit) {
        execute(QStringLiteral("ROLLBACK"));
        return Attempt::Stored;
    }
    if (written && execute(QStringLiteral("COMMIT")))
        return Attempt::Stored;
    const QSqlError cause = m_lastError;
    if (m_lost)
        return Attempt::Lost;  // the server rolled back whatever it had not committed
    execute(QStringLiteral("ROLLBACK"));
    return m_engine->worthRetrying(cause) ? Attempt::Conflict : Attempt::Failed;
}

bool Database::writeOnce(const QString &writeId, const QDateTime &moment,
                         const TransactionBody &body, bool *storedEarlier)
{
    return writeTransaction([&](bool &nothingToCommit) {
        QSqlQuery *claim = statement(QStringLiteral("INSERT INTO stored_writes (write_id,"
                                                    " stored_at) VALUES (?, ?)"
                                                    " ON CONFLICT DO NOTHING"));
        if (!run(claim, {writeId, DateTimes::stored(moment)}))
            return false;
        const bool claimedBefore = claim->numRowsAffected() == 0;
        if (storedEarlier)
            *storedEarlier = claimedBefore;
        if (claimedBefore) {
            nothingToCommit = true;
            return true;
        }
        return body(nothingToCommit);
    });
}

bool Database::claimSaleId(const std::vector<SaleLine> &lines, const QString &saleId,
                           bool &alreadyStored)
{
    QSqlQuery *claim = statement(QStringLiteral("INSERT INTO stored_sales (sale_id, stored_at)"
                                                " VALUES (?, ?) ON CONFLICT DO NOTHING"));
    const QString moment = lines.empty() ? QString() : DateTimes::stored(lines.front().tarih);
    if (!run(claim, {saleId, moment}))
        return false;
    alreadyStored = claim->numRowsAffected() == 0;
    return true;
}

bool Database::lowerStockOfLines(const std::vector<SaleLine> &lines)
{
    // Every sale locks its products' rows in the same order (barcodes as the database compares
    // them), so two tills never wait for each other in a circle.
    std::vector<const SaleLine *> byLockOrder;
    for (const SaleLine &line : lines)
        byLockOrder.push_back(&line);
    std::stable_sort(byLockOrder.begin(), byLockOrder.end(),
                     [](const SaleLine *a, const SaleLine *b) {
                         return barcodeKey(a->barkod.trimmed()) < barcodeKey(b->barkod.trimmed());
                     });
    return std::all_of(byLockOrder.begin(), byLockOrder.end(), [this](const SaleLine *line) {
        return lowerStock(line->barkod.trimmed(), line->adet);
    });
}

bool Database::writeSale(const std::vector<SaleLine> &lines, const QString &saleId,
                         bool &alreadyStored)
{
    if (!claimSaleId(lines, saleId, alreadyStored))
        return false;
    if (alreadyStored)
        return true;
    return std::all_of(lines.begin(), lines.end(),
                       [this](const SaleLine &line) { return insertSaleLine(line); })
           && lowerStockOfLines(lines);
}

DbResult<std::vector<SaleLine>> Database::saleLinesInRange(const QDateTime &from,
                                                            const QDateTime &to)
{
    DbResult<std::vector<SaleLine>> result;
    result.ok = eachSaleLineInRange(from, to, [&result](SaleLine &&line) {
        result.value.push_back(std::move(line));
    });
    return result;
}

bool Database::eachSaleLineInRange(const QDateTime &from, const QDateTime &to,
                                   const std::function<void(SaleLine &&)> &take)
{
    const QString sql = QStringLiteral("SELECT %1 FROM satislar WHERE tarih BETWEEN ? AND ?"
                                       " ORDER BY tarih DESC, no DESC")
                            .arg(saleLineColumns);
    if (!m_engine)
        return false;
    if (const std::optional<bool> native = m_engine->saleLinesNatively(
            m_db, sql, DateTimes::stored(from), DateTimes::stored(to), take))
        return *native;
    QSqlQuery *query = statement(sql);
    if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
        return false;
    const ReadingDone done(*query);
    SaleLineReader read;
    while (query->next())
        take(read(*query));
    return readWithoutError(*query);
}

DbResult<SaleTotals> Database::saleTotalsInRange(const QDateTime &from, const QDateTime &to)
{
    DbResult<SaleTotals> result;
    QSqlQuery *query = statement(QStringLiteral("SELECT sum(adet), sum(toplam), sum(kar)"
                                                " FROM satislar WHERE tarih BETWEEN ? AND ?"));
    if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = {optionalNumber(query->value(0)), optionalNumber(query->value(1)),
                        optionalNumber(query->value(2))};
    result.ok = readWithoutError(*query);
    return result;
}

DbResult<std::vector<SaleLine>> Database::saleLinesForZReport(const QDateTime &from,
                                                               const QDateTime &to)
{
    return readRows<SaleLine>(statement(QStringLiteral("SELECT %1 FROM satislar WHERE tarih"
                                                       " BETWEEN ? AND ? ORDER BY tarih, no")
                                            .arg(saleLineColumns)),
                              {DateTimes::stored(from), DateTimes::stored(to)}, SaleLineReader());
}

DbResult<SaleSummary> Database::saleSummaryForZReport(const QDateTime &from, const QDateTime &to)
{
    DbResult<SaleSummary> result;
    // Whole kuruş add up exactly; files written before line totals were stored to the kuruş
    // are rounded line by line, as their receipts were.
    if (!m_engine)
        return result;
    const QString sql = QStringLiteral("SELECT count(*), min(tarih), max(tarih), sum(%1)"
                                       " FROM satislar WHERE tarih BETWEEN ? AND ?")
                            .arg(m_engine->kurusOf().arg(QStringLiteral("toplam")));
    if (auto native = m_engine->saleSummaryNatively(m_db, sql, DateTimes::stored(from),
                                                    DateTimes::stored(to))) {
        result = std::move(*native);
    } else {
        QSqlQuery *query = statement(sql);
        if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
            return result;
        const ReadingDone done(*query);
        if (query->next()) {
            result.value.count = query->value(0).toLongLong();
            result.value.first = DateTimes::fromStored(query->value(1).toString());
            result.value.last = DateTimes::fromStored(query->value(2).toString());
            result.value.toplam = kurusSumAsNumber(query->value(3).toDouble());
        }
        result.ok = readWithoutError(*query);
    }
    result.ok = result.ok && addSalesAndDeletions(result.value, from, to);
    return result;
}

bool Database::addSalesAndDeletions(SaleSummary &summary, const QDateTime &from,
                                    const QDateTime &to)
{
    // Sales are counted by their identities; lines stored without one (by an earlier version
    // or another program) count one sale per moment, as a sale's lines share their second. The
    // larger of the two counts holds on a day of either kind, and both read only an index. A
    // deleted line counts by the moment it was sold, so that a day's report says what left that
    // day's takings.
    QSqlQuery *query = statement(
        QStringLiteral("SELECT (SELECT count(*) FROM stored_sales WHERE stored_at BETWEEN ? AND ?),"
                       " (SELECT count(DISTINCT tarih) FROM satislar WHERE tarih BETWEEN ? AND ?),"
                       " count(*), sum(%1) FROM deleted_sale_lines WHERE tarih BETWEEN ? AND ?")
            .arg(m_engine->kurusOf().arg(QStringLiteral("toplam"))));
    const QString start = DateTimes::stored(from);
    const QString end = DateTimes::stored(to);
    if (!run(query, {start, end, start, end, start, end}))
        return false;
    const ReadingDone done(*query);
    if (query->next()) {
        summary.sales = std::max(query->value(0).toLongLong(), query->value(1).toLongLong());
        summary.deletedLines = query->value(2).toLongLong();
        summary.deletedToplam = kurusSumAsNumber(query->value(3).toDouble());
    }
    return readWithoutError(*query);
}

DbResult<bool> Database::deleteSaleLine(qint64 no, const QString &deletedBy,
                                        const QDateTime &deletedAt, const QString &deletionId)
{
    bool removed = false;
    bool removedEarlier = false;  // by a run of this deletion whose answer was lost
    DbResult<bool> result;
    result.ok = writeOnce(
        deletionId, deletedAt,
        [&](bool &nothingToCommit) {
            const bool moved = moveSaleLineToDeleted(no, deletedBy, deletedAt, removed);
            nothingToCommit = !removed;
            return moved;
        },
        &removedEarlier);
    result.value = result.ok && (removed || removedEarlier);
    return result;
}

bool Database::moveSaleLineToDeleted(qint64 no, const QString &deletedBy,
                                     const QDateTime &deletedAt, bool &found)
{
    if (m_engine && m_engine->isServer())
        return moveSaleLineThroughOwner(no, deletedBy, deletedAt, found);
    // The row is taken by the statement that removes it: of two tills deleting one line, only
    // the one whose DELETE removed it puts the goods back and takes the money off.
    found = false;
    QSqlQuery *line = statement(QStringLiteral("DELETE FROM satislar WHERE no = ? RETURNING %1")
                                    .arg(saleLineColumns));
    if (!run(line, {no}))
        return false;
    // As stored, so the kept copy is the line to the letter whatever wrote it.
    std::vector<QVariant> removed;
    {
        const ReadingDone done(*line);
        found = line->next();
        for (int column = 0; found && column < 10; ++column)
            removed.push_back(line->value(column));
        if (!readWithoutError(*line))
            return false;
    }
    if (!found)
        return true;
    QSqlQuery *keep = statement(QStringLiteral("INSERT INTO deleted_sale_lines (%1, deleted_at,"
                                               " deleted_by) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                               " ?, ?, ?)")
                                    .arg(saleLineColumns));
    if (!keep)
        return false;
    for (int column = 0; column < 10; ++column)
        keep->bindValue(column, removed[size_t(column)]);
    keep->bindValue(10, DateTimes::stored(deletedAt));
    keep->bindValue(11, deletedBy);
    if (!run(keep, {}))
        return false;
    // The goods are back on the shelf: the quantity the sale took goes back on the stock.
    return takeDeletedLineOffPayment(no, Money::fromNumber(removed[8].toDouble()))
           && lowerStock(removed[2].toString().trimmed(), -removed[4].toDouble());
}

DbResult<std::vector<DeletedSaleLine>> Database::deletedSaleLinesInRange(const QDateTime &from,
                                                                         const QDateTime &to)
{
    SaleLineReader readLine;
    StoredMoments moments;
    return readRows<DeletedSaleLine>(
        statement(QStringLiteral("SELECT %1, deleted_at, deleted_by FROM deleted_sale_lines"
                                 " WHERE tarih BETWEEN ? AND ? ORDER BY tarih DESC, no DESC")
                      .arg(saleLineColumns)),
        {DateTimes::stored(from), DateTimes::stored(to)},
        [&readLine, &moments](const QSqlQuery &query) {
            return DeletedSaleLine{readLine(query), moments(QStringView(query.value(10).toString())),
                                   query.value(11).toString()};
        });
}

// kullanici

DbResult<std::vector<User>> Database::userList()
{
    if (!m_engine)
        return {};
    return readRows<User>(
        statement(QStringLiteral("SELECT id, personeladi, %1, yetki FROM kullanici ORDER BY id")
                      .arg(m_engine->storedPassword())),
        {}, userFrom);
}

DbResult<std::vector<User>> Database::managersWithPassword(const QString &password)
{
    if (!m_engine)
        return {};
    DbResult<std::vector<User>> managers = readRows<User>(
        statement(QStringLiteral("SELECT id, personeladi, %1, yetki FROM kullanici"
                                 " WHERE yetki = ? ORDER BY id")
                      .arg(m_engine->storedPassword())),
        {roleManager}, userFrom);
    std::erase_if(managers.value, [this, &password](const User &user) {
        return !checkUserPassword(user.id, user.sifre, password);
    });
    return managers;
}

DbResult<int> Database::managerCount()
{
    DbResult<int> result;
    QSqlQuery *query =
        statement(QStringLiteral("SELECT count(*) FROM kullanici WHERE yetki = ?"));
    if (!run(query, {roleManager}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = query->value(0).toInt();
    result.ok = readWithoutError(*query);
    return result;
}

bool Database::insertUser(const QString &personeladi, const QString &password,
                          const QString &yetki, const ActingManager &by, const QString &writeId)
{
    if (!isOpen())
        return false;
    const QString hashed = Passwords::hash(password);
    if (hashed.isEmpty())
        return false;
    return writeOnce(writeId, QDateTime::currentDateTime(), [&](bool &) {
        if (m_engine->isServer())
            return insertUserThroughOwner(personeladi, hashed, yetki, by);
        return run(statement(QStringLiteral("INSERT INTO kullanici (personeladi, sifre, yetki)"
                                            " VALUES (?, ?, ?)")),
                   {storedText(personeladi), hashed, yetki});
    });
}

bool Database::updateUser(qint64 id, const QString &personeladi,
                          const std::optional<QString> &password, const QString &yetki,
                          const ActingManager &by)
{
    if (!isOpen())
        return false;
    const QString hashed = password ? Passwords::hash(*password) : QString();
    if (password && hashed.isEmpty())
        return false;
    if (m_engine->isServer())
        return updateUserThroughOwner(id, personeladi, hashed, yetki, by);
    // One statement in a write transaction checks the rule and writes: the last manager stays
    // a manager, whatever another till changed meanwhile.
    return writeTransaction([&](bool &) {
        QSqlQuery *query = statement(
            QStringLiteral("UPDATE kullanici SET personeladi = ?, sifre = coalesce(?, sifre),"
                           " yetki = ? WHERE id = ? AND ")
            + lastManagerStays(QStringLiteral("? = ? OR ")));
        const QVariant newHash = password ? QVariant(hashed) : QVariant(QMetaType::fromType<QString>());
        return run(query, {storedText(personeladi), newHash, yetki, id, yetki, roleManager,
                           roleManager, roleManager})
               && query->numRowsAffected() == 1;
    });
}

bool Database::deleteUser(qint64 id, const ActingManager &by)
{
    if (m_engine && m_engine->isServer())
        return deleteUserThroughOwner(id, by);
    // A user already gone counts as deleted; the last manager stays.
    return writeTransaction([&](bool &) {
        QSqlQuery *remove = statement(QStringLiteral("DELETE FROM kullanici WHERE id = ? AND ")
                                      + lastManagerStays(QString()));
        if (!run(remove, {id, roleManager, roleManager}))
            return false;
        if (remove->numRowsAffected() == 1)
            return true;
        const DbResult<std::vector<qint64>> there = readRows<qint64>(
            statement(QStringLiteral("SELECT id FROM kullanici WHERE id = ?")), {id},
            [](const QSqlQuery &query) { return query.value(0).toLongLong(); });
        return there.ok && there.value.empty();
    });
}

QString Database::lastManagerStays(const QString &orFirst)
{
    // The row is no manager, or another manager is there.
    return u'(' + orFirst
           + QStringLiteral("yetki IS NOT ? OR EXISTS (SELECT 1 FROM kullanici k"
                            " WHERE k.yetki = ? AND k.id <> kullanici.id))");
}

bool Database::checkUserPassword(qint64 id, const QString &storedValue, const QString &typed)
{
    QByteArray typedBytes = typed.toUtf8();
    const bool matching = checkUserPassword(id, storedValue, QByteArrayView(typedBytes));
    Passwords::forget(typedBytes);
    return matching;
}

bool Database::checkUserPassword(qint64 id, const QString &storedValue, QByteArrayView typed)
{
    if (m_engine && m_engine->isServer())
        return passwordMatchesOnServer(id, typed);
    if (!Passwords::matches(storedValue, typed))
        return false;
    if (!Passwords::isHashed(storedValue))
        replaceLegacyPassword(id, storedValue);  // failing that, it is tried at the next login
    return true;
}

bool Database::replaceLegacyPassword(qint64 id, const QString &plain)
{
    const QString hashed = Passwords::hash(plain);
    if (hashed.isEmpty())
        return false;
    // Only while the row still holds that plain value: a password changed meanwhile stays.
    return run(statement(QStringLiteral("UPDATE kullanici SET sifre = ? WHERE id = ?"
                                        " AND sifre = ?")),
               {hashed, id, plain});
}

QString Database::firstWithBarcode() const
{
    return QStringLiteral("(SELECT no FROM urunler WHERE %1 ORDER BY no LIMIT 1)")
        .arg(barcodeCondition());
}

Database &baglanti()
{
    static Database shared;
    return shared;
}

void baglantiac()
{
    baglanti() = Database(QStringLiteral("baglanti"));
}
