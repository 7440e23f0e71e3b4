#include "data/database.h"

#include "common/datetimes.h"
#include "data/passwords.h"
#include "data/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlobalStatic>
#include <QHash>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 5000;
constexpr qsizetype textLimit = 50;

// Each connection name belongs to one live Database at a time: a new one of the same name
// closes the earlier one, and only the owner may remove the named connection.
using OwnerMap = QHash<QString, Database *>;
Q_GLOBAL_STATIC(OwnerMap, connectionOwners)

// The barcode column compares like the earlier engine: without regard to case (ASCII letters).
const std::array<const char *, 5> schema = {
    "CREATE TABLE urunler (no INTEGER PRIMARY KEY AUTOINCREMENT, barkod TEXT COLLATE NOCASE,"
    " urun TEXT, alis REAL, satis REAL, stok REAL)",
    "CREATE TABLE satislar (no INTEGER PRIMARY KEY AUTOINCREMENT, tarih TEXT, barkod TEXT,"
    " urun TEXT, adet REAL, fiyat REAL, alis REAL, kar REAL, toplam REAL, satis REAL)",
    "CREATE TABLE kullanici (id INTEGER PRIMARY KEY AUTOINCREMENT, personeladi TEXT, sifre TEXT,"
    " yetki TEXT)",
    "CREATE INDEX urunler_barkod ON urunler (barkod)",
    "CREATE INDEX satislar_tarih ON satislar (tarih)",
};

struct TableColumns {
    QString table;
    QStringList columns;
};

const std::array<TableColumns, 3> &ourTables()
{
    static const std::array<TableColumns, 3> tables = {{
        {QStringLiteral("urunler"),
         {QStringLiteral("no"), QStringLiteral("barkod"), QStringLiteral("urun"),
          QStringLiteral("alis"), QStringLiteral("satis"), QStringLiteral("stok")}},
        {QStringLiteral("satislar"),
         {QStringLiteral("no"), QStringLiteral("tarih"), QStringLiteral("barkod"),
          QStringLiteral("urun"), QStringLiteral("adet"), QStringLiteral("fiyat"),
          QStringLiteral("alis"), QStringLiteral("kar"), QStringLiteral("toplam"),
          QStringLiteral("satis")}},
        {QStringLiteral("kullanici"),
         {QStringLiteral("id"), QStringLiteral("personeladi"), QStringLiteral("sifre"),
          QStringLiteral("yetki")}},
    }};
    return tables;
}

bool hasOurTables(const QSqlDatabase &db)
{
    return std::all_of(ourTables().begin(), ourTables().end(), [&db](const TableColumns &wanted) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)")))
            return false;
        query.bindValue(0, wanted.table);
        if (!query.exec())
            return false;
        QStringList found;
        while (query.next())
            found << query.value(0).toString();
        return std::all_of(wanted.columns.begin(), wanted.columns.end(),
                           [&found](const QString &column) { return found.contains(column); });
    });
}

enum class Header { SQLite, Other, Unreadable };

// Reads the first bytes only, so that a file of another kind never reaches SQLite. A cut
// database passes here; SQLite itself refuses it when its header counts more pages than the
// file holds.
Header readHeader(const QString &file)
{
    QFile reader(file);
    if (!reader.open(QIODevice::ReadOnly))
        return Header::Unreadable;
    return reader.read(16) == QByteArrayView("SQLite format 3\0", 16) ? Header::SQLite
                                                                       : Header::Other;
}

// Opens the file read-only to check for the three tables; nothing is written to it.
bool readOnlyHasOurTables(const QString &file)
{
    const QString name = QStringLiteral("tavo-inspection");
    bool ours = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        ours = db.open() && hasOurTables(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ours;
}

void removeDatabaseFiles(const QString &file)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// The text stored for a barcode or a name: at most 50 characters (a surrogate pair is not
// split) and never NULL.
QString storedText(const QString &text)
{
    qsizetype length = std::min(text.size(), textLimit);
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    const QString cut = text.left(length);
    return cut.isNull() ? QStringLiteral("") : cut;
}

bool run(QSqlQuery *query, std::initializer_list<QVariant> values)
{
    if (!query)
        return false;
    int index = 0;
    for (const QVariant &value : values)
        query->bindValue(index++, value);
    return query->exec();
}

// Resets a read statement once its rows are read, so that the connection does not keep an old
// snapshot of the file and sees what other connections wrote since.
class ReadingDone {
public:
    explicit ReadingDone(QSqlQuery &query) : m_query(query) {}
    ~ReadingDone() { m_query.finish(); }
    ReadingDone(const ReadingDone &) = delete;
    ReadingDone &operator=(const ReadingDone &) = delete;

private:
    QSqlQuery &m_query;
};

bool readWithoutError(const QSqlQuery &query)
{
    return query.lastError().type() == QSqlError::NoError;
}

template <class Row, class Reader>
DbResult<std::vector<Row>> readRows(QSqlQuery *query, std::initializer_list<QVariant> values,
                                    Reader &&read)
{
    DbResult<std::vector<Row>> result;
    if (!run(query, values))
        return result;
    const ReadingDone done(*query);
    while (query->next())
        result.value.push_back(read(*query));
    result.ok = readWithoutError(*query);
    return result;
}

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// The connection's own SQLite handle, for reads of many rows: QtSql wraps every value of every
// row in a QVariant, which made reading the catalogue two and a half times slower than SQLite.
sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString textColumn(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

Product productFrom(const QSqlQuery &query)
{
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble()};
}

// Turns the stored texts of many rows into moments. Converting a local time costs several
// microseconds where the system does not name its zone in TZ (tens of milliseconds for a month
// of sales), so the zone's offset is looked up once per hour of a day and each moment carries
// it: same instant, same date and time of day as a local QDateTime.
class StoredMoments {
public:
    QDateTime operator()(const QString &text)
    {
        const auto number = [&text](qsizetype at, qsizetype length) {
            int value = 0;
            for (qsizetype i = at; i < at + length; ++i) {
                const int digit = text.at(i).unicode() - u'0';
                if (digit < 0 || digit > 9)
                    return -1;
                value = value * 10 + digit;
            }
            return value;
        };
        if (text.size() != 19)
            return DateTimes::fromStored(text);
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (!date.isValid() || !time.isValid() || text.at(4) != u'-' || text.at(7) != u'-'
            || text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
            return DateTimes::fromStored(text);
        if (date != m_date || time.hour() != m_hour) {
            m_date = date;
            m_hour = time.hour();
            m_offset = QDateTime(date, QTime(m_hour, 0)).offsetFromUtc();
        }
        return QDateTime(date, time, Qt::OffsetFromUTC, m_offset);
    }

private:
    QDate m_date;
    int m_hour = -1;
    int m_offset = 0;
};

// Reads sale lines; one reader per query, so that its moments share their offsets.
class SaleLineReader {
public:
    SaleLine operator()(const QSqlQuery &query)
    {
        return {query.value(0).toLongLong(), m_moments(query.value(1).toString()),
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

// Every write to urunler through any connection of this program counts here: SQLite's
// data_version tells a connection only of what the other connections committed.
quint64 productWrites = 0;

const QString productColumns = QStringLiteral("no, barkod, urun, alis, satis, stok");
const QString saleLineColumns =
    QStringLiteral("no, tarih, barkod, urun, adet, fiyat, alis, kar, toplam, satis");
const QString firstWithBarcode =
    QStringLiteral("(SELECT no FROM urunler WHERE barkod = ? ORDER BY no LIMIT 1)");

} // namespace

Database::Database(const QString &name, const QString &file) : m_name(name), m_file(file)
{
    if (Database *earlier = connectionOwners->value(name))
        earlier->close();
    open();
}

Database::Database(Database &&other) noexcept
    : m_name(other.m_name),
      m_file(other.m_file),
      m_db(other.m_db),
      m_outcome(other.m_outcome),
      m_statements(std::move(other.m_statements))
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
    m_file = other.m_file;
    m_db = other.m_db;
    m_outcome = other.m_outcome;
    m_statements = std::move(other.m_statements);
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
    const QFileInfo info(m_file);
    const bool existed = info.exists();
    // An empty file holds nothing to lose; it is treated like a missing one.
    const bool fresh = !existed || (info.isFile() && info.size() == 0);
    if (!fresh) {
        // A folder, a device or a pipe in the file's place is no database of ours; it is not
        // even opened (a pipe would block the read).
        if (!info.isFile()) {
            m_outcome = OpenOutcome::NotDatabase;
            return;
        }
        const Header header = readHeader(m_file);
        if (header == Header::Unreadable) {
            m_outcome = OpenOutcome::Failed;
            return;
        }
        if (header == Header::Other || !readOnlyHasOurTables(m_file)) {
            m_outcome = OpenOutcome::NotDatabase;
            return;
        }
    }

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    connectionOwners->insert(m_name, this);
    m_db.setDatabaseName(m_file);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!m_db.open()) {
        close();
        if (!existed)
            removeDatabaseFiles(m_file);
        m_outcome = OpenOutcome::Failed;
        return;
    }
    // WAL lets readers go on while a sale is written; FULL makes a committed sale survive a
    // power cut. A file another program holds locked may stay in its old journal mode.
    execute(QStringLiteral("PRAGMA journal_mode=WAL"));
    execute(QStringLiteral("PRAGMA synchronous=FULL"));
    if (!fresh) {
        m_outcome = OpenOutcome::Opened;
        return;
    }
    m_outcome = createTables();
    if (m_outcome == OpenOutcome::Opened || m_outcome == OpenOutcome::Created)
        return;
    close();
    if (!existed && m_outcome == OpenOutcome::Failed)
        removeDatabaseFiles(m_file);
}

OpenOutcome Database::createTables()
{
    if (!execute(QStringLiteral("BEGIN IMMEDIATE")))
        return OpenOutcome::Failed;
    int objects = -1;
    {
        QSqlQuery existing(m_db);
        if (existing.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && existing.next())
            objects = existing.value(0).toInt();
    }
    if (objects != 0) {
        // Another copy of the program may have created the file a moment ago.
        execute(QStringLiteral("ROLLBACK"));
        if (objects < 0)
            return OpenOutcome::Failed;
        return hasOurTables(m_db) ? OpenOutcome::Opened : OpenOutcome::NotDatabase;
    }
    const bool created =
        std::all_of(schema.begin(), schema.end(),
                    [this](const char *sql) { return execute(QString::fromLatin1(sql)); })
        && execute(QStringLiteral("COMMIT"));
    if (!created)
        execute(QStringLiteral("ROLLBACK"));
    return created ? OpenOutcome::Created : OpenOutcome::Failed;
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
    const QString file = QDir::toNativeSeparators(m_file);
    switch (m_outcome) {
    case OpenOutcome::Opened:
    case OpenOutcome::Created:
        return {};
    case OpenOutcome::NotDatabase:
        return QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n"
                              "Dosya bu programın veritabanı değil ya da bozulmuş. Dosyaya "
                              "dokunulmadı; yedeğinizi geri yükleyin ya da dosyayı başka bir "
                              "yere taşıyıp programı yeniden başlatın.")
            .arg(file);
    case OpenOutcome::Failed:
        break;
    }
    return QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n"
                          "Dosya açılamadı ya da oluşturulamadı. Klasörün var olduğunu ve bu "
                          "kullanıcının oraya yazabildiğini denetleyin.")
        .arg(file);
}

QSqlQuery *Database::statement(const QString &sql)
{
    if (!m_db.isOpen())
        return nullptr;
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return nullptr;
        found = m_statements.emplace(sql, std::move(query)).first;
    }
    return &found->second;
}

bool Database::execute(const QString &sql)
{
    QSqlQuery *query = statement(sql);
    if (!query || !query->exec())
        return false;
    query->finish();
    return true;
}

// urunler

DbResult<std::optional<Product>> Database::productByBarcode(const QString &barkod)
{
    DbResult<std::optional<Product>> result;
    QSqlQuery *query = statement(QStringLiteral("SELECT %1 FROM urunler WHERE barkod = ?"
                                                " ORDER BY no LIMIT 1")
                                     .arg(productColumns));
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
    QSqlQuery *query = statement(QStringLiteral("SELECT 1 FROM urunler WHERE barkod = ? LIMIT 1"));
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
                                 + firstWithBarcode);
    return run(query, {storedText(product.barkod), storedText(product.urun), product.alis,
                       product.satis, product.stok, storedText(oldBarkod)})
           && query->numRowsAffected() == 1;
}

bool Database::lowerStock(const QString &barkod, double quantity)
{
    ++productWrites;
    return run(statement(QStringLiteral("UPDATE urunler SET stok = coalesce(stok, 0) - ?"
                                        " WHERE no = ")
                         + firstWithBarcode),
               {quantity, storedText(barkod)});
}

DbResult<bool> Database::updateProductByNo(qint64 no, const Product &product)
{
    ++productWrites;
    DbResult<bool> result;
    QSqlQuery *query = statement(QStringLiteral("UPDATE urunler SET barkod = ?, urun = ?,"
                                                " alis = ?, satis = ?, stok = ? WHERE no = ?"));
    result.ok = run(query, {storedText(product.barkod), storedText(product.urun), product.alis,
                            product.satis, product.stok, no});
    result.value = result.ok && query->numRowsAffected() == 1;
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
    DbResult<std::vector<Product>> result;
    sqlite3 *handle = nativeHandle(m_db);
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM urunler ORDER BY no").arg(productColumns).toUtf8();
    sqlite3_stmt *query = nullptr;
    const auto finalize = qScopeGuard([&query] { sqlite3_finalize(query); });
    if (!handle
        || sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &query, nullptr)
               != SQLITE_OK)
        return result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW)
        result.value.push_back({sqlite3_column_int64(query, 0), textColumn(query, 1),
                                textColumn(query, 2), sqlite3_column_double(query, 3),
                                sqlite3_column_double(query, 4), sqlite3_column_double(query, 5)});
    result.ok = step == SQLITE_DONE;
    return result;
}

DbResult<ProductsVersion> Database::productsVersion()
{
    DbResult<ProductsVersion> result;
    QSqlQuery *query = statement(QStringLiteral("PRAGMA data_version"));
    if (!run(query, {}))
        return result;
    const ReadingDone done(*query);
    if (!query->next())
        return result;
    result.value = {productWrites, query->value(0).toLongLong()};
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

bool Database::storeSale(const std::vector<SaleLine> &lines)
{
    if (!execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const bool stored =
        std::all_of(lines.begin(), lines.end(),
                    [this](const SaleLine &line) { return insertSaleLine(line); })
        && std::all_of(lines.begin(), lines.end(),
                       [this](const SaleLine &line) {
                           return lowerStock(line.barkod.trimmed(), line.adet);
                       })
        && execute(QStringLiteral("COMMIT"));
    if (!stored)
        execute(QStringLiteral("ROLLBACK"));
    return stored;
}

DbResult<std::vector<SaleLine>> Database::saleLinesInRange(const QDateTime &from,
                                                            const QDateTime &to)
{
    return readRows<SaleLine>(statement(QStringLiteral("SELECT %1 FROM satislar WHERE tarih"
                                                       " BETWEEN ? AND ?"
                                                       " ORDER BY tarih DESC, no DESC")
                                            .arg(saleLineColumns)),
                              {DateTimes::stored(from), DateTimes::stored(to)}, SaleLineReader());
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
    QSqlQuery *query = statement(QStringLiteral("SELECT count(*), min(tarih), max(tarih),"
                                                " sum(toplam) FROM satislar"
                                                " WHERE tarih BETWEEN ? AND ?"));
    if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = {query->value(0).toLongLong(),
                        DateTimes::fromStored(query->value(1).toString()),
                        DateTimes::fromStored(query->value(2).toString()),
                        query->value(3).toDouble()};
    result.ok = readWithoutError(*query);
    return result;
}

bool Database::deleteSaleLine(qint64 no)
{
    return run(statement(QStringLiteral("DELETE FROM satislar WHERE no = ?")), {no});
}

// kullanici

DbResult<std::vector<User>> Database::userList()
{
    return readRows<User>(
        statement(QStringLiteral("SELECT id, personeladi, sifre, yetki FROM kullanici"
                                 " ORDER BY id")),
        {}, userFrom);
}

DbResult<std::vector<User>> Database::managersWithPassword(const QString &password)
{
    DbResult<std::vector<User>> managers =
        readRows<User>(statement(QStringLiteral("SELECT id, personeladi, sifre, yetki"
                                                " FROM kullanici WHERE yetki = ? ORDER BY id")),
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
                          const QString &yetki)
{
    if (!isOpen())
        return false;
    const QString hashed = Passwords::hash(password);
    if (hashed.isEmpty())
        return false;
    return run(statement(QStringLiteral("INSERT INTO kullanici (personeladi, sifre, yetki)"
                                        " VALUES (?, ?, ?)")),
               {storedText(personeladi), hashed, yetki});
}

bool Database::updateUser(qint64 id, const QString &personeladi,
                          const std::optional<QString> &password, const QString &yetki)
{
    if (!isOpen())
        return false;
    QSqlQuery *query = nullptr;
    bool done = false;
    if (password) {
        const QString hashed = Passwords::hash(*password);
        if (hashed.isEmpty())
            return false;
        query = statement(QStringLiteral("UPDATE kullanici SET personeladi = ?, sifre = ?,"
                                         " yetki = ? WHERE id = ?"));
        done = run(query, {storedText(personeladi), hashed, yetki, id});
    } else {
        query = statement(QStringLiteral("UPDATE kullanici SET personeladi = ?, yetki = ?"
                                         " WHERE id = ?"));
        done = run(query, {storedText(personeladi), yetki, id});
    }
    return done && query->numRowsAffected() == 1;
}

bool Database::deleteUser(qint64 id)
{
    return run(statement(QStringLiteral("DELETE FROM kullanici WHERE id = ?")), {id});
}

bool Database::checkUserPassword(qint64 id, const QString &storedValue, const QString &typed)
{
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

Database &baglanti()
{
    static Database shared;
    return shared;
}

void baglantiac()
{
    baglanti() = Database(QStringLiteral("baglanti"), ProgramFolder::databaseFile());
}
