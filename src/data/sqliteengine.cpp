#include "data/sqliteengine.h"

#include "data/databaselocks.h"
#include "data/storedmoments.h"
#include "data/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 5000;

// The barcode column compares like the earlier engine: without regard to case (ASCII letters).
const std::array<const char *, 3> tables = {
    "CREATE TABLE urunler (no INTEGER PRIMARY KEY AUTOINCREMENT, barkod TEXT COLLATE NOCASE,"
    " urun TEXT, alis REAL, satis REAL, stok REAL)",
    "CREATE TABLE satislar (no INTEGER PRIMARY KEY AUTOINCREMENT, tarih TEXT, barkod TEXT,"
    " urun TEXT, adet REAL, fiyat REAL, alis REAL, kar REAL, toplam REAL, satis REAL)",
    "CREATE TABLE kullanici (id INTEGER PRIMARY KEY AUTOINCREMENT, personeladi TEXT, sifre TEXT,"
    " yetki TEXT)",
};

// Also given to a database of ours that another tool or an earlier version made without them:
// without the barcode index every scan read the whole catalogue. stored_sales holds the
// identity of every stored sale, so that a sale is never stored twice (and the Z report counts
// the sales); deleted_sale_lines keeps every line deleted from the sales report, with when and
// by whom. Payments: how each sale not paid in cash was paid (sale_payments, with the lines of
// such a sale in sale_lines), the customers who buy on account, with their balance, and the
// payments received on their accounts; amounts there are whole kuruş. catalogue_version counts
// the changes of the catalogue a till sells from (a product added, deleted, renamed or
// repriced; not a stock change), so that a till's own copy of it is taken again only when it
// changed. stored_writes holds the identity of every other write that must be stored once
// (a payment received, an import, a deleted line, a new customer or user, a parked sale, a
// return). parked_sales holds the sales put aside at a till with their lines in parked_lines:
// a row stays when its sale is taken back (taken_by) or cleared by a manager (cleared_by, with
// the reason), so that nothing parked disappears without a trace. Returns are records of their
// own (returns, return_lines); returned_quantities and refunded_sales keep what came back of
// each sold line and of each sale's payment, so that one statement can check and raise them at
// once.
const std::array<const char *, 30> additions = {
    "CREATE INDEX IF NOT EXISTS urunler_barkod ON urunler (barkod COLLATE NOCASE)",
    "CREATE INDEX IF NOT EXISTS satislar_tarih ON satislar (tarih)",
    "CREATE TABLE IF NOT EXISTS stored_sales (sale_id TEXT PRIMARY KEY, stored_at TEXT)",
    "CREATE INDEX IF NOT EXISTS stored_sales_stored_at ON stored_sales (stored_at)",
    "CREATE TABLE IF NOT EXISTS stored_writes (write_id TEXT PRIMARY KEY, stored_at TEXT)",
    "CREATE TABLE IF NOT EXISTS deleted_sale_lines (no INTEGER, tarih TEXT, barkod TEXT,"
    " urun TEXT, adet REAL, fiyat REAL, alis REAL, kar REAL, toplam REAL, satis REAL,"
    " deleted_at TEXT, deleted_by TEXT)",
    "CREATE INDEX IF NOT EXISTS deleted_sale_lines_tarih ON deleted_sale_lines (tarih)",
    "CREATE TABLE IF NOT EXISTS customers (no INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT,"
    " phone TEXT, limit_kurus INTEGER, balance_kurus INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS sale_payments (sale_id TEXT PRIMARY KEY, paid_at TEXT, kind TEXT,"
    " cash_kurus INTEGER, card_kurus INTEGER, account_kurus INTEGER, customer_no INTEGER)",
    "CREATE INDEX IF NOT EXISTS sale_payments_paid_at ON sale_payments (paid_at)",
    "CREATE INDEX IF NOT EXISTS sale_payments_customer ON sale_payments (customer_no)",
    "CREATE TABLE IF NOT EXISTS sale_lines (line_no INTEGER PRIMARY KEY, sale_id TEXT)",
    "CREATE INDEX IF NOT EXISTS sale_lines_sale ON sale_lines (sale_id)",
    "CREATE TABLE IF NOT EXISTS account_payments (no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " customer_no INTEGER, paid_at TEXT, cash_kurus INTEGER, card_kurus INTEGER, taken_by TEXT)",
    "CREATE INDEX IF NOT EXISTS account_payments_paid_at ON account_payments (paid_at)",
    "CREATE INDEX IF NOT EXISTS account_payments_customer ON account_payments (customer_no)",
    "CREATE TABLE IF NOT EXISTS catalogue_version (version INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS parked_sales (park_id TEXT PRIMARY KEY, sale_id TEXT NOT NULL,"
    " till TEXT, cashier TEXT, parked_at TEXT, note TEXT, total_kurus INTEGER, taken_by TEXT,"
    " taken_at TEXT, taken_till TEXT, cleared_at TEXT, cleared_by TEXT, cleared_reason TEXT)",
    "CREATE TABLE IF NOT EXISTS parked_lines (park_id TEXT NOT NULL, line INTEGER NOT NULL,"
    " barkod TEXT, urun TEXT, adet REAL, fiyat REAL, alis REAL, satis REAL, kdv INTEGER,"
    " PRIMARY KEY (park_id, line))",
    "CREATE INDEX IF NOT EXISTS parked_sales_parked_at ON parked_sales (parked_at)",
    "INSERT INTO catalogue_version (version) SELECT 0"
    " WHERE NOT EXISTS (SELECT 1 FROM catalogue_version)",
    "CREATE TRIGGER IF NOT EXISTS catalogue_added AFTER INSERT ON urunler"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_deleted AFTER DELETE ON urunler"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_changed AFTER UPDATE ON urunler"
    " WHEN OLD.barkod IS NOT NEW.barkod OR OLD.urun IS NOT NEW.urun OR OLD.alis IS NOT NEW.alis"
    " OR OLD.satis IS NOT NEW.satis"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TABLE IF NOT EXISTS returns (return_id TEXT PRIMARY KEY, returned_at TEXT,"
    " sale_id TEXT NULL, till_no INTEGER, number INTEGER, reason TEXT, returned_by TEXT,"
    " cash INTEGER, card INTEGER, account INTEGER, customer_no INTEGER)",
    "CREATE INDEX IF NOT EXISTS returns_returned_at ON returns (returned_at)",
    "CREATE TABLE IF NOT EXISTS return_lines (no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " return_id TEXT, line_no INTEGER NULL, barkod TEXT, urun TEXT, adet REAL, toplam REAL,"
    " kdv INTEGER NULL)",
    "CREATE INDEX IF NOT EXISTS return_lines_return ON return_lines (return_id)",
    "CREATE TABLE IF NOT EXISTS returned_quantities (line_no INTEGER PRIMARY KEY,"
    " thousandths INTEGER NOT NULL, kurus INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS refunded_sales (sale_id TEXT PRIMARY KEY, cash INTEGER NOT NULL,"
    " card INTEGER NOT NULL, account INTEGER NOT NULL)",
};

// The KDV tables: the rate each product was given and when (urun_kdv, made and filled once by
// addRatesOnce()), the rate changes planned for a date (kdv_plans), and the rate each sale line
// was sold at with its sale's identity (sale_kdv, by the line's key, which a deleted line keeps).
// A rate or a plan written moves the catalogue's count, so that the tills take a new copy.
const std::array<const char *, 9> kdvAdditions = {
    "CREATE TABLE IF NOT EXISTS kdv_plans (no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " from_day TEXT NOT NULL, from_rate INTEGER NOT NULL CHECK (from_rate BETWEEN 0 AND 99),"
    " to_rate INTEGER NOT NULL CHECK (to_rate BETWEEN 0 AND 99))",
    "CREATE TABLE IF NOT EXISTS sale_kdv (line_no INTEGER PRIMARY KEY, sale_id TEXT,"
    " kdv INTEGER NOT NULL)",
    "CREATE TRIGGER IF NOT EXISTS catalogue_rate_added AFTER INSERT ON urun_kdv"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_rate_changed AFTER UPDATE ON urun_kdv"
    " WHEN OLD.kdv IS NOT NEW.kdv OR OLD.set_on IS NOT NEW.set_on"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_rate_deleted AFTER DELETE ON urun_kdv"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_plan_added AFTER INSERT ON kdv_plans"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_plan_deleted AFTER DELETE ON kdv_plans"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    // The file keeps no foreign keys (the other programs' files have none): a product's rate
    // goes with it.
    "CREATE TRIGGER IF NOT EXISTS rate_of_deleted_product AFTER DELETE ON urunler"
    " BEGIN DELETE FROM urun_kdv WHERE urun_no = OLD.no; END",
    "CREATE INDEX IF NOT EXISTS sale_kdv_sale ON sale_kdv (sale_id)",
};

// The group (reyon) of each product that has one. Campaigns apply to groups, so a group written
// moves the catalogue's count as a rate does, and the tills take it with their copy.
const std::array<const char *, 5> groupAdditions = {
    "CREATE TABLE IF NOT EXISTS urun_gruplari (urun_no INTEGER PRIMARY KEY, grup TEXT NOT NULL)",
    "CREATE TRIGGER IF NOT EXISTS catalogue_group_added AFTER INSERT ON urun_gruplari"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_group_changed AFTER UPDATE ON urun_gruplari"
    " WHEN OLD.grup IS NOT NEW.grup"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_group_deleted AFTER DELETE ON urun_gruplari"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS group_of_deleted_product AFTER DELETE ON urunler"
    " BEGIN DELETE FROM urun_gruplari WHERE urun_no = OLD.no; END",
};

// The shop's campaigns and the products each covers (by barcode or by group, one of the two
// per row, in the order they were given). A campaign written moves the catalogue's count, so
// that the tills take it with a new copy. What a campaign took off a sale line goes with the
// line's key (sale_savings), written with the sale.
const std::array<const char *, 7> campaignTables = {
    "CREATE TABLE IF NOT EXISTS campaigns (no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL, kind TEXT NOT NULL, first_day TEXT NOT NULL, last_day TEXT NOT NULL,"
    " from_time TEXT, to_time TEXT, weekdays TEXT, percent INTEGER, amount_kurus INTEGER,"
    " item_count INTEGER, pay_count INTEGER)",
    "CREATE TABLE IF NOT EXISTS campaign_items (campaign_no INTEGER NOT NULL,"
    " line INTEGER NOT NULL, barkod TEXT, grup TEXT)",
    "CREATE INDEX IF NOT EXISTS campaign_items_campaign ON campaign_items (campaign_no)",
    "CREATE TRIGGER IF NOT EXISTS catalogue_campaign_added AFTER INSERT ON campaigns"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_campaign_deleted AFTER DELETE ON campaigns"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TRIGGER IF NOT EXISTS catalogue_campaign_items_deleted AFTER DELETE ON campaign_items"
    " BEGIN UPDATE catalogue_version SET version = version + 1; END",
    "CREATE TABLE IF NOT EXISTS sale_savings (line_no INTEGER PRIMARY KEY,"
    " campaign_no INTEGER NOT NULL, kurus INTEGER NOT NULL)",
};

// The same, empty, for a file that cannot be written: no campaign.
const std::array<const char *, 3> campaignStandIns = {
    "CREATE TEMP TABLE IF NOT EXISTS campaigns (no INTEGER PRIMARY KEY, name TEXT, kind TEXT,"
    " first_day TEXT, last_day TEXT, from_time TEXT, to_time TEXT, weekdays TEXT,"
    " percent INTEGER, amount_kurus INTEGER, item_count INTEGER, pay_count INTEGER)",
    "CREATE TEMP TABLE IF NOT EXISTS campaign_items (campaign_no INTEGER, line INTEGER,"
    " barkod TEXT, grup TEXT)",
    "CREATE TEMP TABLE IF NOT EXISTS sale_savings (line_no INTEGER PRIMARY KEY,"
    " campaign_no INTEGER, kurus INTEGER)",
};

// The receipts' numbers: every till of the shop (row 1 is the till on this file) and how
// many receipts it has numbered, and the number each sale's receipt showed.
const std::array<const char *, 3> receiptNumberTables = {
    "CREATE TABLE IF NOT EXISTS tills (till_no INTEGER PRIMARY KEY AUTOINCREMENT,"
    " claimed_at TEXT, last_number INTEGER NOT NULL DEFAULT 0)",
    "INSERT INTO tills (till_no) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM tills WHERE till_no = 1)",
    "CREATE TABLE IF NOT EXISTS sale_numbers (sale_id TEXT PRIMARY KEY, till_no INTEGER NOT NULL,"
    " number INTEGER NOT NULL, UNIQUE (till_no, number))",
};

// A file that cannot be written (read-only) still reads: empty stand-ins of the session, so
// that every product reads the default rate and every line none.
const std::array<const char *, 3> kdvStandIns = {
    "CREATE TEMP TABLE IF NOT EXISTS urun_kdv (urun_no INTEGER PRIMARY KEY, kdv INTEGER,"
    " set_on TEXT)",
    "CREATE TEMP TABLE IF NOT EXISTS kdv_plans (no INTEGER PRIMARY KEY, from_day TEXT,"
    " from_rate INTEGER, to_rate INTEGER)",
    "CREATE TEMP TABLE IF NOT EXISTS sale_kdv (line_no INTEGER PRIMARY KEY, sale_id TEXT,"
    " kdv INTEGER)",
};

// As the rates' stand-ins: every product of a file that cannot be written reads without a group.
const std::array<const char *, 1> groupStandIns = {
    "CREATE TEMP TABLE IF NOT EXISTS urun_gruplari (urun_no INTEGER PRIMARY KEY, grup TEXT)",
};

bool exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

bool execAll(const QSqlDatabase &db, const auto &statements)
{
    return std::all_of(statements.begin(), statements.end(), [&db](const char *sql) {
        return exec(db, QString::fromLatin1(sql));
    });
}

bool tableExists(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    return query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table'"
                                        " AND name = ?"))
           && (query.addBindValue(table), query.exec()) && query.next();
}

// The first opening that keeps rates gives every product the shop's default rate, once: the
// table is made and filled in one transaction, and the count moves so that tills take the
// rates with a new copy.
bool addRatesOnce(const QSqlDatabase &db, int defaultKdv)
{
    if (tableExists(db, QStringLiteral("urun_kdv")))
        return true;
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery fill(db);
    const bool done =
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS urun_kdv (urun_no INTEGER PRIMARY KEY,"
                                " kdv INTEGER NOT NULL CHECK (kdv BETWEEN 0 AND 99),"
                                " set_on TEXT)"))
        && fill.prepare(QStringLiteral("INSERT OR IGNORE INTO urun_kdv (urun_no, kdv)"
                                       " SELECT no, ? FROM urunler"))
        && (fill.addBindValue(defaultKdv), fill.exec())
        && exec(db, QStringLiteral("UPDATE catalogue_version SET version = version + 1"))
        && exec(db, QStringLiteral("COMMIT"));
    if (!done)
        exec(db, QStringLiteral("ROLLBACK"));
    return done;
}

void addKdvTables(const QSqlDatabase &db, int defaultKdv)
{
    if (!addRatesOnce(db, defaultKdv) || !execAll(db, kdvAdditions))
        execAll(db, kdvStandIns);
}

void addGroupTables(const QSqlDatabase &db)
{
    if (!execAll(db, groupAdditions))
        execAll(db, groupStandIns);
}

void addCampaignTables(const QSqlDatabase &db)
{
    if (!execAll(db, campaignTables))
        execAll(db, campaignStandIns);
}

bool hasOurTables(const QSqlDatabase &db)
{
    return holdsOurTables([&db](const QString &table) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QStringList found;
        if (!query.prepare(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)")))
            return found;
        query.bindValue(0, table);
        if (query.exec())
            while (query.next())
                found << query.value(0).toString();
        return found;
    });
}

// SQLite's own codes for a file that is no database, or a damaged one.
constexpr int sqliteNotADatabase = 26;
constexpr int sqliteCorrupt = 11;

enum class Inspection { Ours, NotOurs, Unreadable };

// Looks at an existing file through a read-only SQLite connection: nothing is written to it,
// and SQLite, unlike a plain open and close of the file, keeps the locks that the program's
// other connections hold on it (on POSIX, closing any descriptor of a file drops every lock the
// process holds on that file; another program would then fold and delete the write-ahead log
// under those connections).
Inspection inspect(const QString &file)
{
    const QString name = QStringLiteral("tavo-inspection");
    Inspection found = Inspection::Unreadable;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
        if (db.open()) {
            QSqlQuery schema(db);
            if (schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                schema.finish();
                found = hasOurTables(db) ? Inspection::Ours : Inspection::NotOurs;
            } else {
                const int code = schema.lastError().nativeErrorCode().toInt() & 0xff;
                if (code == sqliteNotADatabase || code == sqliteCorrupt)
                    found = Inspection::NotOurs;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

// Only for a file this attempt created: no other connection of the program has it open, so
// no lock of theirs goes with the removal.
void removeDatabaseFiles(const QString &file)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// Creates the tables in an empty file; another copy of the program may have created them a
// moment ago, so the file is looked at again under the write lock.
OpenOutcome createTables(const QSqlDatabase &db)
{
    if (!exec(db, QStringLiteral("BEGIN IMMEDIATE")))
        return OpenOutcome::Failed;
    int objects = -1;
    {
        QSqlQuery existing(db);
        if (existing.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && existing.next())
            objects = existing.value(0).toInt();
    }
    if (objects != 0) {
        exec(db, QStringLiteral("ROLLBACK"));
        if (objects < 0)
            return OpenOutcome::Failed;
        return hasOurTables(db) ? OpenOutcome::Opened : OpenOutcome::NotDatabase;
    }
    const bool created = execAll(db, tables) && execAll(db, additions)
                         && execAll(db, receiptNumberTables) && exec(db, QStringLiteral("COMMIT"));
    if (!created)
        exec(db, QStringLiteral("ROLLBACK"));
    return created ? OpenOutcome::Created : OpenOutcome::Failed;
}

QString textColumn(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// The column's bytes, valid until the next step.
QUtf8StringView utf8Column(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QUtf8StringView(text, sqlite3_column_bytes(statement, column));
}

}  // namespace

sqlite3 *nativeHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

OpenOutcome SqliteEngine::open(QSqlDatabase &db, const QString &name)
{
    const QFileInfo info(m_file);
    // The log and its index live beside the file: in a folder that cannot be written (a disk
    // mounted read-only) no sale could be stored, and the file is not opened at all.
    const QFileInfo folder(info.absolutePath());
    m_folderReadOnly = folder.isDir() && !folder.isWritable();
    if (m_folderReadOnly)
        return OpenOutcome::Failed;
    // From the first look at the file until this connection holds SQLite's lock on it, no
    // backup is put in its place; while one is, the file is neither created nor opened.
    OpeningGate gate(m_file);
    if (gate.pass() == FileLock::Outcome::InUse)
        return OpenOutcome::BeingRestored;
    const bool existed = info.exists();
    // An empty file holds nothing to lose; it is treated like a missing one.
    const bool fresh = !existed || (info.isFile() && info.size() == 0);
    if (!fresh) {
        // A folder, a device or a pipe in the file's place is no database of ours; it is not
        // even opened (a pipe would block the read).
        if (!info.isFile())
            return OpenOutcome::NotDatabase;
        const Inspection inspection = inspect(m_file);
        if (inspection == Inspection::Unreadable)
            return OpenOutcome::Failed;
        if (inspection == Inspection::NotOurs)
            return OpenOutcome::NotDatabase;
    }

    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    // Closes the connection again; a file this attempt created goes with it.
    const auto giveUp = [this, &db, &name, existed](OpenOutcome outcome) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        if (!existed && outcome == OpenOutcome::Failed)
            removeDatabaseFiles(m_file);
        return outcome;
    };
    if (!db.open())
        return giveUp(OpenOutcome::Failed);
    // WAL lets readers go on while a sale is written; FULL makes a committed sale survive a
    // power cut. A file another program holds locked may stay in its old journal mode.
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(db, QStringLiteral("PRAGMA synchronous=FULL"));
    if (!fresh) {
        // A read-only file keeps working without them, for reading.
        execAll(db, additions);
        execAll(db, receiptNumberTables);
        addKdvTables(db, m_defaultKdv);
        addGroupTables(db);
        addCampaignTables(db);
        return OpenOutcome::Opened;
    }
    const OpenOutcome outcome = createTables(db);
    if (outcome == OpenOutcome::Opened || outcome == OpenOutcome::Created) {
        addKdvTables(db, m_defaultKdv);
        addGroupTables(db);
        addCampaignTables(db);
        return outcome;
    }
    return giveUp(outcome);
}

QString SqliteEngine::problemMessage(OpenOutcome outcome) const
{
    const QString file = QDir::toNativeSeparators(m_file);
    switch (outcome) {
    case OpenOutcome::Opened:
    case OpenOutcome::Created:
        return {};
    case OpenOutcome::NotDatabase:
        return QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n"
                              "Dosya bu programın veritabanı değil ya da bozulmuş. Dosyaya "
                              "dokunulmadı; yedeğinizi geri yükleyin ya da dosyayı başka bir "
                              "yere taşıyıp programı yeniden başlatın.")
            .arg(file);
    case OpenOutcome::BeingRestored:
        return QStringLiteral("Veritabanı şu anda yedekten geri yükleniyor:\n%1\n"
                              "Dosya açılmadı. Geri yükleme bitince programı yeniden başlatın.")
            .arg(file);
    case OpenOutcome::Failed:
        break;
    }
    if (m_folderReadOnly)
        return QStringLiteral("Veritabanının klasörüne yazılamıyor:\n%1\n"
                              "Satışlar bu klasördeki veritabanına kaydedilir; klasör salt okunur "
                              "(disk yazmaya kapalı ya da bu kullanıcının izni yok). Dosyaya "
                              "dokunulmadı; klasörü yazılabilir yapıp programı yeniden başlatın.")
            .arg(QDir::toNativeSeparators(QFileInfo(m_file).absolutePath()));
    return QStringLiteral("Veritabanı dosyası açılamadı:\n%1\n"
                          "Dosya açılamadı ya da oluşturulamadı. Klasörün var olduğunu ve bu "
                          "kullanıcının oraya yazabildiğini denetleyin.")
        .arg(file);
}

QString SqliteEngine::readFailure() const
{
    return QStringLiteral("Veritabanı dosyası okunamadı (kilitli ya da bozuk olabilir):\n%1")
        .arg(QDir::toNativeSeparators(m_file));
}

// A deferred BEGIN that reads and then writes fails at once when another connection wrote in
// between, whatever the busy timeout; IMMEDIATE takes the write lock first and waits for it.
QString SqliteEngine::beginWrite() const
{
    return QStringLiteral("BEGIN IMMEDIATE");
}

QString SqliteEngine::kurusOf() const
{
    // round(x, 2) reads the figure as its decimal text does; the outer round makes the
    // hundredfold a whole number again.
    return QStringLiteral("round(round(%1, 2) * 100)");
}

QString SqliteEngine::storedPassword() const
{
    return QStringLiteral("sifre");
}

QString SqliteEngine::barcodeMatches() const
{
    return QStringLiteral("barkod = ? COLLATE NOCASE");
}

// Moves whenever another connection commits; this connection's own writes are counted by the
// caller.
QString SqliteEngine::changeStampQuery() const
{
    return QStringLiteral("PRAGMA data_version");
}

// The busy timeout has already waited for the other writer.
bool SqliteEngine::worthRetrying(const QSqlError &) const
{
    return false;
}

bool SqliteEngine::connectionLost(const QSqlDatabase &, const QSqlError &) const
{
    return false;
}

std::optional<DbResult<std::vector<RatedProduct>>> SqliteEngine::productsNatively(
    const QSqlDatabase &db, const QString &sql, int defaultKdv) const
{
    DbResult<std::vector<RatedProduct>> result;
    sqlite3 *handle = nativeHandle(db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *query = nullptr;
    const auto finalize = qScopeGuard([&query] { sqlite3_finalize(query); });
    if (!handle
        || sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &query, nullptr)
               != SQLITE_OK)
        return result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW) {
        const bool rated = sqlite3_column_type(query, 6) != SQLITE_NULL;
        result.value.push_back(
            {{sqlite3_column_int64(query, 0), textColumn(query, 1), textColumn(query, 2),
              sqlite3_column_double(query, 3), sqlite3_column_double(query, 4),
              sqlite3_column_double(query, 5), rated ? sqlite3_column_int(query, 6) : defaultKdv,
              textColumn(query, 8)},
             KdvRates::dayFromStored(textColumn(query, 7))});
    }
    result.ok = step == SQLITE_DONE;
    return result;
}

namespace {

// A statement of `sql` on the connection's own handle with the two bounds of a range bound as
// UTF-8 (QtSql binds UTF-16, which SQLite converts again at every comparison of the range
// scan); finalized when it goes out of scope. Empty when it cannot be prepared.
class RangeStatement {
public:
    RangeStatement(const QSqlDatabase &db, const QString &sql, const QString &from,
                   const QString &to)
        : m_from(from.toUtf8()), m_to(to.toUtf8())
    {
        sqlite3 *handle = nativeHandle(db);
        const QByteArray text = sql.toUtf8();
        if (!handle
            || sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement,
                                  nullptr)
                   != SQLITE_OK
            || sqlite3_bind_text(m_statement, 1, m_from.constData(), int(m_from.size()),
                                 SQLITE_STATIC)
                   != SQLITE_OK
            || sqlite3_bind_text(m_statement, 2, m_to.constData(), int(m_to.size()),
                                 SQLITE_STATIC)
                   != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    RangeStatement(const RangeStatement &) = delete;
    RangeStatement &operator=(const RangeStatement &) = delete;
    ~RangeStatement() { sqlite3_finalize(m_statement); }
    sqlite3_stmt *get() const { return m_statement; }

private:
    QByteArray m_from, m_to;
    sqlite3_stmt *m_statement = nullptr;
};

}  // namespace

std::optional<bool> SqliteEngine::saleLinesNatively(
    const QSqlDatabase &db, const QString &sql, const QString &from, const QString &to,
    const std::function<void(SaleLine &&)> &take) const
{
    const RangeStatement statement(db, sql, from, to);
    sqlite3_stmt *query = statement.get();
    if (!query)
        return false;
    StoredMoments moments;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW)
        take({sqlite3_column_int64(query, 0), moments(utf8Column(query, 1)), textColumn(query, 2),
              textColumn(query, 3), sqlite3_column_double(query, 4),
              sqlite3_column_double(query, 5), sqlite3_column_double(query, 6),
              sqlite3_column_double(query, 7), sqlite3_column_double(query, 8),
              sqlite3_column_double(query, 9),
              sqlite3_column_type(query, 10) == SQLITE_NULL
                  ? std::nullopt
                  : std::optional<int>(sqlite3_column_int(query, 10))});
    return step == SQLITE_DONE;
}

std::optional<DbResult<SaleSummary>> SqliteEngine::saleSummaryNatively(
    const QSqlDatabase &db, const QString &sql, const QString &from, const QString &to) const
{
    DbResult<SaleSummary> result;
    const RangeStatement statement(db, sql, from, to);
    sqlite3_stmt *query = statement.get();
    if (!query || sqlite3_step(query) != SQLITE_ROW)
        return result;
    result.value.count = sqlite3_column_int64(query, 0);
    result.value.first = DateTimes::fromStored(textColumn(query, 1));
    result.value.last = DateTimes::fromStored(textColumn(query, 2));
    result.value.toplam = kurusSumAsNumber(sqlite3_column_double(query, 3));
    result.ok = sqlite3_step(query) == SQLITE_DONE;
    return result;
}

bool SqliteEngine::transactionOpen(const QSqlDatabase &db) const
{
    sqlite3 *handle = nativeHandle(db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

// AUTOINCREMENT keeps its high-water mark in sqlite_sequence (no row: nothing handed out yet).
DbResult<qint64> SqliteEngine::highestKeyIssued(QSqlDatabase &db, const QString &table) const
{
    DbResult<qint64> result;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?")))
        return result;
    query.addBindValue(table);
    if (!query.exec())
        return result;
    result.value = query.next() ? query.value(0).toLongLong() : 0;
    result.ok = true;
    return result;
}

bool SqliteEngine::setHighestKeyIssued(QSqlDatabase &db, const QString &table, qint64 key) const
{
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?")))
        return false;
    update.addBindValue(key);
    update.addBindValue(table);
    if (!update.exec())
        return false;
    if (update.numRowsAffected() > 0 || key == 0)
        return true;
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)")))
        return false;
    insert.addBindValue(table);
    insert.addBindValue(key);
    return insert.exec();
}
