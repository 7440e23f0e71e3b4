#include "data/backups.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "data/sqliteengine.h"
#include "session/programbackups.h"
#include "tillsales.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <csignal>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int catalogueSize = 200;
// Passed both to the till program and to the check of its sales, which have to agree on it.
constexpr quint32 seed = 20261215;
const QDateTime morning(QDate(2026, 12, 14), QTime(9, 0));

[[nodiscard]] bool fillCatalogue(const QString &file)
{
    Database database(u"catalogue"_s, file);
    for (const Product &product : TillSales::catalogue(catalogueSize))
        if (!database.insertProduct(product))
            return false;
    return database.isOpen();
}

QStringList names(const QStringList &paths)
{
    QStringList found;
    for (const QString &path : paths)
        found << QFileInfo(path).fileName();
    return found;
}

qint64 productCount(const QString &file)
{
    Database database(u"count"_s, file);
    QSqlQuery query(database.sql());
    // A failed query gives -1, which no expected count can match.
    return query.exec(u"SELECT count(*) FROM urunler"_s) && query.next() ? query.value(0).toLongLong() : -1;
}

struct ToolRun {
    // Stays -1 when the tool does not finish within a minute, so a comparison with 0 or 1 fails.
    int exitCode = -1;
    QString output;
};

ToolRun backupTool(const QString &folder, const QStringList &arguments)
{
    QProcess tool;
    tool.start(ProgramFolder::siblingProgram(u"tavo_yedek"_s), QStringList{u"--klasor"_s, folder} + arguments);
    if (!tool.waitForFinished(60'000))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

void overwrite(const QString &file, qint64 at, const QByteArray &bytes)
{
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    QVERIFY(damaged.seek(at));
    QCOMPARE(damaged.write(bytes), bytes.size());
}

// Damage that a closed database file can take: "overwritten" fills its third page with noise,
// so the integrity check fails outright; "freelist" raises the count of free pages in the
// header (4 bytes, big-endian, at byte 36), so the file still opens and the check runs, but
// answers with rows that name the wrong count instead of "ok".
void damageFile(const QString &file, const QString &how)
{
    if (how == u"overwritten") {
        overwrite(file, 2 * 4096, QByteArray(4096, '\x55'));
        return;
    }
    QCOMPARE(how, u"freelist"_s);
    QFile header(file);
    QVERIFY(header.open(QIODevice::ReadOnly));
    QVERIFY(header.seek(36));
    const QByteArray count = header.read(4);
    QCOMPARE(count.size(), 4);
    header.close();
    QByteArray raised(4, '\0');
    qToBigEndian(qFromBigEndian<quint32>(count.constData()) + 7, raised.data());
    overwrite(file, 36, raised);
}

// Who has kelo.db in use while a restore is tried.
enum class Holder { TavoWithItsLock, TillWithoutTheLock, SqliteShell };

// Waits until the program has printed `text` (and so, for a till or the shell, has read the
// database); false when it ends first.
bool waitForOutput(QProcess &program, const QByteArray &text)
{
    QByteArray output;
    while (!output.contains(text) && program.waitForReadyRead(30'000))
        output += program.readAllStandardOutput();
    return output.contains(text);
}

// Adds `megabytes` of rows in a table of its own, so that copying the file takes a while.
[[nodiscard]] bool addBallast(const QString &file, int megabytes)
{
    Database database(u"ballast"_s, file);
    QSqlQuery query(database.sql());
    return query.exec(u"CREATE TABLE ballast (b BLOB)"_s)
           && query.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                         " INSERT INTO ballast SELECT randomblob(1024 * 1024) FROM n"_s.arg(megabytes));
}

// What tells the databases of a restore apart.
QString describe(qint64 products, qint64 users)
{
    return u"%1 products, %2 users"_s.arg(products).arg(users);
}

QString contents(const QString &file)
{
    Database database(u"contents"_s, file);
    QSqlQuery query(database.sql());
    const auto count = [&query](const QString &table) {
        return query.exec(u"SELECT count(*) FROM "_s + table) && query.next() ? query.value(0).toLongLong() : -1;
    };
    return describe(count(u"urunler"_s), count(u"kullanici"_s));
}

// Every byte in the program folder and its backups.
qint64 bytesInFolder(const QString &folder)
{
    qint64 bytes = 0;
    for (QDirIterator file(folder, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
        bytes += file.nextFileInfo().size();
    return bytes;
}

// A product stored the way a till stores it that then loses its power: the sale is committed in
// the write-ahead log, which nobody folds into kelo.db before the program ends.
[[nodiscard]] bool addLeavingTheLog(const QString &file, const Product &product)
{
    Database database(u"log"_s, file);
    return sqlite3_db_config(nativeHandle(database.sql()), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr)
               == SQLITE_OK
           && database.insertProduct(product);
}

// Where a restore is cut short.
enum class Cut {
    AtOnce,
    Copied,         // once the folder has grown by a part of the backup's size
    ReplacedAside,  // once the replaced database has a name in the backup folder
};

void addDamageRows()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("a page overwritten") << u"overwritten"_s;
    QTest::newRow("a wrong freelist count") << u"freelist"_s;
}
}  // namespace

Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(Cut)

class BackupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void backupTakenWhileATillSellsHoldsEverySaleBeforeIt();
    void damagedFilesAreFound_data();
    void damagedFilesAreFound();
    void aDamagedDatabaseLeavesNoBackupAndKeepsTheOlderOnes_data();
    void aDamagedDatabaseLeavesNoBackupAndKeepsTheOlderOnes();
    void theLastThirtyAreKept();
    void theProgramBacksUpAtTheDaysFirstStartAndAtItsEnd();
    void aFailedBackupIsWrittenDown();
    void aBackupRemovesWhatRunsCutShortLeftAndNothingElse();
    void restorePutsTheBackupBackAndKeepsTheReplacedFile();
    void restoreRefusesWhileTheDatabaseIsInUse_data();
    void restoreRefusesWhileTheDatabaseIsInUse();
    void restoreRefusesADamagedBackup_data();
    void restoreRefusesADamagedBackup();
    void aProgramStartedDuringARestoreOpensNothing();
    void aRestoreKilledAnywhereLeavesAWholeDatabase_data();
    void aRestoreKilledAnywhereLeavesAWholeDatabase();

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString database;
};

void BackupsTest::init()
{
    // Replacing the pointer deletes the previous test's folder with its files. QtTest calls init
    // before each test function and before each row of a table.
    folder = std::make_unique<QTemporaryDir>();
    database = folder->filePath(u"kelo.db"_s);
    QVERIFY(fillCatalogue(database));
}

// A till process stores sales while the backup is taken from this one: the copy holds every
// sale reported stored before it began, whole, with the stock that goes with it.
void BackupsTest::backupTakenWhileATillSellsHoldsEverySaleBeforeIt()
{
    QProcess till;
    till.start(ProgramFolder::siblingProgram(u"tavo_till"_s),
               {folder->path(), u"0"_s, u"1000000"_s, QString::number(seed)});
    QVERIFY2(till.waitForStarted(), qPrintable(till.errorString()));
    QByteArray output;
    int reported = 0;
    // Goes on until 200 sales are reported, so the backup meets a till that is busy selling; the
    // 30 seconds bound each wait, not the whole loop.
    while (reported < 200 && till.waitForReadyRead(30'000)) {
        output += till.readAllStandardOutput();
        // Counted over all the output so far, because a chunk can end in the middle of a line.
        reported = int(output.count("stored "));
    }
    QVERIFY2(reported >= 200, till.readAllStandardError().constData());

    // Taken while the till keeps writing; it is stopped only afterwards. The reported count was
    // fixed before this call, so each of those sales has to be in the copy.
    const Backups::Outcome backup = Backups::take(database, morning);
    till.kill();
    till.waitForFinished();

    QVERIFY2(backup.ok, qPrintable(backup.problem));
    QCOMPARE(names(Backups::existing(database)), QStringList{u"kelo-2026-12-14-09-00-00.db"_s});
    QCOMPARE(Backups::problemWith(backup.file), QString());
    QVERIFY(!QFileInfo::exists(backup.file + u"-wal"_s));  // one file, no log beside it
    Database copy(u"copy"_s, backup.file);
    const QStringList found = TillSales::violations(copy, seed, {reported}, catalogueSize);
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join(u'\n')));
    // The copy may hold more sales than were reported, as the till went on selling between the
    // last count and the backup.
    qInfo("%d sales reported stored before the backup began, %d in the copy", reported,
          TillSales::storedSales(copy, 0));
}

void BackupsTest::damagedFilesAreFound_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << u"missing"_s << u"dosya yok"_s;
    QTest::newRow("not a database") << u"text"_s << u"file is not a database"_s;
    QTest::newRow("cut short") << u"cut"_s << u"bozuk"_s;
    QTest::newRow("a page overwritten") << u"overwritten"_s << u"bozuk"_s;
    QTest::newRow("a wrong freelist count") << u"freelist"_s << u"bozuk: *** in database main ***"_s;
    QTest::newRow("another program's database") << u"foreign"_s << u"programın tabloları yok"_s;
}

void BackupsTest::damagedFilesAreFound()
{
    QFETCH(QString, damage);
    QFETCH(QString, problem);
    const Backups::Outcome backup = Backups::take(database, morning);
    QVERIFY2(backup.ok, qPrintable(backup.problem));
    const qint64 size = QFileInfo(backup.file).size();
    QVERIFY(size > 8 * 4096);
    if (damage == u"missing") {
        QVERIFY(QFile::remove(backup.file));
    } else if (damage == u"text") {
        QFile text(backup.file);
        QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
        text.write("barkod;urun;satis\n8690000000011;KOLA;3,75\n");
    } else if (damage == u"cut") {
        QVERIFY(QFile::resize(backup.file, size / 2));
    } else if (damage == u"overwritten" || damage == u"freelist") {
        damageFile(backup.file, damage);
    } else {
        QVERIFY(QFile::remove(backup.file));
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
        other.setDatabaseName(backup.file);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(u"CREATE TABLE stok (kod TEXT, miktar REAL)"_s));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"other"_s);
    }
    const QString found = Backups::problemWith(backup.file);
    QVERIFY2(found.contains(problem), qPrintable(found));
}

void BackupsTest::aDamagedDatabaseLeavesNoBackupAndKeepsTheOlderOnes_data()
{
    addDamageRows();
}

// A database that fails the check makes no backup: the older ones stay, nothing half-written
// is left, and the problem is told.
void BackupsTest::aDamagedDatabaseLeavesNoBackupAndKeepsTheOlderOnes()
{
    QFETCH(QString, damage);
    QVERIFY(Backups::take(database, morning).ok);
    damageFile(database, damage);
    const Backups::Outcome second = Backups::take(database, morning.addSecs(3600));
    QVERIFY(!second.ok);
    QVERIFY2(second.problem.contains(u"bozuk"_s), qPrintable(second.problem));
    QCOMPARE(names(Backups::existing(database)), QStringList{u"kelo-2026-12-14-09-00-00.db"_s});
    QCOMPARE(QDir(Backups::folderFor(database)).entryList(QDir::Files),
             QStringList{u"kelo-2026-12-14-09-00-00.db"_s});
}

void BackupsTest::theLastThirtyAreKept()
{
    // Thirty-two days from 14 December end on 14 January, and the extra backup below makes 33.
    // With 30 kept, the three oldest go, so 17 December comes first.
    for (int backup = 0; backup < 32; ++backup)
        QVERIFY(Backups::take(database, morning.addDays(backup)).ok);
    // Two in the same second keep both.
    QVERIFY(Backups::take(database, morning.addDays(31)).ok);
    const QStringList kept = names(Backups::existing(database));
    QCOMPARE(kept.size(), Backups::kept);
    QCOMPARE(kept.first(), u"kelo-2026-12-17-09-00-00.db"_s);
    // The second backup in the same second gets -2 in its name. In name order it comes first,
    // because '-' sorts before '.'.
    QCOMPARE(kept.mid(28), (QStringList{u"kelo-2027-01-14-09-00-00-2.db"_s, u"kelo-2027-01-14-09-00-00.db"_s}));
}

void BackupsTest::theProgramBacksUpAtTheDaysFirstStartAndAtItsEnd()
{
    // Each block stands for one run of the program. The 12:00 start adds nothing to the 09:00
    // backup, the 18:00 end adds one, and the next morning's start another: three files.
    const DatabasePlace place = DatabasePlace::sqliteFile(database);
    {
        ProgramBackups backups(place);
        backups.atStart(morning);  // in the background; the end of the run waits for it
    }
    {
        ProgramBackups backups(place);
        backups.atStart(morning.addSecs(3 * 3600));  // not twice a day
        backups.atEnd(morning.addSecs(9 * 3600));
    }
    {
        ProgramBackups backups(place);
        backups.atStart(morning.addDays(1));
    }
    QCOMPARE(names(Backups::existing(database)),
             (QStringList{u"kelo-2026-12-14-09-00-00.db"_s, u"kelo-2026-12-14-18-00-00.db"_s,
                          u"kelo-2026-12-15-09-00-00.db"_s}));

    // A shop's first start has no database yet, and a server is backed up on the server.
    QTemporaryDir fresh;
    for (const DatabasePlace &nothingHere :
         {DatabasePlace::sqliteFile(fresh.filePath(u"kelo.db"_s)),
          DatabasePlace::server(u"host=kasa-sunucu dbname=tavo"_s)}) {
        ProgramBackups backups(nothingHere);
        backups.atStart(morning);
        backups.atEnd(morning);
    }
    // The folder must stay empty: no backup folder, and no new database file either, which opening
    // a missing SQLite file for writing would create.
    QCOMPARE(QDir(fresh.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void BackupsTest::aFailedBackupIsWrittenDown()
{
    QFile blocker(Backups::folderFor(database));  // a file where the folder should be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The temporary object is destroyed at the end of this statement, so its run is over before
    // the problems are read.
    ProgramBackups(DatabasePlace::sqliteFile(database)).atEnd(morning);
    const QString problems = Backups::takeRecordedProblems(database);
    QVERIFY2(problems.startsWith(u"14.12.2026 09:00  "_s) && problems.contains(u"açılamadı"_s),
             qPrintable(problems));
    QCOMPARE(Backups::takeRecordedProblems(database), QString());  // told once
}

// A backup or a restore cut short (the power gone, the program killed) leaves full-size files
// that nothing else would ever remove; a backup being written at the same moment, by the
// program's own on its thread or by a second till, is no leftover.
void BackupsTest::aBackupRemovesWhatRunsCutShortLeftAndNothingElse()
{
    // Large enough that a backup is still writing its copy when the next begins.
    QVERIFY(addBallast(database, 32));
    const Backups::Outcome earlier = Backups::take(database, morning);
    QVERIFY2(earlier.ok, qPrintable(earlier.problem));
    const QDir backups(Backups::folderFor(database));
    // A database kept aside by an earlier restore is no leftover either.
    const QString keptAside = backups.filePath(u"kelo-degistirilen-2026-12-13-18-00-00.db"_s);
    QVERIFY(QFile::copy(earlier.file, keptAside));
    // A backup's unfinished copy and its journal, a restore's new database and its journal.
    const QStringList leftovers{backups.filePath(u"kelo-2026-12-14-08-00-00.db.yarim"_s),
                                backups.filePath(u"kelo-2026-12-14-08-00-00.db.yarim-journal"_s),
                                database + u".geri-yukleniyor"_s, database + u".geri-yukleniyor-journal"_s};
    for (const QString &leftover : leftovers)
        QVERIFY(QFile::copy(earlier.file, leftover));
    // The second name a restore gives kelo.db in the backup folder just before the backup takes
    // the name kelo.db.
    const QString secondName = backups.filePath(u"kelo-degistirilen-2026-12-14-08-30-00.db"_s);
    QCOMPARE(::link(QFile::encodeName(database).constData(), QFile::encodeName(secondName).constData()), 0);

    Backups::Outcome startOfDay;
    const std::unique_ptr<QThread> inTheBackground(
        QThread::create([&] { startOfDay = Backups::take(database, morning.addSecs(3600)); }));
    inTheBackground->start();
    while (!QFileInfo::exists(backups.filePath(u"kelo-2026-12-14-10-00-00.db.yarim"_s))
           && !inTheBackground->isFinished())
        QThread::usleep(100);
    QVERIFY2(!inTheBackground->isFinished(), "the backup ended before the next began");
    const Backups::Outcome secondTill = Backups::take(database, morning.addSecs(7200));
    inTheBackground->wait();

    QVERIFY2(startOfDay.ok, qPrintable(startOfDay.problem));
    QVERIFY2(secondTill.ok, qPrintable(secondTill.problem));
    for (const QString &leftover : leftovers + QStringList{secondName})
        QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
    QCOMPARE(names(Backups::existing(database)),
             (QStringList{u"kelo-2026-12-14-09-00-00.db"_s, u"kelo-2026-12-14-10-00-00.db"_s,
                          u"kelo-2026-12-14-11-00-00.db"_s}));
    QVERIFY(QFileInfo::exists(keptAside));
    QCOMPARE(productCount(database), catalogueSize);
}

void BackupsTest::restorePutsTheBackupBackAndKeepsTheReplacedFile()
{
    const Backups::Outcome backup = Backups::take(database, morning);
    QVERIFY(backup.ok);
    {
        Database later(u"later"_s, database);
        QVERIFY(later.insertProduct({0, u"8690000000999"_s, u"SONRADAN"_s, 1, 2, 3}));
    }
    QCOMPARE(productCount(database), catalogueSize + 1);

    const ToolRun list = backupTool(folder->path(), {});
    QCOMPARE(list.exitCode, 0);
    QVERIFY2(list.output.contains(u"kelo-2026-12-14-09-00-00.db"_s), qPrintable(list.output));

    const ToolRun restored = backupTool(folder->path(), {u"geri-yukle"_s, backup.file});
    QVERIFY2(restored.exitCode == 0, qPrintable(restored.output));
    QCOMPARE(productCount(database), catalogueSize);
    // The database put back is the till user's alone, as the one it replaced.
    QCOMPARE(QFile::permissions(database) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    const QStringList replaced =
        QDir(Backups::folderFor(database)).entryList({u"kelo-degistirilen-*.db"_s}, QDir::Files);
    QCOMPARE(replaced.size(), 1);
    QVERIFY(restored.output.contains(replaced.first()));
    QCOMPARE(productCount(QDir(Backups::folderFor(database)).filePath(replaced.first())),
             catalogueSize + 1);
    // Kept aside, the replaced file is no backup to rotate.
    QCOMPARE(names(Backups::existing(database)), QStringList{u"kelo-2026-12-14-09-00-00.db"_s});
}

void BackupsTest::restoreRefusesWhileTheDatabaseIsInUse_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("Tavo, holding its lock") << Holder::TavoWithItsLock << u"Tavo çalışıyor"_s;
    // A second till on the same folder runs without the lock, which the first held: once the
    // first has ended, nobody holds it.
    QTest::newRow("a till without the lock") << Holder::TillWithoutTheLock << u"açık tutuyor"_s;
    QTest::newRow("the sqlite3 shell") << Holder::SqliteShell << u"açık tutuyor"_s;
}

// Whoever has kelo.db open keeps writing to the file it opened: a backup put in its place
// under it would send every later sale into the file kept aside.
void BackupsTest::restoreRefusesWhileTheDatabaseIsInUse()
{
    QFETCH(Holder, holder);
    QFETCH(QString, refusal);
    const Backups::Outcome backup = Backups::take(database, morning);
    QVERIFY(backup.ok);
    {
        // One the till sells too.
        Database later(u"later"_s, database);
        QVERIFY(later.insertProduct(TillSales::catalogue(catalogueSize + 1).back()));
    }
    QLockFile running(QDir(folder->path()).filePath(u"tavo.lock"_s));
    QProcess program;
    // Each holds the file from its first read on, as a program using it does.
    switch (holder) {
    case Holder::TavoWithItsLock:
        QVERIFY(running.tryLock(0));
        break;
    case Holder::TillWithoutTheLock:
        program.start(ProgramFolder::siblingProgram(u"tavo_till"_s),
                      {folder->path(), u"0"_s, u"1000000"_s, QString::number(seed)});
        QVERIFY2(waitForOutput(program, "stored 0"), program.readAllStandardError().constData());
        break;
    case Holder::SqliteShell:
        program.start(u"sqlite3"_s, {database});
        program.write("SELECT count(*) FROM urunler;\n");
        QVERIFY2(waitForOutput(program, QByteArray::number(catalogueSize + 1)),
                 program.readAllStandardError().constData());
        break;
    }
    const ToolRun refused = backupTool(folder->path(), {u"geri-yukle"_s, backup.file});
    program.kill();
    program.waitForFinished();
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.output.contains(refusal), qPrintable(refused.output));
    QCOMPARE(productCount(database), catalogueSize + 1);
    QVERIFY(QDir(Backups::folderFor(database)).entryList({u"kelo-degistirilen-*"_s}).isEmpty());
}

void BackupsTest::restoreRefusesADamagedBackup_data()
{
    addDamageRows();
}

void BackupsTest::restoreRefusesADamagedBackup()
{
    QFETCH(QString, damage);
    const Backups::Outcome backup = Backups::take(database, morning);
    QVERIFY(backup.ok);
    {
        Database later(u"later"_s, database);
        QVERIFY(later.insertProduct({0, u"8690000000999"_s, u"SONRADAN"_s, 1, 2, 3}));
    }
    damageFile(backup.file, damage);
    const ToolRun damaged = backupTool(folder->path(), {u"geri-yukle"_s, backup.file});
    QCOMPARE(damaged.exitCode, 1);
    QVERIFY2(damaged.output.contains(u"bozuk"_s), qPrintable(damaged.output));
    QCOMPARE(productCount(database), catalogueSize + 1);
    QVERIFY(QDir(Backups::folderFor(database)).entryList({u"kelo-degistirilen-*"_s}).isEmpty());
}

// A program that starts while a backup is put back finds the database about to be replaced and
// the copy half made beside it: it must open neither (its sales would go into the file kept
// aside), but say that the database is being restored.
void BackupsTest::aProgramStartedDuringARestoreOpensNothing()
{
    // Large enough that the restore is still copying when it is caught.
    QVERIFY(addBallast(database, 64));
    const Backups::Outcome backup = Backups::take(database, morning);
    QVERIFY2(backup.ok, qPrintable(backup.problem));
    {
        Database later(u"later"_s, database);
        QVERIFY(later.insertProduct({0, u"8690000000999"_s, u"SONRADAN"_s, 1, 2, 3}));
    }
    const qint64 bytesBefore = bytesInFolder(folder->path());
    QProcess restore;
    restore.start(ProgramFolder::siblingProgram(u"tavo_yedek"_s),
                  {u"--klasor"_s, folder->path(), u"geri-yukle"_s, backup.file});
    QVERIFY2(restore.waitForStarted(), qPrintable(restore.errorString()));
    // Held still while the new database is half written.
    const qint64 half = QFileInfo(backup.file).size() / 2;
    while (bytesInFolder(folder->path()) - bytesBefore < half && !restore.waitForFinished(0))
        QThread::usleep(200);
    // Never a pid of 0: that would be this test's own process group.
    QVERIFY2(restore.state() == QProcess::Running, "the restore ended before it could be held");
    QCOMPARE(kill(pid_t(restore.processId()), SIGSTOP), 0);

    Database during(u"during"_s, database);
    const bool opened = during.isOpen();
    const QString problem = during.problemMessage();
    during = Database();

    QCOMPARE(kill(pid_t(restore.processId()), SIGCONT), 0);
    QVERIFY(restore.waitForFinished(60'000));
    QVERIFY2(restore.exitCode() == 0, restore.readAllStandardError().constData());
    QVERIFY(!opened);
    QVERIFY2(problem.contains(u"geri yükleniyor"_s), qPrintable(problem));
    QCOMPARE(productCount(database), catalogueSize);
}

void BackupsTest::aRestoreKilledAnywhereLeavesAWholeDatabase_data()
{
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<int>("percentCopied");
    QTest::addColumn<bool>("withLog");
    for (const bool withLog : {false, true}) {
        const char *log = withLog ? ", a log beside the database" : "";
        QTest::addRow("at once%s", log) << Cut::AtOnce << 0 << withLog;
        for (const int percent : {10, 50, 90, 99})
            QTest::addRow("%d%% copied%s", percent, log) << Cut::Copied << percent << withLog;
        QTest::addRow("the replaced database aside%s", log) << Cut::ReplacedAside << 0 << withLog;
    }
}

// The power goes, or someone ends the tool, while a backup is put back: kelo.db must then be the
// whole database it replaced or the whole backup, never an empty one that the program would take
// for a new shop (and offer its first manager's account to whoever stands at the till), and the
// next restore must go through.
void BackupsTest::aRestoreKilledAnywhereLeavesAWholeDatabase()
{
    QFETCH(Cut, cut);
    QFETCH(int, percentCopied);
    QFETCH(bool, withLog);
    // Large enough that the copy is caught on its way.
    QVERIFY(addBallast(database, 32));
    const Backups::Outcome backup = Backups::take(database, morning);
    QVERIFY2(backup.ok, qPrintable(backup.problem));
    const QString restored = describe(catalogueSize, 0);
    QCOMPARE(contents(database), restored);
    // Sold since: a product and a cashier in kelo.db, and one product more only in its log.
    const std::vector<Product> later = TillSales::catalogue(catalogueSize + 2);
    {
        Database sold(u"sold"_s, database);
        QVERIFY(sold.insertProduct(later[catalogueSize]));
        QVERIFY(sold.insertUser(u"KASA 2"_s, u"1234"_s, roleCashier, ActingManager{}));
    }
    if (withLog) {
        QVERIFY(addLeavingTheLog(database, later[catalogueSize + 1]));
        QVERIFY(QFileInfo(database + u"-wal"_s).size() > 0);
    }
    // Without its log the replaced database would hold a product fewer; the log replayed into
    // the backup would add that product's pages to it, but no cashier.
    const QString replaced = describe(catalogueSize + (withLog ? 2 : 1), 1);

    const qint64 bytesBefore = bytesInFolder(folder->path());
    const qint64 copied = QFileInfo(backup.file).size() * percentCopied / 100;
    const QDir backups(Backups::folderFor(database));
    const auto reached = [&] {
        switch (cut) {
        case Cut::AtOnce:
            return true;
        case Cut::Copied:
            return bytesInFolder(folder->path()) - bytesBefore >= copied;
        case Cut::ReplacedAside:
            return !backups.entryList({u"kelo-degistirilen-*.db"_s}, QDir::Files).isEmpty();
        }
        return true;
    };
    QProcess restore;
    restore.start(ProgramFolder::siblingProgram(u"tavo_yedek"_s),
                  {u"--klasor"_s, folder->path(), u"geri-yukle"_s, backup.file});
    QVERIFY2(restore.waitForStarted(), qPrintable(restore.errorString()));
    while (!reached() && !restore.waitForFinished(0))
        QThread::usleep(100);
    // Never a pid of 0: that would be this test's own process group.
    if (restore.state() == QProcess::Running) {
        QCOMPARE(kill(pid_t(restore.processId()), SIGKILL), 0);
        QVERIFY(restore.waitForFinished(60'000));
    }
    // The swap at the end takes a moment only: the restore may be through when it is seen.
    if (cut != Cut::ReplacedAside)
        QVERIFY2(restore.exitStatus() == QProcess::CrashExit, "the restore ended before it was cut short");

    {
        Database after(u"after"_s, database);
        QCOMPARE(after.outcome(), OpenOutcome::Opened);
        QSqlQuery query(after.sql());
        QVERIFY(query.exec(u"PRAGMA integrity_check"_s) && query.next());
        QCOMPARE(query.value(0).toString(), u"ok"_s);
    }
    const QString found = contents(database);
    QVERIFY2(found == replaced || found == restored, qPrintable(found));

    const ToolRun again = backupTool(folder->path(), {u"geri-yukle"_s, backup.file});
    QVERIFY2(again.exitCode == 0, qPrintable(again.output));
    QCOMPARE(contents(database), restored);
    // The replaced database is kept aside whole, with what its log held.
    QStringList keptAside;
    for (const QString &name : backups.entryList({u"kelo-degistirilen-*.db"_s}, QDir::Files))
        keptAside << contents(backups.filePath(name));
    QVERIFY2(keptAside.contains(replaced), qPrintable(keptAside.join(u" | "_s)));
    // What the cut restore left beside kelo.db is gone; only the locks stay.
    QStringList files = QDir(folder->path()).entryList(QDir::Files);
    files.removeIf([](const QString &name) { return name.endsWith(u".kilit"_s); });
    QCOMPARE(files, QStringList{u"kelo.db"_s});
}

QTEST_GUILESS_MAIN(BackupsTest)
#include "tst_backups.moc"
