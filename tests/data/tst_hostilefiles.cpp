// Hostile things where the program keeps its data: each is answered with a clear message or
// handled as the program's rules say, and nothing that was there is damaged.
#include "data/database.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "filesizelimit.h"
#include "datarows.h"
#include "testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

// prepare() turns a value into a state on disk with one case for each; a value without a case
// would reach its final return false and fail the row before the program starts.
enum class Hostile {
    DatabaseIsFolder,
    DatabaseIsLinkToDevice,
    DatabaseIsPipe,
    DatabaseOfAnotherProgram,
    TruncatedLogBesideGoodDatabase,
    ProductsWithNullsAndTexts,
    SettingsIsFolder,
    SettingsOfBinaryGarbage,
    SettingsOf10Megabytes,
    SettingsIsPipe,
    ProgramFolderReadOnly,
    DiskFullWhileSettingsWritten,
};

// What is at a path, without following it into a read that could block: its kind, a link's
// target, a regular file's bytes.
QString snapshot(const QString &path)
{
    // The link is asked about first because isDir(), exists() and isFile() answer for a link's
    // target: kelo.db linked to /dev/zero would otherwise read as "special file" and a changed
    // target would go unnoticed.
    const QFileInfo info(path);
    if (info.isSymLink())
        return u"link to "_s + info.symLinkTarget();
    // Only the names directly inside are listed, which is enough to see that the subfolder "kept"
    // is still there.
    if (info.isDir())
        return u"folder of "_s + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',');
    if (!info.exists())
        return u"nothing"_s;
    // This has to come before the open below: opening a pipe for reading waits until somebody
    // opens it for writing, and /dev/zero never ends.
    if (!info.isFile())
        return u"special file"_s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"unreadable file"_s;
    // The hash stands for the content, so comparing the 10 MB settings file prints 40 digits on a
    // mismatch instead of its bytes.
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

Product waterProduct()
{
    return {0, u"1"_s, u"SU 1 LT"_s, 2.5, 4, 10};
}

// The barcode is waterProduct()'s, so storing this line takes one from that product's stock. The
// fixed moment lets the test ask for a range that begins and ends on it.
SaleLine oneWater()
{
    return {0, QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9)), u"1"_s, u"SU 1 LT"_s, 1, 4, 2.5,
            1.5, 4, 1.5};
}

}  // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without test mode AppDataLocation is the user's own data folder, and the read-only row
    // removes kelo.db and Tavo.dll from there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // The shared connection outlives a row, so it is emptied first; otherwise the row's
        // database would still be held while endTest() closes its environment.
        baglanti() = Database();
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void answeredWithoutDamage_data();
    void answeredWithoutDamage();

private:
    [[nodiscard]] bool prepare(Hostile hostile);
    std::unique_ptr<TestEnvironment> env;
};

// The two flags are independent and no row sets both to false: a hostile database must leave the
// settings working, and hostile settings must leave the database working.
void HostileFilesTest::answeredWithoutDamage_data()
{
    QTest::addColumn<Hostile>("hostile");
    QTest::addColumn<bool>("databaseOpens");  // false: a message names the file, left as it was
    QTest::addColumn<bool>("settingsKept");   // false: reads give the defaults, writes are lost
    QTest::newRow("kelo.db is a folder") << Hostile::DatabaseIsFolder << false << true;
    QTest::newRow("kelo.db links to /dev/zero") << Hostile::DatabaseIsLinkToDevice << false << true;
    QTest::newRow("kelo.db is a pipe") << Hostile::DatabaseIsPipe << false << true;
    QTest::newRow("kelo.db of another SQLite program") << Hostile::DatabaseOfAnotherProgram
                                                       << false << true;
    QTest::newRow("truncated log beside a good kelo.db")
        << Hostile::TruncatedLogBesideGoodDatabase << true << true;
    QTest::newRow("urunler holds NULLs and texts in number columns")
        << Hostile::ProductsWithNullsAndTexts << true << true;
    QTest::newRow("Tavo.dll is a folder") << Hostile::SettingsIsFolder << true << false;
    // Garbage is kept apart from the 10 MB row: here the theme written later must read back, while
    // the oversized file must stay byte for byte as it was.
    QTest::newRow("Tavo.dll of binary garbage") << Hostile::SettingsOfBinaryGarbage << true
                                                << true;
    QTest::newRow("Tavo.dll of 10 MB") << Hostile::SettingsOf10Megabytes << true << false;
    QTest::newRow("Tavo.dll cannot be read (a pipe)") << Hostile::SettingsIsPipe << true << false;
    QTest::newRow("program folder read-only") << Hostile::ProgramFolderReadOnly << true << true;
    QTest::newRow("disk full while the settings are written")
        << Hostile::DiskFullWhileSettingsWritten << true << false;
}

// Runs before the program opens anything and returns true only when the state is really in place,
// so a row cannot pass because its setup quietly failed.
bool HostileFilesTest::prepare(Hostile hostile)
{
    const QString database = ProgramFolder::databaseFile();
    const QString settings = ProgramFolder::settingsFile();
    switch (hostile) {
    case Hostile::DatabaseIsFolder:
        // The subfolder makes kelo.db a folder that is not empty, so its loss or replacement shows
        // in the snapshot.
        return QDir().mkpath(database + u"/kept"_s);
    case Hostile::DatabaseIsLinkToDevice:
        return QFile::link(u"/dev/zero"_s, database);
    case Hostile::DatabaseIsPipe:
        return mkfifo(QFile::encodeName(database).constData(), 0600) == 0;
    case Hostile::DatabaseOfAnotherProgram: {
        // Opened through Database so that the file gets the real schema and log mode first. The
        // connection closes when the case returns, before the program's own start.
        Database other(u"other"_s, database);  // our schema, then made into another program's
        return exec(other.sql(), u"DROP TABLE kullanici"_s)
               && exec(other.sql(), u"CREATE TABLE notlar (metin TEXT)"_s);
    }
    case Hostile::TruncatedLogBesideGoodDatabase: {
        {
            // The inner block closes this connection before the copy is made: SQLite then moves
            // the log into the main file, so copying kelo.db alone takes the product along.
            Database good(u"good"_s, database);
            if (!good.insertProduct(waterProduct()))
                return false;
        }
        // The log of a sale that was being written, cut off before its commit reached the disk.
        const QTemporaryDir scratch;
        const QString copy = scratch.filePath(u"kelo.db"_s);
        if (!QFile::copy(database, copy))
            return false;
        Database writer(u"writer"_s, copy);
        // Without automatic checkpoints the whole sale stays in the log; a checkpoint would move
        // pages into the copy's main file.
        if (!exec(writer.sql(), u"PRAGMA wal_autocheckpoint=0"_s)
            || !storedInCash(writer, std::vector<SaleLine>(40, oneWater())))
            return false;
        // Read while writer is still open, because closing the last connection would empty the log
        // into the database and delete it.
        QFile log(copy + u"-wal"_s);
        if (!log.open(QIODevice::ReadOnly))
            return false;
        // Two thirds are kept, so 90000 bytes would become 60000. The commit mark is at the end of
        // a transaction, and without it SQLite passes over the sale's pages. The test sees this in
        // its count of one sale line, where a recovered sale would make 41.
        return writeBytes(database + u"-wal"_s, log.read(log.size() * 2 / 3));
    }
    case Hostile::ProductsWithNullsAndTexts: {
        // SQLite stores a text or blob in a number column if it cannot convert it. Barcode 1 is
        // among the rows, so the test sells this damaged product instead of inserting its own, and
        // the product list has to get through all three rows.
        Database edited(u"edited"_s, database);
        return exec(edited.sql(), u"INSERT INTO urunler (barkod, urun, alis, satis, stok) VALUES"
                            " ('1', NULL, 'abc', NULL, 'çok'), (NULL, NULL, NULL, NULL, NULL),"
                            " ('2', 'X', '1,5', '12abc', x'00ff')"_s);
    }
    case Hostile::SettingsIsFolder:
        return QDir().mkpath(settings + u"/kept"_s);
    case Hostile::SettingsOfBinaryGarbage: {
        QByteArray garbage(64 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same bytes in each run. 65536 / 4 = 16384 numbers fill the
        // whole array, so none of its uninitialised memory reaches the file.
        QRandomGenerator(20261214).fillRange(reinterpret_cast<quint32 *>(garbage.data()),
                                             garbage.size() / 4);
        return writeBytes(settings, garbage);
    }
    case Hostile::SettingsOf10Megabytes: {
        // Well formed from the start, so size is the only thing wrong with it. After 16 bytes of
        // heading come lines of 100 bytes; 104858 of them end the loop at 10485816 bytes, 56 past
        // the 10 MB mark.
        QByteArray huge = "[ayar]\r\ntema=3\r\n";
        while (huge.size() < 10 * 1024 * 1024)
            huge += "anahtar=" + QByteArray(90, 'x') + "\r\n";
        return writeBytes(settings, huge);
    }
    case Hostile::SettingsIsPipe:
        return mkfifo(QFile::encodeName(settings).constData(), 0600) == 0;
    case Hostile::ProgramFolderReadOnly: {
        // Nobody, root included, can create a file in /proc.
        const QString perUser = ProgramFolder::chooseForExecutable(u"/proc"_s);
        // The per-user folder may still hold files from an earlier run, which would decide the
        // result. A file that is not there makes remove() return false, which is fine here.
        QFile::remove(QDir(perUser).filePath(u"kelo.db"_s));
        QFile::remove(QDir(perUser).filePath(u"Tavo.dll"_s));
        // From here on databaseFile() and settingsFile() point into the per-user folder, which is
        // why both flags of this row are true.
        ProgramFolder::set(perUser);
        return perUser == QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    case Hostile::DiskFullWhileSettingsWritten:
        // Written while there is still room: the later write of 4 must fail and leave this 1
        // readable, which needs a good file to begin with.
        Ayar::write(SettingKeys::tema, u"1"_s);
        return Ayar::read(SettingKeys::tema) == u"1"_s;
    }
    return false;
}

void HostileFilesTest::answeredWithoutDamage()
{
    QFETCH(Hostile, hostile);
    QFETCH(bool, databaseOpens);
    QFETCH(bool, settingsKept);
    QVERIFY(prepare(hostile));
    // Asked for after prepare(), since the read-only row changes the program folder.
    const QString database = ProgramFolder::databaseFile();
    const QString settings = ProgramFolder::settingsFile();
    // Both snapshots and the theme are taken before baglantiac(), so that whatever the program's
    // start does to the files counts as a change.
    const QString databaseBefore = snapshot(database);
    const QString settingsBefore = snapshot(settings);
    const QString themeBefore = Ayar::read(SettingKeys::tema);

    // The program's start: the shared connection, whose problem the login shows.
    baglantiac();
    Database &data = baglanti();
    QCOMPARE(data.isOpen(), databaseOpens);
    if (databaseOpens) {
        QCOMPARE(data.problemMessage(), QString());
        // Two rows bring their own barcode 1, the truncated log's and the damaged product's; the
        // others begin without it.
        if (!data.productByBarcode(u"1"_s).value)
            QVERIFY(data.insertProduct(waterProduct()));
        const double stock = data.productByBarcode(u"1"_s).value->stok;
        QVERIFY(data.productList().ok);
        QVERIFY(storedInCash(data, {oneWater()}));
        QCOMPARE(data.productByBarcode(u"1"_s).value->stok, stock - 1);
        // The range is a single moment and must hold just the line stored above.
        QCOMPARE(data.saleLinesInRange(oneWater().tarih, oneWater().tarih).value.size(), 1u);
    } else {
        // Only the beginning is compared: the message must name the file, and what follows the
        // path is left open.
        QVERIFY(data.problemMessage().startsWith(u"Veritabanı dosyası açılamadı:\n"_s
                                                 + QDir::toNativeSeparators(database) + u'\n'));
        QVERIFY(!storedInCash(data, {oneWater()}));
        QVERIFY(!data.productList().ok);
        // The failed start and the refused sale have both happened by now, so the file must have
        // survived both.
        QCOMPARE(snapshot(database), databaseBefore);
        // SQLite's look into another program's file in WAL mode may leave an empty log beside
        // it, which means nothing to that program; nothing is ever logged there.
        QCOMPARE(QFileInfo(database + u"-wal"_s).size(), 0);
        // SQLite resolves a link before it names the log, so a database opened through the link
        // would have put its log beside the device.
        QVERIFY(!QFile::exists(u"/dev/zero-wal"_s));
    }

    // A setting written, under a full disk where the row says so, and read back.
    {
        // Half the file's present size is too little for a new version of it. The limit ends with
        // this block, before the reads and snapshots below.
        const std::unique_ptr<FileSizeLimit> full =
            hostile == Hostile::DiskFullWhileSettingsWritten
                ? std::make_unique<FileSizeLimit>(QFileInfo(settings).size() / 2)
                : nullptr;
        // If the limit did not take hold, the write would succeed and the row would not be testing
        // a full disk.
        QVERIFY(!full || full->isSet());
        Ayar::write(SettingKeys::tema, u"4"_s);
    }
    if (settingsKept) {
        QCOMPARE(Ayar::read(SettingKeys::tema), u"4"_s);
    } else {
        QCOMPARE(Ayar::read(SettingKeys::tema), themeBefore);
        // A write that is lost must be lost whole: the old bytes stay, with no half-written file
        // in their place.
        QCOMPARE(snapshot(settings), settingsBefore);
    }
}

// No window is opened here, so the test runs without a display.
QTEST_GUILESS_MAIN(HostileFilesTest)
#include "tst_hostilefiles.moc"
