// Where the program keeps its database and settings: beside the executable while that folder
// can be written and is its own, otherwise in the per-user data folder.
#include "data/programfolder.h"

#include <QDir>
#include <QFile>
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

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "tst_programfolder.moc"
