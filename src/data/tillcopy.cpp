/*
 * Lets a till go on selling without its server, from a local SQLite file that holds the server's
 * products, rates, campaigns and users and queues what the till does meanwhile. takeCatalogue()
 * and takeUsers() bring the copy up to the server's state; keepSale() and keepReturn() add to the
 * queues under a growing seq. The sender walks a queue by passing the last seq it saw to
 * nextWaiting() or nextWaitingReturn(), and removes an entry with sent() or returnSent() once it
 * is delivered. Ends of parked sales are instead listed by parkedEndsToSend() and ticked off by
 * parkedEndSent(). All of it shares m_file's one connection, so a method that opens a transaction
 * must not be called while another is open.
 */
#include "data/tillcopy.h"

#include "common/datetimes.h"
#include "data/passwords.h"
#include "data/queryreading.h"
#include "data/sqliteengine.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <sqlite3.h>
#include <unordered_map>

namespace {

// Beside the program's own tables (the copy of urunler is the file's urunler): which catalogue
// the copy holds, and the sales waiting for the server with their lines. A cash sale has no
// card figure (NULL), as a cash sale on the server has no payment row. The returns waiting
// are all without a receipt and refunded in cash: the lines' refunds, in whole kuruş.
const std::array<const char *, 10> copyTables = {
    "CREATE TABLE IF NOT EXISTS copy_state (catalogue_version INTEGER)",
    "CREATE TABLE IF NOT EXISTS waiting_sales (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " sale_id TEXT NOT NULL UNIQUE, cash_kurus INTEGER, card_kurus INTEGER)",
    "CREATE TABLE IF NOT EXISTS waiting_lines (seq INTEGER NOT NULL, tarih TEXT, barkod TEXT,"
    " urun TEXT, adet REAL, fiyat REAL, alis REAL, kar REAL, toplam REAL, satis REAL,"
    " kdv INTEGER)",
    "CREATE INDEX IF NOT EXISTS waiting_lines_seq ON waiting_lines (seq)",
    // The server's cost and salt of each password a login here confirmed.
    "CREATE TABLE IF NOT EXISTS confirmed_logins (id INTEGER PRIMARY KEY, server_settings TEXT)",
    // The number the server gave this till and how many receipts it has numbered: counted
    // here, so that a till selling offline numbers its receipts as it does online.
    "CREATE TABLE IF NOT EXISTS copy_till (till_no INTEGER PRIMARY KEY,"
    " last_number INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS waiting_returns (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " return_id TEXT NOT NULL UNIQUE, returned_at TEXT, till_no INTEGER, number INTEGER,"
    " reason TEXT, returned_by TEXT)",
    "CREATE TABLE IF NOT EXISTS waiting_return_lines (seq INTEGER NOT NULL, barkod TEXT,"
    " urun TEXT, thousandths INTEGER, kurus INTEGER, kdv INTEGER)",
    "CREATE INDEX IF NOT EXISTS waiting_return_lines_seq ON waiting_return_lines (seq)",
    // The parked sales taken back or cleared here whose end the server has been told.
    "CREATE TABLE IF NOT EXISTS parked_ends_sent (park_id TEXT PRIMARY KEY)",
};

// The till name a parked sale of the copy is marked taken by once the server holds it open.
const QString sentToServer = QStringLiteral("server");

// The copy counts no changes of its own (the server's count says which catalogue it holds), and
// the triggers would cost a write for every row of each new copy. A file that is busy just now
// keeps them for a while: only slower.
const std::array<const char *, 14> countingTriggers = {
    "DROP TRIGGER IF EXISTS catalogue_added",
    "DROP TRIGGER IF EXISTS catalogue_deleted",
    "DROP TRIGGER IF EXISTS catalogue_changed",
    "DROP TRIGGER IF EXISTS catalogue_rate_added",
    "DROP TRIGGER IF EXISTS catalogue_rate_changed",
    "DROP TRIGGER IF EXISTS catalogue_rate_deleted",
    "DROP TRIGGER IF EXISTS catalogue_plan_added",
    "DROP TRIGGER IF EXISTS catalogue_plan_deleted",
    "DROP TRIGGER IF EXISTS catalogue_group_added",
    "DROP TRIGGER IF EXISTS catalogue_group_changed",
    "DROP TRIGGER IF EXISTS catalogue_group_deleted",
    "DROP TRIGGER IF EXISTS catalogue_campaign_added",
    "DROP TRIGGER IF EXISTS catalogue_campaign_deleted",
    "DROP TRIGGER IF EXISTS catalogue_campaign_items_deleted",
};

// A statement prepared on the copy's connection with its values bound; run by exec().
QSqlQuery bound(QSqlDatabase &db, const QString &sql, std::initializer_list<QVariant> values)
{
    // A statement that cannot be prepared is returned as it is and fails at exec(), so callers
    // check only exec(). An empty value list leaves the placeholders free to be bound later, as
    // sent() does for each seq.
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
    // True only when COMMIT itself succeeded, so callers can return this result as their own.
    QSqlQuery end(db);
    if (done && end.exec(QStringLiteral("COMMIT")))
        return true;
    // Also reached when COMMIT failed: SQLite can leave the transaction open then (a busy file),
    // and the next BEGIN on this connection would fail.
    end.exec(QStringLiteral("ROLLBACK"));
    return false;
}

}  // namespace

// A file whose tables cannot be brought up to date is let go by putting an empty Database in its
// place, so isOpen() answers for both the file and its tables.
TillCopy::TillCopy(const QString &name, const QString &file) : m_file(name, file)
{
    if (m_file.isOpen() && !prepareTables())
        m_file = Database();
    // Read after prepareTables(), which may have emptied copy_state to force a new catalogue.
    if (m_file.isOpen())
        m_catalogueVersion = readCatalogueVersion();
}

// Makes the file ready step by step and stops at the first step that fails. The tables come first
// because the add... methods alter them; each of those looks for its column and does nothing when
// it is there, so this can run at every opening.
bool TillCopy::prepareTables()
{
    for (const char *sql : countingTriggers)
        QSqlQuery(m_file.sql()).exec(QString::fromLatin1(sql));
    return std::all_of(copyTables.begin(), copyTables.end(),
                       [this](const char *sql) {
                           QSqlQuery query(m_file.sql());
                           return query.exec(QString::fromLatin1(sql));
                       })
           && addRateOfWaitingLines() && addNumberOfWaitingSales() && addSavingOfWaitingLines();
}

// CREATE TABLE above has no number columns, so a new file gets them here just as an older one
// does. Sales already waiting hold NULL in both, which nextWaiting() reads as a sale without a
// number.
bool TillCopy::addNumberOfWaitingSales()
{
    QSqlQuery columns(m_file.sql());
    if (!columns.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('waiting_sales')"
                                     " WHERE name = 'till_no'")))
        return false;
    if (columns.next())
        return true;
    columns.finish();
    QSqlQuery add(m_file.sql());
    return add.exec(QStringLiteral("ALTER TABLE waiting_sales ADD COLUMN till_no INTEGER"))
           && add.exec(QStringLiteral("ALTER TABLE waiting_sales ADD COLUMN number INTEGER"));
}

// Empty both when no number has been taken yet and when the copy could not be read.
std::optional<int> TillCopy::tillNumber()
{
    QSqlQuery query = bound(m_file.sql(), QStringLiteral("SELECT till_no FROM copy_till"), {});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

bool TillCopy::takeTillNumber(int till)
{
    // One number a till: of two claims made at once (two programs on one copy), the first stays.
    QSqlQuery take = bound(m_file.sql(),
                           QStringLiteral("INSERT INTO copy_till (till_no) SELECT ?"
                                          " WHERE NOT EXISTS (SELECT 1 FROM copy_till)"),
                           {till});
    // True also when a number was already there and nothing was inserted: with 3 in the table, a
    // call with 5 succeeds and 3 stays. The number that holds must be read back with tillNumber().
    return take.exec();
}

// Counting and reading are one statement, so two programs on one copy cannot get the same number.
// A row of till 3 with last_number 41 becomes 42 and gives {3, 42}; the first receipt is number 1.
// Without a till number there is no row to count in and the result is empty. A number handed out
// is used up, whether or not a sale is then kept under it.
std::optional<SaleNumber> TillCopy::nextSaleNumber()
{
    QSqlQuery count = bound(m_file.sql(),
                            QStringLiteral("UPDATE copy_till SET last_number = last_number + 1"
                                           " RETURNING till_no, last_number"),
                            {});
    if (!count.exec() || !count.next())
        return std::nullopt;
    const SaleNumber next{count.value(0).toInt(), count.value(1).toLongLong()};
    // The UPDATE has given its row but has not run to its end, and its write stays open until the
    // statement is reset.
    count.finish();
    return next;
}

bool TillCopy::addRateOfWaitingLines()
{
    QSqlQuery columns(m_file.sql());
    if (!columns.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('waiting_lines')"
                                     " WHERE name = 'kdv'")))
        return false;
    if (columns.next())
        return true;
    columns.finish();
    // A copy from before rates were kept: its products got the default rate when it was opened,
    // so the next refresh must take the catalogue with its rates whatever its version says.
    QSqlQuery add(m_file.sql());
    // With copy_state empty, readCatalogueVersion() finds no version, which is how the copy says
    // it needs the whole catalogue again.
    return add.exec(QStringLiteral("ALTER TABLE waiting_lines ADD COLUMN kdv INTEGER"))
           && add.exec(QStringLiteral("DELETE FROM copy_state"));
}

// Both columns stay NULL for lines already waiting; nextWaiting() takes a NULL campaign_no to mean
// that nothing was taken off the line.
bool TillCopy::addSavingOfWaitingLines()
{
    QSqlQuery columns(m_file.sql());
    if (!columns.exec(QStringLiteral("SELECT 1 FROM pragma_table_info('waiting_lines')"
                                     " WHERE name = 'campaign_no'")))
        return false;
    if (columns.next())
        return true;
    columns.finish();
    // What a campaign took off a line waits with it, for the server's sale_savings.
    QSqlQuery add(m_file.sql());
    return add.exec(QStringLiteral("ALTER TABLE waiting_lines ADD COLUMN campaign_no INTEGER"))
           && add.exec(QStringLiteral("ALTER TABLE waiting_lines ADD COLUMN saving_kurus INTEGER"));
}

bool TillCopy::isOpen() const
{
    return m_file.isOpen();
}

// Empty when no catalogue has been taken yet, when addRateOfWaitingLines() has cleared the
// version, or when the read failed.
std::optional<qint64> TillCopy::readCatalogueVersion()
{
    QSqlQuery query = bound(m_file.sql(), QStringLiteral("SELECT catalogue_version FROM copy_state"), {});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

// Compares the copy with the server's list by product number, then writes the difference and the
// version in one transaction. If the copy holds 1, 2 and 3 and the server sends 2, 3 and 4 with a
// new price for 3, then 3 and 4 are written and 1 is deleted. On failure the copy keeps its former
// rows and version.
bool TillCopy::takeCatalogue(const std::vector<Product> &products, qint64 version,
                             const std::vector<ProductRate> &rates,
                             const std::vector<KdvPlan> &plans,
                             const std::vector<Campaign> &campaigns)
{
    // Only what changed is written: a new copy after one price change writes one row, not the
    // whole catalogue (reading the copy costs less than rewriting it). The stock in the copy
    // is as the copy found it; nothing reads it while the server is away.
    const auto held = m_file.productList();
    // Going on with an empty list would rewrite every product and find none to delete.
    if (!held.ok)
        return false;
    // Starts with all rows of the copy and loses each one the server still has. The pointers lead
    // into held.value, which must stay untouched until the last loop over this map.
    std::unordered_map<qint64, const Product *> unchanged;
    for (const Product &product : held.value)
        unchanged.emplace(product.no, &product);
    std::vector<const Product *> written;
    for (const Product &product : products) {
        const auto found = unchanged.find(product.no);
        if (found == unchanged.end()) {
            written.push_back(&product);
            continue;
        }
        const Product &copied = *found->second;
        // Stock is left out on purpose, so a row whose stock alone differs is not written. The
        // rate is not compared here either: writeRates() does that for its own table.
        if (copied.barkod != product.barkod || copied.urun != product.urun
            || copied.alis != product.alis || copied.satis != product.satis
            || copied.grup != product.grup)
            written.push_back(&product);
        unchanged.erase(found);
    }
    // What is left of the copy's rows is gone from the server.
    std::vector<qint64> gone;
    for (const auto &[no, product] : unchanged)
        gone.push_back(no);

    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    // Every product first gets its own rate with no day, then the rates that were sent replace it.
    // A product with kdv 20 and a sent rate of 10 ends with 10 and its day; one without a sent
    // rate keeps 20 and no day.
    std::unordered_map<qint64, ProductRate> rateOf;
    for (const Product &product : products)
        rateOf[product.no] = {product.no, product.kdv, QDate()};
    for (const ProductRate &rate : rates)
        rateOf[rate.productNo] = rate;
    std::vector<ProductRate> allRates;
    for (const auto &[no, rate] : rateOf)
        allRates.push_back(rate);
    // The version goes in with the rows it describes, so a copy cut off halfway cannot claim a
    // catalogue it does not hold. writeProducts() and writeRates() open no transaction of their
    // own and rely on this one.
    const bool done = writeProducts(written, gone) && writeRates(allRates, plans)
                      && m_file.keepCampaigns(campaigns)
                      && bound(db, QStringLiteral("DELETE FROM copy_state"), {}).exec()
                      && bound(db,
                               QStringLiteral("INSERT INTO copy_state (catalogue_version)"
                                              " VALUES (?)"),
                               {version})
                             .exec();
    if (!finish(db, done))
        return false;
    // Changed only after the commit, so that memory and file name the same version.
    m_catalogueVersion = version;
    return true;
}

// Through SQLite's own interface: binding six QVariants a row made a first copy of 100,000
// products take several times longer than reading them from the server.
bool TillCopy::writeProducts(const std::vector<const Product *> &written,
                             const std::vector<qint64> &gone)
{
    // This is the same connection QtSql uses, so these writes belong to the transaction
    // takeCatalogue() opened and are undone with it.
    sqlite3 *handle = nativeHandle(m_file.sql());
    sqlite3_stmt *write = nullptr;
    sqlite3_stmt *remove = nullptr;
    sqlite3_stmt *writeGroup = nullptr;
    sqlite3_stmt *removeGroup = nullptr;
    // The pointers are captured by reference, so the guard sees whatever was prepared by the time
    // of any return. Finalizing a nullptr does nothing, which covers a prepare that failed
    // partway.
    const auto finalize = qScopeGuard([&] {
        for (sqlite3_stmt *statement : {write, remove, writeGroup, removeGroup})
            sqlite3_finalize(statement);
    });
    if (!handle
        || sqlite3_prepare_v2(handle,
                              "INSERT OR REPLACE INTO urunler (no, barkod, urun, alis, satis, stok)"
                              " VALUES (?, ?, ?, ?, ?, ?)",
                              -1, &write, nullptr)
               != SQLITE_OK
        || sqlite3_prepare_v2(handle, "DELETE FROM urunler WHERE no = ?", -1, &remove, nullptr)
               != SQLITE_OK
        || sqlite3_prepare_v2(handle,
                              "INSERT OR REPLACE INTO urun_gruplari (urun_no, grup) VALUES (?, ?)",
                              -1, &writeGroup, nullptr)
               != SQLITE_OK
        || sqlite3_prepare_v2(handle, "DELETE FROM urun_gruplari WHERE urun_no = ?", -1,
                              &removeGroup, nullptr)
               != SQLITE_OK)
        return false;
    for (const Product *product : written) {
        // SQLITE_STATIC makes SQLite use these bytes where they lie, so both arrays must live
        // until the step is done. The lengths bound below are in bytes, not characters: "ş" counts
        // as two.
        const QByteArray barkod = product->barkod.toUtf8();
        const QByteArray urun = product->urun.toUtf8();
        sqlite3_bind_int64(write, 1, product->no);
        sqlite3_bind_text(write, 2, barkod.constData(), int(barkod.size()), SQLITE_STATIC);
        sqlite3_bind_text(write, 3, urun.constData(), int(urun.size()), SQLITE_STATIC);
        sqlite3_bind_double(write, 4, product->alis);
        sqlite3_bind_double(write, 5, product->satis);
        sqlite3_bind_double(write, 6, product->stok);
        if (sqlite3_step(write) != SQLITE_DONE)
            return false;
        // A statement that has been stepped takes no new values until it is reset; without this
        // the next product's binds would be refused.
        sqlite3_reset(write);
        const QByteArray grup = product->grup.toUtf8();
        // No group is stored as no row, not as an empty text. A product that lost its group has
        // its row deleted, and deleting a row that was not there also counts as done.
        sqlite3_stmt *group = grup.isEmpty() ? removeGroup : writeGroup;
        sqlite3_bind_int64(group, 1, product->no);
        if (!grup.isEmpty())
            sqlite3_bind_text(group, 2, grup.constData(), int(grup.size()), SQLITE_STATIC);
        if (sqlite3_step(group) != SQLITE_DONE)
            return false;
        sqlite3_reset(group);
    }
    for (const qint64 no : gone) {
        sqlite3_bind_int64(remove, 1, no);
        if (sqlite3_step(remove) != SQLITE_DONE)
            return false;
        sqlite3_reset(remove);
    }
    return true;
}

// Writes only the rates that differ from the copy's, but replaces the plans as a whole. It must
// run inside the caller's transaction: between the DELETE and the last INSERT the table holds only
// some of the plans.
bool TillCopy::writeRates(const std::vector<ProductRate> &rates, const std::vector<KdvPlan> &plans)
{
    const DbResult<std::vector<ProductRate>> held = m_file.productRates();
    if (!held.ok)
        return false;
    std::unordered_map<qint64, ProductRate> copied;
    for (const ProductRate &rate : held.value)
        copied.emplace(rate.productNo, rate);
    QSqlDatabase &db = m_file.sql();
    QSqlQuery write(db);
    if (!write.prepare(QStringLiteral("INSERT OR REPLACE INTO urun_kdv (urun_no, kdv, set_on)"
                                      " VALUES (?, ?, ?)")))
        return false;
    for (const ProductRate &rate : rates) {
        const auto found = copied.find(rate.productNo);
        // After a change to one product's rate this leaves one row to write, although the caller
        // passes a rate for every product.
        if (found != copied.end() && found->second == rate)
            continue;
        write.bindValue(0, rate.productNo);
        write.bindValue(1, rate.kdv);
        // No day: set before every plan, as NULL says in the server's table.
        write.bindValue(2, rate.setOn.isValid() ? QVariant(KdvRates::storedDay(rate.setOn))
                                                : QVariant(QMetaType::fromType<QString>()));
        if (!write.exec())
            return false;
    }
    QSqlQuery plan(db);
    if (!plan.exec(QStringLiteral("DELETE FROM kdv_plans"))
        || !plan.prepare(QStringLiteral("INSERT INTO kdv_plans (no, from_day, from_rate, to_rate)"
                                        " VALUES (?, ?, ?, ?)")))
        return false;
    // An empty list gives true and leaves the table empty, so plans the server no longer has
    // disappear here too.
    return std::all_of(plans.begin(), plans.end(), [&plan](const KdvPlan &kept) {
        plan.bindValue(0, kept.no);
        plan.bindValue(1, KdvRates::storedDay(kept.from));
        plan.bindValue(2, kept.fromRate);
        plan.bindValue(3, kept.toRate);
        return plan.exec();
    });
}

DbResult<std::optional<Product>> TillCopy::productByBarcode(const QString &barkod)
{
    return m_file.productByBarcode(barkod);
}

DbResult<std::vector<Campaign>> TillCopy::campaigns()
{
    return m_file.campaigns();
}

// Keeps the sale with all its lines or not at all. The result is also true for a sale id that is
// already waiting, so a caller may repeat the call after an unclear outcome without queuing the
// sale twice.
bool TillCopy::keepSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                        const SalePayment &payment)
{
    // Decides how the sale is read back: nextWaiting() takes a NULL card figure as paid in cash.
    // Any other kind must therefore store its card figure, even when it is zero.
    const bool paidInCash = payment.kind() == PaymentKind::Cash;
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const QVariant none(QMetaType::fromType<qint64>());
    QSqlQuery kept = bound(
        db, QStringLiteral("INSERT INTO waiting_sales (sale_id, cash_kurus, card_kurus, till_no,"
                           " number) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
        {sale.id, paidInCash ? none : QVariant(qint64(payment.cash.kurus())),
         paidInCash ? none : QVariant(qint64(payment.card.kurus())),
         sale.number ? QVariant(sale.number->till) : none,
         sale.number ? QVariant(sale.number->number) : none});
    bool done = kept.exec();
    // A sale kept before (its KAYDET tried again) stays as it was kept.
    if (done && kept.numRowsAffected() == 0)
        return finish(db, true);
    // Valid only because the check above ruled out a skipped insert: SQLite would then still
    // report the row id of an earlier insert, and the lines would join another sale.
    const QVariant seq = kept.lastInsertId();
    QSqlQuery line(db);
    done = done
           && line.prepare(QStringLiteral("INSERT INTO waiting_lines (seq, tarih, barkod, urun,"
                                          " adet, fiyat, alis, kar, toplam, satis, kdv,"
                                          " campaign_no, saving_kurus)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (auto at = lines.begin(); done && at != lines.end(); ++at) {
        const QVariant rate = at->kdv ? QVariant(*at->kdv) : QVariant(QMetaType::fromType<int>());
        const QVariant campaign = at->saving ? QVariant(at->saving->campaignNo) : none;
        const QVariant saving = at->saving ? QVariant(qint64(at->saving->amount.kurus())) : none;
        // Bound by position, so the order must match the column list of the INSERT above.
        const QVariantList values{seq,        DateTimes::stored(at->tarih),
                                  at->barkod, at->urun,
                                  at->adet,   at->fiyat,
                                  at->alis,   at->kar,
                                  at->toplam, at->satis,
                                  rate,       campaign,
                                  saving};
        for (int index = 0; index < values.size(); ++index)
            line.bindValue(index, values[index]);
        done = line.exec();
    }
    return finish(db, done);
}

// Empty means the count could not be read, which must not be taken for zero sales waiting.
std::optional<int> TillCopy::waitingCount()
{
    QSqlQuery query = bound(m_file.sql(), QStringLiteral("SELECT count(*) FROM waiting_sales"), {});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

// Replaces all users with the server's list, but keeps the copy's own password hash for those
// whose login was confirmed here and whose server settings have not changed since. If a login was
// confirmed under settings S and the server now sends T, that user cannot log in on the copy until
// keepLogin() confirms the password again. An empty list leaves the copy without users.
bool TillCopy::takeUsers(const std::vector<User> &users)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    struct Confirmed {
        QString settings;  // the server's when the login was confirmed
        QString hash;      // the copy's own
    };
    std::unordered_map<qint64, Confirmed> confirmed;
    QSqlQuery kept(db);
    // Read before the tables are emptied, as the hashes exist nowhere else, and inside the
    // transaction, so a login another program confirms on this file cannot slip in between the
    // reading and the deleting.
    bool done = kept.exec(QStringLiteral("SELECT c.id, c.server_settings, k.sifre"
                                         " FROM confirmed_logins c JOIN kullanici k ON k.id = c.id"));
    while (done && kept.next())
        confirmed.emplace(kept.value(0).toLongLong(),
                          Confirmed{kept.value(1).toString(), kept.value(2).toString()});
    // next() returns false on an error as it does after the last row. Without this check a
    // half-read list would drop the remaining users' hashes for good.
    done = done && DatabaseRows::readWithoutError(kept);
    kept.finish();
    QSqlQuery clear(db);
    done = done && clear.exec(QStringLiteral("DELETE FROM kullanici"))
           && clear.exec(QStringLiteral("DELETE FROM confirmed_logins"));
    QSqlQuery insert(db);
    done = done && insert.prepare(QStringLiteral("INSERT INTO kullanici (id, personeladi, sifre,"
                                                 " yetki) VALUES (?, ?, ?, ?)"));
    QSqlQuery still(db);
    done = done && still.prepare(QStringLiteral("INSERT INTO confirmed_logins (id,"
                                                " server_settings) VALUES (?, ?)"));
    for (auto user = users.begin(); done && user != users.end(); ++user) {
        const auto login = confirmed.find(user->id);
        // An empty value from the server is no proof that the password is unchanged, so it does
        // not keep a login even if the stored text is empty too.
        const bool stillHeld = login != confirmed.end() && !user->sifre.isEmpty()
                               && login->second.settings == user->sifre;
        insert.bindValue(0, user->id);
        insert.bindValue(1, user->personeladi);
        // The copy is a file, where a value that is no hash would be a plain password.
        insert.bindValue(2, stillHeld ? login->second.hash : Passwords::neverMatched());
        insert.bindValue(3, user->yetki);
        done = insert.exec();
        // The confirmation is written again only together with its hash. A user given
        // neverMatched() gets no row, so the next takeUsers() does not mistake that value for a
        // confirmed hash.
        if (done && stillHeld) {
            still.bindValue(0, user->id);
            still.bindValue(1, user->sifre);
            done = still.exec();
        }
    }
    return finish(db, done);
}

// Stores a hash of the password made here, with the server's settings beside it for takeUsers() to
// compare. The caller must have had the password confirmed first: nothing here checks it.
bool TillCopy::keepLogin(const User &user, const QString &password)
{
    // Hashed before the transaction begins, so the file is not locked for other programs during
    // the work.
    const QString hashed = Passwords::hash(password);
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    // BEGIN stands last, so that a refusal for a missing hash or missing settings leaves no
    // transaction open.
    if (hashed.isEmpty() || user.sifre.isEmpty() || !begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery keep = bound(db,
                           QStringLiteral("INSERT OR REPLACE INTO kullanici (id, personeladi,"
                                          " sifre, yetki) VALUES (?, ?, ?, ?)"),
                           {user.id, user.personeladi, hashed, user.yetki});
    QSqlQuery settings = bound(db,
                               QStringLiteral("INSERT OR REPLACE INTO confirmed_logins (id,"
                                              " server_settings) VALUES (?, ?)"),
                               {user.id, user.sifre});
    // Both rows or neither: takeUsers() joins the two tables and would lose a login that has only
    // one of them.
    return finish(db, keep.exec() && settings.exec());
}

// Gives the first sale after `seq` and removes nothing. With 4 and 7 waiting, 0 gives 4, 4 gives 7
// and 7 gives nothing, so a sale that could not be sent does not block those behind it. An empty
// result can also mean a failed read; waitingCount() tells whether sales are left.
std::optional<WaitingSale> TillCopy::nextWaiting(qint64 seq)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery sale = bound(db, QStringLiteral("SELECT seq, sale_id, cash_kurus, card_kurus,"
                                              " till_no, number FROM waiting_sales WHERE seq > ?"
                                              " ORDER BY seq LIMIT 1"),
                           {seq});
    if (!sale.exec() || !sale.next())
        return std::nullopt;
    WaitingSale waiting;
    waiting.seq = sale.value(0).toLongLong();
    waiting.saleId = sale.value(1).toString();
    if (!sale.value(4).isNull())
        waiting.number = SaleNumber{sale.value(4).toInt(), sale.value(5).toLongLong()};
    // A cash sale is kept without figures (see copyTables): it paid the lines' total.
    const bool paidInCash = sale.value(3).isNull();
    if (!paidInCash)
        waiting.payment = SalePayment{Money::fromKurus(Kurus(sale.value(2).toLongLong())),
                                      Money::fromKurus(Kurus(sale.value(3).toLongLong())),
                                      Money(), 0};
    QSqlQuery lines = bound(db,
                            QStringLiteral("SELECT tarih, barkod, urun, adet, fiyat, alis, kar,"
                                           " toplam, satis, kdv, campaign_no, saving_kurus"
                                           " FROM waiting_lines WHERE seq = ? ORDER BY rowid"),
                            {waiting.seq});
    if (!lines.exec())
        return std::nullopt;
    while (lines.next()) {
        // Filled by position: the columns of the SELECT stand in the order of SaleLine's members,
        // so neither can be reordered alone.
        waiting.lines.push_back({0, DateTimes::fromStored(lines.value(0).toString()),
                                 lines.value(1).toString(), lines.value(2).toString(),
                                 lines.value(3).toDouble(), lines.value(4).toDouble(),
                                 lines.value(5).toDouble(), lines.value(6).toDouble(),
                                 lines.value(7).toDouble(), lines.value(8).toDouble(),
                                 lines.value(9).isNull()
                                     ? std::nullopt
                                     : std::optional<int>(lines.value(9).toInt())});
        if (!lines.value(10).isNull())
            waiting.lines.back().saving =
                SaleSaving{lines.value(10).toLongLong(), QString(),
                           Money::fromKurus(Kurus(lines.value(11).toLongLong()))};
    }
    // A sale read only in part must not be handed on: it would reach the server with lines missing
    // and then be deleted here.
    if (!DatabaseRows::readWithoutError(lines))
        return std::nullopt;
    // Must wait until every line is read, since the payment is their total.
    if (paidInCash)
        waiting.payment = SalePayment::inCash(totalOf(waiting.lines));
    return waiting;
}

// Removes the delivered sales in one transaction. If it fails, all of them stay and nextWaiting()
// offers them again. A seq that is no longer there counts as removed.
bool TillCopy::sent(const std::vector<qint64> &seqs)
{
    // Saves locking the file for nothing.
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

// Keeps a return with its lines, all or nothing, in the way of keepSale(): one whose id is already
// waiting is left as it is and reported as kept.
bool TillCopy::keepReturn(const Return &itemReturn)
{
    // The waiting tables have no place for a receipt's sale id or a card figure, so such a return
    // would come back from nextWaitingReturn() as something else. It is refused before a
    // transaction is opened.
    if (!itemReturn.holdsTogether() || itemReturn.saleId
        || itemReturn.refund.kind() != PaymentKind::Cash)
        return false;
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const std::optional<SaleNumber> &number = itemReturn.number;
    QSqlQuery kept = bound(
        db, QStringLiteral("INSERT INTO waiting_returns (return_id, returned_at, till_no, number,"
                           " reason, returned_by) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
        {itemReturn.id, DateTimes::stored(itemReturn.moment),
         number ? QVariant(number->till) : QVariant(QMetaType::fromType<int>()),
         number ? QVariant(number->number) : QVariant(QMetaType::fromType<qint64>()),
         itemReturn.reason, itemReturn.returnedBy});
    bool done = kept.exec();
    if (done && kept.numRowsAffected() == 0)
        return finish(db, true);
    // As in keepSale(), only meaningful after the check for a skipped insert.
    const QVariant seq = kept.lastInsertId();
    QSqlQuery line(db);
    done = done && line.prepare(QStringLiteral("INSERT INTO waiting_return_lines (seq, barkod,"
                                               " urun, thousandths, kurus, kdv)"
                                               " VALUES (?, ?, ?, ?, ?, ?)"));
    for (auto at = itemReturn.lines.begin(); done && at != itemReturn.lines.end(); ++at) {
        // Quantities and refunds are stored as whole numbers, so they come back exactly: a
        // quantity of 1.5 is kept as 1500 and a refund of 12.50 as 1250.
        const QVariantList values{seq,
                                  at->barkod,
                                  at->urun,
                                  qint64(at->quantity.thousandths()),
                                  qint64(at->refund.kurus()),
                                  at->kdv ? QVariant(*at->kdv) : QVariant(QMetaType::fromType<int>())};
        for (int index = 0; index < values.size(); ++index)
            line.bindValue(index, values[index]);
        done = line.exec();
    }
    return finish(db, done);
}

std::optional<int> TillCopy::waitingReturnCount()
{
    QSqlQuery query = bound(m_file.sql(), QStringLiteral("SELECT count(*) FROM waiting_returns"), {});
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

// The counterpart of nextWaiting() for returns, walked in the same way. An empty result can again
// be the end of the queue or a failed read.
std::optional<WaitingReturn> TillCopy::nextWaitingReturn(qint64 seq)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery kept = bound(db, QStringLiteral("SELECT seq, return_id, returned_at, till_no, number,"
                                              " reason, returned_by FROM waiting_returns"
                                              " WHERE seq > ? ORDER BY seq LIMIT 1"),
                           {seq});
    if (!kept.exec() || !kept.next())
        return std::nullopt;
    WaitingReturn waiting;
    waiting.seq = kept.value(0).toLongLong();
    Return &itemReturn = waiting.itemReturn;
    itemReturn.id = kept.value(1).toString();
    itemReturn.moment = DateTimes::fromStored(kept.value(2).toString());
    // The number is set only when both halves are there; keepReturn() stores either both or
    // neither.
    if (!kept.value(3).isNull() && !kept.value(4).isNull())
        itemReturn.number = SaleNumber{kept.value(3).toInt(), kept.value(4).toLongLong()};
    itemReturn.reason = kept.value(5).toString();
    itemReturn.returnedBy = kept.value(6).toString();
    QSqlQuery lines = bound(db, QStringLiteral("SELECT barkod, urun, thousandths, kurus, kdv"
                                               " FROM waiting_return_lines WHERE seq = ?"
                                               " ORDER BY rowid"),
                            {waiting.seq});
    if (!lines.exec())
        return std::nullopt;
    Money refunds;
    while (lines.next()) {
        ReturnLine line;
        line.barkod = lines.value(0).toString();
        line.urun = lines.value(1).toString();
        line.quantity = Quantity::fromThousandths(Kurus(lines.value(2).toLongLong()));
        line.refund = Money::fromKurus(Kurus(lines.value(3).toLongLong()));
        if (!lines.value(4).isNull())
            line.kdv = lines.value(4).toInt();
        refunds += line.refund;
        itemReturn.lines.push_back(line);
    }
    if (!DatabaseRows::readWithoutError(lines))
        return std::nullopt;
    // The refund is not stored on its own but is the sum of the lines: 1250 and 300 kuruş make a
    // cash refund of 1550. That holds because keepReturn() accepts only cash refunds.
    itemReturn.refund = SalePayment::inCash(refunds);
    return waiting;
}

// Call only once the server holds the return, as the lines deleted here are the copy's record of
// it. A seq already removed gives true as well.
bool TillCopy::returnSent(qint64 seq)
{
    QSqlDatabase &db = m_file.sql();
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery lines = bound(db, QStringLiteral("DELETE FROM waiting_return_lines WHERE seq = ?"),
                            {seq});
    QSqlQuery kept = bound(db, QStringLiteral("DELETE FROM waiting_returns WHERE seq = ?"), {seq});
    return finish(db, lines.exec() && kept.exec());
}

bool TillCopy::parkedSaleSent(const ParkedSale &sale)
{
    // The take is dated with the moment of parking and carries the "server" mark, by which
    // parkedEndsToSend() knows that this is a handover and not a sale someone took back.
    return m_file.takeParkedSale(sale.parkId, sentToServer, sale.parkedAt).ok;
}

std::optional<std::vector<ParkedEnd>> TillCopy::parkedEndsToSend()
{
    // Picks the sales cleared here or taken by a till, less those already reported. IS NOT is
    // needed where taken_till may be NULL: a plain <> would give NULL and silently drop the row,
    // while IS NOT counts it as different from "server".
    QSqlQuery ends = bound(
        m_file.sql(),
        QStringLiteral("SELECT park_id, taken_by, taken_till, taken_at, cleared_by, cleared_reason,"
                       " cleared_at FROM parked_sales WHERE (cleared_at IS NOT NULL"
                       " OR (taken_by IS NOT NULL AND taken_till IS NOT ?))"
                       " AND park_id NOT IN (SELECT park_id FROM parked_ends_sent)"),
        {sentToServer});
    if (!ends.exec())
        return std::nullopt;
    std::vector<ParkedEnd> found;
    while (ends.next()) {
        ParkedEnd end;
        end.parkId = ends.value(0).toString();
        // Clearing decides when a sale carries both marks: one handed to the server and cleared
        // later is reported as cleared, with the clearing's moment.
        const bool cleared = !ends.value(6).isNull();
        if (cleared) {
            end.clearedBy = ends.value(4).toString();
            end.reason = ends.value(5).toString();
            end.at = DateTimes::fromStored(ends.value(6).toString());
        } else {
            end.takeId = ends.value(1).toString();
            end.till = ends.value(2).toString();
            end.at = DateTimes::fromStored(ends.value(3).toString());
        }
        found.push_back(end);
    }
    // The loop also ends on an error, and a partial list would look like a complete one.
    if (ends.lastError().isValid())
        return std::nullopt;
    return found;
}

bool TillCopy::parkedEndSent(const QString &parkId)
{
    QSqlQuery sent = bound(m_file.sql(),
                           QStringLiteral("INSERT INTO parked_ends_sent (park_id) VALUES (?)"
                                          " ON CONFLICT DO NOTHING"),
                           {parkId});
    // From here on parkedEndsToSend() leaves this sale out, so call it only after the server has
    // accepted the end. Repeating it for the same sale changes nothing and still gives true.
    return sent.exec();
}
