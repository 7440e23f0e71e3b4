/*
 * Runs the shop database against a real SQLite file and checks what the file holds after an open,
 * a refused write, a full disk, a copy, a kill and use by another program. The tests get a fresh
 * environment from init, bring a file into some state, open a Database on it and compare the open
 * outcome, the results of calls and the rows or bytes left behind. The outside party is played by
 * a second Qt connection that holds the write lock, by a forked process or by the SQLite shell.
 * Connections are confined to inner blocks where a later step needs the file closed or the
 * connection name free again.
 */
#include "common/datetimes.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/programfolder.h"
#include "datarows.h"
#include "sqliteshell.h"
#include "testenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <csignal>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

// Column names in the order the table declares them, so a comparison also catches a reordered
// column. The list is empty if the table does not exist or the query fails. The table name goes
// into the SQL text unescaped, so pass plain names only.
QStringList columnsOf(Database &db, const QString &table)
{
    QSqlQuery query(db.sql());
    query.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Another program holding the write lock of the file.
class LockHolder {
public:
    // Takes the lock with BEGIN EXCLUSIVE on a connection of its own. In write-ahead log mode this
    // shuts out other writers but not readers. Failure to open or to lock is not reported here, so
    // callers must check locked().
    explicit LockHolder(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(file);
        m_locked = db.open() && exec(db, QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // Gives the lock back before the connection goes. The transaction wrote nothing, so the
    // ROLLBACK changes no data.
    ~LockHolder()
    {
        {
            // The handle lives in an inner block because removeDatabase warns "still in use" while
            // one exists, and init makes that warning fail the test. Passing false fetches the
            // connection without trying to open it again.
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            exec(db, QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    // A copy would roll back and remove the one connection named "holder" a second time.
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    bool locked() const { return m_locked; }

private:
    static QString name() { return QStringLiteral("holder"); }
    bool m_locked = false;
};

}  // namespace

// What only the SQLite file has: the file itself (created, sniffed, locked, read-only, full,
// copied while open, left by a killed till) and its connection settings.
class SqliteFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Runs after each test and data row, so a test whose own checks passed still fails if endTest
    // reports something left over.
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    // QtTest pairs a test with the slot of the same name ending in _data and runs it once for each
    // row added there.
    void missingOrEmptyFileIsCreatedWithTheThreeTables_data();
    void missingOrEmptyFileIsCreatedWithTheThreeTables();
    void foreignFileIsNeverTouched_data();
    void foreignFileIsNeverTouched();
    void unusableFolderFails();
    void writesFailWhileLockedOrReadOnly_data();
    void writesFailWhileLockedOrReadOnly();
    void fullDiskLeavesNoHalfSale();
    void copyOfOpenFilesHoldsCommittedSale();
    void saleCommittedBeforeProcessIsKilledIsKept();
    void sharedConnectionOnAForeignFileStaysClosed();
    void otherProgramsUseTheFileWhileTheTillRuns();

private:
    // Usable only once init has made env. QtTest calls the _data slots before init, so they must
    // not use this path.
    QString file() const { return env->filePath(QStringLiteral("kelo.db")); }
    std::unique_ptr<TestEnvironment> env;
};

void SqliteFileTest::init()
{
    env = std::make_unique<TestEnvironment>();
    // Turns Qt's warnings about connections removed while in use or added twice into failures.
    // QtTest forgets these patterns after each test, so they are set here again.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use|duplicate connection")));
}

void SqliteFileTest::missingOrEmptyFileIsCreatedWithTheThreeTables_data()
{
    QTest::addColumn<bool>("emptyFileFirst");
    QTest::newRow("missing file") << false;
    QTest::newRow("empty file") << true;
}

void SqliteFileTest::missingOrEmptyFileIsCreatedWithTheThreeTables()
{
    QFETCH(bool, emptyFileFirst);
    if (emptyFileFirst)
        QVERIFY(writeBytes(file(), {}));
    {
        Database db(QStringLiteral("t"), file());
        // An empty file counts as no database yet: both rows expect Created, not NotDatabase.
        QCOMPARE(db.outcome(), OpenOutcome::Created);
        QVERIFY(db.isOpen());
        QVERIFY(db.problemMessage().isEmpty());
        // An exact list in byte order, where '_' sorts before letters: urun_kdv stands before
        // urunler. A table added to the schema must be added here at its sorted place. Names
        // starting with sqlite are SQLite's own and are left out.
        QCOMPARE(scalar(db, QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM"
                                           " sqlite_master WHERE type = 'table' AND name NOT"
                                           " LIKE 'sqlite%' ORDER BY name)"))
                     .toString(),
                 QStringLiteral("account_payments,campaign_items,campaigns,catalogue_version,"
                                "customers,deleted_sale_lines,"
                                "kdv_plans,kullanici,parked_lines,parked_sales,refunded_sales,"
                                "return_lines,returned_quantities,returns,sale_kdv,sale_lines,"
                                "sale_numbers,sale_payments,sale_savings,satislar,stored_sales,"
                                "stored_writes,"
                                "tills,urun_gruplari,urun_kdv,urunler"));
        QCOMPARE(columnsOf(db, QStringLiteral("urunler")),
                 QStringList({u"no"_s, u"barkod"_s, u"urun"_s, u"alis"_s, u"satis"_s, u"stok"_s}));
        QCOMPARE(columnsOf(db, QStringLiteral("satislar")),
                 QStringList({u"no"_s, u"tarih"_s, u"barkod"_s, u"urun"_s, u"adet"_s, u"fiyat"_s, u"alis"_s, u"kar"_s,
                              u"toplam"_s, u"satis"_s}));
        QCOMPARE(columnsOf(db, QStringLiteral("kullanici")),
                 QStringList({u"id"_s, u"personeladi"_s, u"sifre"_s, u"yetki"_s}));
        // The journal mode is stored in the file, but synchronous and busy_timeout belong to a
        // connection and must be set at every open. That is why synchronous is read again after
        // the reopening below.
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(scalar(db, QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
        QVERIFY(scalar(db, QStringLiteral("PRAGMA busy_timeout")).toInt() >= 2000);
        QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    }
    // The second open finds the tables and the product of the first: Opened instead of Created,
    // and still one row.
    Database again(QStringLiteral("t"), file());
    QCOMPARE(again.outcome(), OpenOutcome::Opened);
    QCOMPARE(scalar(again, QStringLiteral("PRAGMA synchronous")).toInt(), 2);
    QCOMPARE(rows(again, QStringLiteral("urunler")), 1);
}

void SqliteFileTest::foreignFileIsNeverTouched_data()
{
    QTest::addColumn<QByteArray>("content");
    // A folder of its own, as env does not exist yet when the rows are built. The contents are
    // carried in the rows as bytes, so the folder may go when this returns.
    const QTemporaryDir scratch;

    QByteArray random(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator generator(20241213);
    // fillRange counts 32-bit numbers, not bytes: 65536 / 4 = 16384.
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("random bytes") << random;
    QTest::newRow("text") << QByteArray("[ayar]\r\ntema=1\r\n");
    // The length is given because the SQLite header ends in a zero byte, at which the constructor
    // would otherwise stop after 15 bytes. The row has the right first 16 bytes and nonsense after
    // them.
    QTest::newRow("SQLite header followed by random bytes")
        << QByteArray("SQLite format 3\0", 16) + random;

    // A real shop database, large enough that half of it still has an intact header but lacks
    // pages the header and tables refer to.
    const QString source = scratch.filePath(QStringLiteral("source.db"));
    {
        Database full(QStringLiteral("source"), source);
        // One transaction round the 2000 inserts, so they are committed together.
        QVERIFY(exec(full.sql(), QStringLiteral("BEGIN")));
        for (int i = 0; i < 2000; ++i)
            QVERIFY(full.insertProduct(product(QString::number(i), QString(40, u'x'))));
        QVERIFY(exec(full.sql(), QStringLiteral("COMMIT")));
    }
    // Read only after the block has closed the database: until then rows may still be in the
    // write-ahead log and not in this file.
    const QByteArray whole = readBytes(source);
    QVERIFY(whole.size() > 32 * 1024);
    QTest::newRow("database cut short") << whole.left(whole.size() / 2);

    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                       QStringLiteral("other"));
        other.setDatabaseName(scratch.filePath(QStringLiteral("other.db")));
        QVERIFY(other.open());
        QVERIFY(exec(other, QStringLiteral("CREATE TABLE notlar (metin TEXT)")));
        // Shares a table name with the shop but has only two of its columns, so finding a table
        // called urunler is not enough to accept a file.
        QVERIFY(exec(other, QStringLiteral("CREATE TABLE urunler (no INTEGER, barkod TEXT)")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QTest::newRow("database of another program")
        << readBytes(scratch.filePath(QStringLiteral("other.db")));
}

void SqliteFileTest::foreignFileIsNeverTouched()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeBytes(file(), content));

    Database db(QStringLiteral("t"), file());
    QCOMPARE(db.outcome(), OpenOutcome::NotDatabase);
    QVERIFY(!db.isOpen());
    // Only the start of the message is fixed: the Turkish sentence, the path with native
    // separators and a line break. The text after it may vary.
    QVERIFY(db.problemMessage().startsWith(QStringLiteral("Veritabanı dosyası açılamadı:\n")
                                           + QDir::toNativeSeparators(file()) + u'\n'));

    // Reads must report failure through ok, since an empty list would look like a shop without
    // products or users. Writes must fail too, without creating tables in the foreign file.
    QVERIFY(!db.productByBarcode(QStringLiteral("1")).ok);
    QVERIFY(!db.productList().ok);
    QVERIFY(!db.userList().ok);
    QVERIFY(!db.saleTotalsInRange(at(u"2024-01-01 00:00:00"_s), at(u"2025-01-01 00:00:00"_s)).ok);
    QVERIFY(!db.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(!db.lowerStock(QStringLiteral("1"), 1));
    QVERIFY(!storedInCash(db, {saleLine(QStringLiteral("1"), 1)}));
    QVERIFY(!db.insertUser(QStringLiteral("a"), QStringLiteral("b"), roleManager, ActingManager{}));
    QVERIFY(!db.deleteSaleLine(1).ok);

    // Opened while db still exists and under the same name: the answer must be the same, and a
    // duplicate connection warning would fail the test.
    Database again(QStringLiteral("t"), file());
    QCOMPARE(again.outcome(), OpenOutcome::NotDatabase);
    // Compared byte for byte after both opens and the refused calls, so even a changed header
    // would show.
    QCOMPARE(readBytes(file()), content);
    QVERIFY(!QFile::exists(file() + QStringLiteral("-journal")));
}

void SqliteFileTest::unusableFolderFails()
{
    // SQLite creates a missing file but not a missing folder, so the open itself fails. That is
    // Failed, as opposed to NotDatabase for a file with the wrong content.
    const QString nowhere = env->filePath(QStringLiteral("missing/kelo.db"));
    Database db(QStringLiteral("t"), nowhere);
    QCOMPARE(db.outcome(), OpenOutcome::Failed);
    QVERIFY(!db.isOpen());
    QVERIFY(db.problemMessage().contains(QDir::toNativeSeparators(nowhere)));
    QVERIFY(!db.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(!db.isLastManager(1).ok);
    QVERIFY(!QFile::exists(nowhere));
}

void SqliteFileTest::writesFailWhileLockedOrReadOnly_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("locked by another program") << true;
    QTest::newRow("read-only") << false;
}

void SqliteFileTest::writesFailWhileLockedOrReadOnly()
{
    QFETCH(bool, locked);
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    // Writes the sale line alone and leaves the stock at 10, which the later stock figures rely
    // on.
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1)));
    QVERIFY(db.insertUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager,
                          ActingManager{}));
    const qint64 userId = db.userList().value.at(0).id;
    QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA busy_timeout=100")));  // keeps the test fast

    {
        // Declared outside the if so that the lock lasts until the end of the block, through the
        // refused writes.
        std::unique_ptr<LockHolder> holder;
        if (locked) {
            holder = std::make_unique<LockHolder>(file());
            QVERIFY(holder->locked());
        } else {
            QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA query_only=1")));
        }
        // Two lines, so that a sale stored by half would show in the row count below.
        QVERIFY(!storedInCash(
            db, {saleLine(QStringLiteral("1"), 1), saleLine(QStringLiteral("1"), 2)}));
        QVERIFY(!db.insertSaleLine(saleLine(QStringLiteral("1"), 1)));
        QVERIFY(!db.insertProduct(product(QStringLiteral("2"))));
        QVERIFY(!db.updateProduct(QStringLiteral("1"), product(QStringLiteral("3"))));
        QVERIFY(!db.lowerStock(QStringLiteral("1"), 1));
        QVERIFY(!db.changeProduct(1, {QStringLiteral("3"), 1, 2, 3, 10, std::nullopt}).ok);
        QVERIFY(!db.deleteProduct(1).ok);
        QVERIFY(!db.deleteSaleLine(1).ok);
        QVERIFY(!db.updateUser(userId, QStringLiteral("Veli"), std::nullopt, roleManager,
                               ActingManager{}));
        QVERIFY(!db.deleteUser(userId, ActingManager{}));
        // Readers are not blocked by a writer.
        QCOMPARE(stockOf(db, QStringLiteral("1")), 10.0);
        QVERIFY(db.userList().ok);
        if (!locked)
            QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA query_only=0")));
    }

    // Nothing of the refused writes may remain: one line, one product and the old user name, as
    // before the block.
    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    QCOMPARE(rows(db, QStringLiteral("urunler")), 1);
    QCOMPARE(db.userList().value.at(0).personeladi, QStringLiteral("Ayşe"));
    // The same connection must work again without being reopened. Stock goes 10 - 1 - 2 = 7, and
    // the lines come to 1 + 2 - 1 = 2 after the deletion.
    QVERIFY(storedInCash(db, {saleLine(QStringLiteral("1"), 1), saleLine(QStringLiteral("1"), 2)}));
    QCOMPARE(stockOf(db, QStringLiteral("1")), 7.0);
    QVERIFY(db.insertProduct(product(QStringLiteral("2"))));
    QVERIFY(db.updateUser(userId, QStringLiteral("Veli"), std::nullopt, roleManager,
                          ActingManager{}));
    QVERIFY(db.deleteSaleLine(1).value);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 2);
}

void SqliteFileTest::fullDiskLeavesNoHalfSale()
{
    Database db(QStringLiteral("t"), file());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    // Stands in for a full disk: with the limit at the present page count the file cannot grow,
    // and SQLite reports it as full.
    const int pages = scalar(db, QStringLiteral("PRAGMA page_count")).toInt();
    QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA max_page_count=%1").arg(pages)));

    // The names alone need 300 × 50 × 2 = 30,000 bytes in UTF-8, too much for the room left in the
    // existing pages.
    std::vector<SaleLine> bigSale(300, saleLine(QStringLiteral("1"), 1));
    for (SaleLine &line : bigSale)
        line.urun = QString(50, u'Ü');
    QVERIFY(!storedInCash(db, bigSale));
    // Lines and stock are undone together: no line is kept and the stock is still 10.
    QCOMPARE(rows(db, QStringLiteral("satislar")), 0);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 10.0);

    QVERIFY(exec(db.sql(), QStringLiteral("PRAGMA max_page_count=1000000")));
    QVERIFY(storedInCash(db, bigSale));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 300);
    // 10 - 300 = -290: a sale is not refused for lack of stock, which may fall below zero.
    QCOMPARE(stockOf(db, QStringLiteral("1")), -290.0);
}

void SqliteFileTest::copyOfOpenFilesHoldsCommittedSale()
{
    const QTemporaryDir backup;
    const QString copy = backup.filePath(QStringLiteral("kelo.db"));
    {
        Database db(QStringLiteral("t"), file());
        QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
        QVERIFY(storedInCash(db, {saleLine(QStringLiteral("1"), 2)}));
        // A copy of the folder taken while the program runs: the sale is still only in the
        // write-ahead log beside the database file.
        QVERIFY(QFileInfo(file() + QStringLiteral("-wal")).size() > 0);
        // Both files are copied with no write between them, so they belong together. The -shm file
        // can be left out, as SQLite rebuilds it from the log.
        QVERIFY(QFile::copy(file(), copy));
        QVERIFY(QFile::copy(file() + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
    }
    Database db(QStringLiteral("t"), copy);
    QCOMPARE(db.outcome(), OpenOutcome::Opened);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    // 10 - 2 = 8 shows that the sale was read back from the copied log.
    QCOMPARE(stockOf(db, QStringLiteral("1")), 8.0);
}

void SqliteFileTest::saleCommittedBeforeProcessIsKilledIsKept()
{
    {
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process.
        Database db(QStringLiteral("t"), file());
        QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    }
    const pid_t till = fork();
    QVERIFY(till >= 0);
    if (till == 0) {
        // The till: stores a sale and is killed the moment the store returns, before any
        // connection is closed or the log is folded into the database file.
        Database db(QStringLiteral("till"), file());
        // SIGKILL cannot be caught, so no destructor or exit handler runs after the sale is
        // stored.
        if (storedInCash(db, {saleLine(QStringLiteral("1"), 2)}))
            kill(getpid(), SIGKILL);
        // Reached only if the sale was not stored. _exit ends the child without running the test
        // program's own clean-up, and the parent sees a normal exit instead of the signal.
        _exit(1);
    }
    int status = 0;
    QCOMPARE(waitpid(till, &status, 0), till);
    // Death by SIGKILL is the sign of success here: the child sends it to itself only after
    // storedInCash returned true.
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the sale was not stored");
    Database db(QStringLiteral("t"), file());
    QCOMPARE(db.outcome(), OpenOutcome::Opened);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 8.0);
}

void SqliteFileTest::sharedConnectionOnAForeignFileStaysClosed()
{
    // 4096 equal bytes. They must not be empty, since an empty file would be taken for a new
    // database and filled with tables.
    const QByteArray random = QByteArray(4096, '\x5a');
    QVERIFY(writeBytes(file(), random));
    // Takes no path, so the NotDatabase below also shows that the shared connection went to the
    // file just written.
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::NotDatabase);
    QVERIFY(!baglanti().isOpen());
    QVERIFY(!baglanti().productList().ok);
    QCOMPARE(readBytes(file()), random);
}

// Another program reads the file, writes to it and backs it up while the till holds several
// connections (the sales screen, the product list, a report): each new connection of the till
// must leave SQLite's locks of the others in place, or the other program takes itself for the
// last user and deletes the write-ahead log that the till goes on writing into.
void SqliteFileTest::otherProgramsUseTheFileWhileTheTillRuns()
{
    const QString backup = env->filePath(QStringLiteral("yedek.db"));
    {
        // The three connections stay open to the end of the block, and each runs a query so that
        // it has really used the file.
        Database sales(QStringLiteral("satisbaglantisi"), file());
        QVERIFY(sales.insertProduct(product(QStringLiteral("1"))));
        QVERIFY(sales.productByBarcode(QStringLiteral("1")).ok);
        // On POSIX systems, closing any descriptor of a file drops the locks the whole process
        // holds on it. Opening this connection must therefore not open and close the file on the
        // side, or sales would lose its locks.
        Database list(QStringLiteral("urunler"), file());
        QVERIFY(list.productList().ok);
        Database report(QStringLiteral("satisraporlar"), file());
        QVERIFY(report.saleLinesInRange(at(u"2024-01-01 00:00:00"_s), at(u"2025-01-01 00:00:00"_s)).ok);

        QCOMPARE(sqliteShell(file(), QStringLiteral("SELECT count(*) FROM urunler")), u"1"_s);
        QCOMPARE(sqliteShell(file(), QStringLiteral("INSERT INTO urunler (barkod, urun, alis,"
                                                    " satis, stok) VALUES ('2', 'ÇAY', 1, 2, 5);"
                                                    " SELECT changes()")),
                 u"1"_s);
        // The shell prints nothing when a backup succeeds, so any text here is an error.
        QCOMPARE(sqliteShell(file(), QStringLiteral(".backup '%1'").arg(backup)), QString());

        // Sold through the oldest connection after the other program has come and gone, and
        // including the product that program added.
        QVERIFY(storedInCash(sales, {saleLine(QStringLiteral("1"), 2),
                                     saleLine(QStringLiteral("2"), 1)}));
        // A different connection sees the new stock at once: 5 - 1 = 4.
        QCOMPARE(list.productByBarcode(QStringLiteral("2")).value->stok, 4.0);
        QCOMPARE(sqliteShell(file(), QStringLiteral("SELECT count(*) FROM satislar")), u"2"_s);
        // Replaces the first backup, so the copy checked below holds both sale lines.
        QCOMPARE(sqliteShell(file(), QStringLiteral(".backup '%1'").arg(backup)), QString());
    }
    // Checked after the till's connections are closed, when a log lost along the way would show as
    // missing rows or a damaged file.
    for (const QString &copy : {file(), backup}) {
        QCOMPARE(sqliteShell(copy, QStringLiteral("PRAGMA integrity_check")), u"ok"_s);
        QCOMPARE(sqliteShell(copy, QStringLiteral("SELECT count(*) FROM satislar")), u"2"_s);
        // The inner ORDER BY puts the stocks in product order: 10 - 2 = 8 for the till's product
        // and 5 - 1 = 4 for the other program's.
        QCOMPARE(sqliteShell(copy, QStringLiteral("SELECT group_concat(stok, ' ') FROM"
                                                  " (SELECT stok FROM urunler ORDER BY no)")),
                 u"8.0 4.0"_s);
    }
}

QTEST_MAIN(SqliteFileTest)
#include "tst_sqlitefile.moc"
