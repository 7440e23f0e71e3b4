// Where the program keeps its database and settings: beside the executable while that folder
// can be written and is its own, otherwise in the per-user data folder.
#include "data/database.h"
#include "data/programfolder.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class ProgramFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void choice_data();
    void choice();
    void dataFilesFollowTheChosenFolder();
    void shopOnAReadOnlyDiskIsNamedNotReplaced();
    void shopDataIsForTheTillUserAlone();
};

void ProgramFolderTest::choice_data()
{
    QTest::addColumn<QString>("executableFolder");  // empty: a fresh writable folder
    QTest::addColumn<bool>("besideExecutable");
    QTest::newRow("writable executable folder") << QString() << true;
    // Nobody, root included, can create a file there.
    QTest::newRow("folder on a read-only file system") << QStringLiteral("/proc") << false;
    QTest::newRow("folder that does not exist") << QStringLiteral("/nonexistent/tavo") << false;
    // Installed by the package: also when the administrator runs it and could write there.
    QTest::newRow("the system's folder of programs") << QStringLiteral("/usr/bin") << false;
}

void ProgramFolderTest::choice()
{
    QFETCH(QString, executableFolder);
    QFETCH(bool, besideExecutable);
    const QTemporaryDir writable;
    if (executableFolder.isEmpty())
        executableFolder = writable.path();
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(!perUser.isEmpty());

    const QString chosen = ProgramFolder::chooseForExecutable(executableFolder);
    QCOMPARE(chosen, besideExecutable ? executableFolder : perUser);
    QVERIFY(QDir(chosen).exists());
    // The probe that tried the folder leaves nothing behind.
    QCOMPARE(QDir(executableFolder).entryList(QDir::Files | QDir::Hidden).filter(
                 QStringLiteral("probe")),
             QStringList());
}

void ProgramFolderTest::dataFilesFollowTheChosenFolder()
{
    const QTemporaryDir folder;
    ProgramFolder::set(ProgramFolder::chooseForExecutable(folder.path()));
    QCOMPARE(ProgramFolder::databaseFile(), folder.filePath(QStringLiteral("kelo.db")));
    QCOMPARE(ProgramFolder::settingsFile(), folder.filePath(QStringLiteral("Tavo.dll")));
}

// The shop's kelo.db beside the program on a disk mounted read-only: the program stays with it
// (no empty shop in the user's folder, no first-manager form) and says the folder cannot be
// written, naming it; the file is left as it was.
void ProgramFolderTest::shopOnAReadOnlyDiskIsNamedNotReplaced()
{
    const QTemporaryDir folder;
    const QString shop = folder.filePath(QStringLiteral("kelo.db"));
    {
        Database made(QStringLiteral("made"), shop);
        QVERIFY(made.insertProduct({0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 3}));
    }
    QFile file(shop);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const ReadOnlyFolder readOnly(folder.path());
    QVERIFY2(readOnly.problem().isEmpty(), qPrintable(readOnly.problem()));

    QCOMPARE(ProgramFolder::chooseForExecutable(folder.path()), folder.path());
    Database db(QStringLiteral("baglanti"), shop);
    QVERIFY(!db.isOpen());
    QVERIFY2(db.problemMessage().contains(QStringLiteral("klasörüne yazılamıyor")),
             qPrintable(db.problemMessage()));
    QVERIFY2(db.problemMessage().contains(folder.path()), qPrintable(db.problemMessage()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// An installation made under Debian's default umask (folder 0755, files 0644) is taken in at the
// next start, and what the program makes afterwards (the database's log beside it, the
// settings, a backup) is the till user's alone; the program beside its data keeps its mode.
void ProgramFolderTest::shopDataIsForTheTillUserAlone()
{
    const mode_t before = ::umask(022);
    const QTemporaryDir folder;
    const QDir data(folder.path());
    QVERIFY(data.mkdir(QStringLiteral("yedek")));
    QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7755)));
    const QStringList older = {QStringLiteral("kelo.db"), QStringLiteral("Tavo.dll"),
                               QStringLiteral("yerelkopya.db"),
                               QStringLiteral("yedek/kelo-2026-12-31-18-00-00.db"),
                               QStringLiteral("tavo")};
    for (const QString &name : older) {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(data.filePath(QStringLiteral("tavo")), QFile::Permissions(0x7755)));
    QFile::remove(data.filePath(QStringLiteral("kelo.db")));  // made again below by SQLite

    ProgramFolder::set(folder.path());
    ProgramFolder::keepPrivate();
    {
        Database shop(QStringLiteral("shop"), ProgramFolder::databaseFile());
        QVERIFY(shop.insertProduct({0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 3}));
        QFile lock(ProgramFolder::runningLockFile());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        const auto mode = [&data](const QString &name) {
            struct stat found {};
            ::stat(QFile::encodeName(data.filePath(name)).constData(), &found);
            return found.st_mode & 07777;
        };
        QCOMPARE(mode(QString()), mode_t(0700));
        QCOMPARE(mode(QStringLiteral("yedek")), mode_t(0700));
        for (const QString &name : older.mid(0, 4) + QStringList{QStringLiteral("kelo.db-wal"),
                                                                 QStringLiteral("tavo.lock")})
            QCOMPARE(mode(name), mode_t(0600));
        QCOMPARE(mode(QStringLiteral("tavo")), mode_t(0755));
    }
    ::umask(before);
}

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "tst_programfolder.moc"
