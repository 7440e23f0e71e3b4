// The program asked to end by the system (the machine shutting down, the till's user logging
// out) ends as its own close does: the day's last backup is taken and tavo.lock is given back.
#include "data/database.h"
#include "data/programfolder.h"
#include "datarows.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace Qt::StringLiterals;

class QuitSignalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shutdownEndsTheProgramInOrder_data();
    void shutdownEndsTheProgramInOrder();
};

void QuitSignalsTest::shutdownEndsTheProgramInOrder_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("shutdown (SIGTERM)") << int(SIGTERM);
    QTest::newRow("logout (SIGHUP)") << int(SIGHUP);
}

void QuitSignalsTest::shutdownEndsTheProgramInOrder()
{
    QFETCH(int, signal);
    // The program keeps its data beside itself: a copy of it in a folder of the test's own.
    const QTemporaryDir folder;
    const QString program = folder.filePath(u"tavo"_s);
    QVERIFY(QFile::copy(ProgramFolder::siblingProgram(u"tavo"_s), program));
    {
        Database shop(u"shop"_s, folder.filePath(u"kelo.db"_s));
        QVERIFY(shop.insertProduct(DataRows::product(u"1"_s)));
    }
    // Today's backup at start is taken already, so the one at the end is the only new one.
    const QDir backups(folder.filePath(u"yedek"_s));
    QVERIFY(QDir().mkpath(backups.path()));
    const QString morning = u"kelo-%1-00-00-00.db"_s.arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    QVERIFY(DataRows::writeBytes(backups.filePath(morning), "x"));

    QProcess till;
    till.start(program, {});
    QVERIFY(till.waitForStarted());
    const QString lock = folder.filePath(u"tavo.lock"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock), 20'000);
    QTest::qWait(300);  // the start-up window and the login are on their way
    ::kill(pid_t(till.processId()), signal);
    QVERIFY(till.waitForFinished(30'000));
    QCOMPARE(till.exitStatus(), QProcess::NormalExit);
    QCOMPARE(till.exitCode(), 0);
    QVERIFY2(!QFile::exists(lock), "tavo.lock given back");
    QCOMPARE(backups.entryList({u"kelo-*.db"_s}, QDir::Files).size(), 2);
}

QTEST_GUILESS_MAIN(QuitSignalsTest)
#include "tst_quitsignals.moc"
