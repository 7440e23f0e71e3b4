#include "buildtree.h"
#include "common/datetimes.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "data/tillcopy.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "tillsales.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
constexpr int catalogueSize = 200;
constexpr quint32 seed = 20261214;

// Starts one till process storing `sales` sales into the program folder; `more` are the
// driver's further arguments (a customer's account).
std::unique_ptr<QProcess> startTill(const QString &folder, int till, int sales,
                                    const QStringList &more = {})
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(ProgramFolder::siblingProgram(u"tavo_till"_s));
    process->setArguments(QStringList{folder, QString::number(till), QString::number(sales),
                                      QString::number(seed)}
                          + more);
    process->start();
    return process;
}

[[nodiscard]] bool fillCatalogue(const DatabasePlace &place)
{
    Database database(u"catalogue"_s, place);
    for (const Product &product : TillSales::catalogue(catalogueSize))
        if (!database.insertProduct(product))
            return false;
    return database.isOpen();
}

// The highest sale number a till printed as stored, plus one; `known` when it printed none.
int reportedSales(const QByteArray &output, int known)
{
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("stored "))
            known = std::max(known, line.mid(7).toInt() + 1);
    return known;
}

// SQLite's own check of the file's pages and indexes: "ok" when the file is sound.
QString integrity(Database &database)
{
    QSqlQuery query(database.sql());
    if (!query.exec(u"PRAGMA integrity_check"_s))
        return query.lastError().text();
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    return found.join(u'\n');
}
}  // namespace

// Several tills selling from one catalogue at the same time.
class TillsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentTillsStoreEverySaleExactly_data();
    void concurrentTillsStoreEverySaleExactly();
    void tillKilledAtRandomMomentsKeepsWholeSales();
    void tillsSellingOnOneAccountLeaveItsExactBalance_data();
    void tillsSellingOnOneAccountLeaveItsExactBalance();
    void tillsSellThroughAServerOutageAndCatchUpOnce();
};

void TillsTest::concurrentTillsStoreEverySaleExactly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("tills");
    QTest::addColumn<int>("salesPerTill");
    QTest::newRow("one SQLite file, 4 tills x 500 sales") << u"SQLite"_s << 4 << 500;
    QTest::newRow("one PostgreSQL server, 4 tills x 500 sales") << u"PostgreSQL"_s << 4 << 500;
}

void TillsTest::concurrentTillsStoreEverySaleExactly()
{
    QFETCH(QString, engine);
    QFETCH(int, tills);
    QFETCH(int, salesPerTill);
    QTemporaryDir folder;
    // The tills find the database through Tavo.dll in their program folder, as the program does.
    const TestDatabase shop(engine, folder.path());
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    QVERIFY(fillCatalogue(shop.place()));

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int till = 0; till < tills; ++till)
        processes.push_back(startTill(folder.path(), till, salesPerTill));
    for (int till = 0; till < tills; ++till) {
        QProcess &process = *processes[size_t(till)];
        QVERIFY2(process.waitForFinished(240'000), qPrintable(process.errorString()));
        const QByteArray errors = process.readAllStandardError();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 errors.constData());
        QVERIFY2(errors.isEmpty(), errors.constData());
    }

    Database database(u"check"_s, shop.place());
    const QStringList found = TillSales::violations(
        database, seed, std::vector<int>(size_t(tills), salesPerTill), catalogueSize);
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join(u'\n')));
    for (int till = 0; till < tills; ++till)
        QCOMPARE(TillSales::storedSales(database, till), salesPerTill);
}

// A till killed with SIGKILL, again and again, at any moment of its work: starting, opening the
// file, scanning or in the middle of writing a sale. After every kill the file is sound, every
// sale the till reported is there whole, no line of another sale exists and the stock matches.
void TillsTest::tillKilledAtRandomMomentsKeepsWholeSales()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"kelo.db"_s);
    QVERIFY(fillCatalogue(DatabasePlace::sqliteFile(file)));
    QRandomGenerator random(seed);
    // Each till start costs several times more under the sanitizers.
    const int killRounds = underSanitizers() ? 80 : 300;
    int reported = 0;
    int killedWhileSelling = 0;
    for (int round = 0; round < killRounds; ++round) {
        const auto till = startTill(folder.path(), 0, 1'000'000);
        QVERIFY2(till->waitForStarted(), qPrintable(till->errorString()));
        // Half the kills come at any moment of the start, half while sales are being written.
        if (round % 2 == 1)
            till->waitForReadyRead(10'000);
        const QDeadlineTimer moment(random.bounded(1, 40));
        while (!moment.hasExpired() && till->state() == QProcess::Running)
            till->waitForFinished(int(moment.remainingTime()));
        QVERIFY2(till->state() == QProcess::Running, till->readAllStandardError().constData());
        till->kill();
        QVERIFY(till->waitForFinished(10'000));
        const int before = reported;
        reported = reportedSales(till->readAllStandardOutput(), reported);
        killedWhileSelling += reported > before ? 1 : 0;

        Database check(u"check"_s, file);
        QCOMPARE(check.outcome(), OpenOutcome::Opened);
        QCOMPARE(integrity(check), u"ok"_s);
        const QStringList found = TillSales::violations(check, seed, {reported}, catalogueSize);
        QVERIFY2(found.isEmpty(), qPrintable(u"after kill %1: "_s.arg(round + 1)
                                             + found.mid(0, 20).join(u'\n')));
    }
    Database check(u"check"_s, file);
    const int stored = TillSales::storedSales(check, 0);
    qInfo("%d kills, %d of them after sales were stored; %d sales reported, %d stored",
          killRounds, killedWhileSelling, reported, stored);
    QVERIFY2(killedWhileSelling > killRounds / 4, "the kills reached the sales being written");
}


void TillsTest::tillsSellingOnOneAccountLeaveItsExactBalance_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

// Two tills put every sale on one customer's account at once, until its limit refuses them:
// the balance is exactly the sum of the sales stored, never past the limit, and every sale is
// stored whole or refused whole.
void TillsTest::tillsSellingOnOneAccountLeaveItsExactBalance()
{
    QFETCH(QString, engine);
    constexpr int tills = 2;
    constexpr int salesPerTill = 150;
    QTemporaryDir folder;
    const TestDatabase shop(engine, folder.path());
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    QVERIFY(fillCatalogue(shop.place()));
    const Money limit = Money::fromNumber(20000);  // about half of what the tills sell
    {
        Database setup(u"setup"_s, shop.place());
        QVERIFY(setup.insertCustomer({0, u"AYŞE"_s, QString(), limit, Money()}));
    }

    std::vector<std::unique_ptr<QProcess>> processes;
    for (int till = 0; till < tills; ++till)
        processes.push_back(startTill(folder.path(), till, salesPerTill, {u"account"_s, u"1"_s}));
    int refused = 0;
    int stored = 0;
    for (const auto &process : processes) {
        QVERIFY2(process->waitForFinished(240'000), qPrintable(process->errorString()));
        const QByteArray errors = process->readAllStandardError();
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                 errors.constData());
        const QByteArray output = process->readAllStandardOutput();
        refused += int(output.count("refused "));
        stored += int(output.count("stored "));
    }
    QCOMPARE(stored + refused, tills * salesPerTill);
    QVERIFY2(refused > 0 && stored > 0, "the limit is reached part way");

    Database database(u"check"_s, shop.place());
    const Customer customer = database.customerByNo(1).value.value_or(Customer{});
    const Money sold = Money::fromNumber(
        database.saleSummaryForZReport(TillSales::firstMoment(0), TillSales::lastMoment(tills - 1))
            .value.toplam);
    QCOMPARE(double(customer.balance.kurus()), double(sold.kurus()));
    QVERIFY(customer.balance <= limit);
    const auto statement = database.accountStatement(1).value;
    QCOMPARE(int(statement.size()), stored);
    QCOMPARE(double(statement.back().balance.kurus()), double(customer.balance.kurus()));
    QSqlQuery query(database.sql());
    QVERIFY(query.exec(u"SELECT count(*) FROM stored_sales"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), stored);
}

namespace {
// A till process and what it printed so far.
struct RunningTill {
    QString folder;
    std::unique_ptr<QProcess> process;
    QByteArray output;
    int reported() { return reportedSales(output += process->readAllStandardOutput(), 0); }
};

// Waits (reading every till's output) until each running till has reported `count` sales.
[[nodiscard]] bool waitForReports(std::vector<RunningTill> &tills, int count)
{
    const QDeadlineTimer deadline(120'000);
    for (RunningTill &till : tills)
        while (till.process->state() == QProcess::Running && till.reported() < count) {
            if (deadline.hasExpired())
                return false;
            till.process->waitForReadyRead(100);
        }
    return true;
}
}  // namespace

// Four tills, each in its own folder with its own copy, sell through a relay to the server; the
// server goes away for a while and comes back. The tills go on selling meanwhile, one is killed
// while offline and started again after the server is back: every sale is on the server exactly
// once, whole, the stock is exact and no till has a sale still waiting.
void TillsTest::tillsSellThroughAServerOutageAndCatchUpOnce()
{
    constexpr int tills = 4;
    constexpr int salesPerTill = 300;
    constexpr int killed = tills - 1;
    QTemporaryDir folder;
    const TestDatabase shop(u"PostgreSQL"_s, folder.path());
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    QVERIFY(fillCatalogue(shop.place()));
    ServerRelay relay(testServer());
    QVERIFY2(relay.problem().isEmpty(), qPrintable(relay.problem()));

    std::vector<RunningTill> running(tills);
    for (int till = 0; till < tills; ++till) {
        running[size_t(till)].folder = folder.filePath(u"till%1"_s.arg(till));
        QVERIFY(QDir().mkpath(running[size_t(till)].folder));
        const QString settings = QDir(running[size_t(till)].folder).filePath(u"Tavo.dll"_s);
        ayaryaz(u"ayar"_s, u"veritabani"_s, u"PostgreSQL"_s, settings);
        ayaryaz(u"ayar"_s, u"sunucu"_s, inSchema(relay.connection(), shop.schema()), settings);
        running[size_t(till)].process = startTill(running[size_t(till)].folder, till, salesPerTill);
        QVERIFY(running[size_t(till)].process->waitForStarted());
    }
    QVERIFY(waitForReports(running, 50));
    relay.setServerReachable(false);
    std::vector<int> atOutage;
    for (RunningTill &till : running)
        atOutage.push_back(till.reported());
    qInfo("sales reported when the server went: %d, %d, %d, %d of %d", atOutage[0], atOutage[1],
          atOutage[2], atOutage[3], salesPerTill);
    // Each till sells on from its copy.
    QVERIFY(waitForReports(running, 50 + 60));
    QVERIFY2(running[killed].process->state() == QProcess::Running,
             running[killed].process->readAllStandardError().constData());
    running[killed].process->kill();
    QVERIFY(running[killed].process->waitForFinished(10'000));
    const int killedReported = running[killed].reported();
    for (int till = 0; till < tills; ++till)
        QVERIFY2(running[size_t(till)].reported() > atOutage[size_t(till)] + 10,
                 qPrintable(u"till %1 sold offline"_s.arg(till)));
    QTest::qWait(500);
    relay.setServerReachable(true);

    for (int till = 0; till < tills; ++till) {
        if (till == killed)
            continue;
        QProcess &process = *running[size_t(till)].process;
        QVERIFY2(process.waitForFinished(240'000), qPrintable(process.errorString()));
        const QByteArray errors = process.readAllStandardError();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 errors.constData());
    }
    // Started again, it sends what it kept before it was killed, then sells the rest.
    {
        Database database(u"check"_s, shop.place());
        QVERIFY(TillSales::storedSales(database, killed) < killedReported);
    }
    auto restarted = startTill(running[killed].folder, killed, salesPerTill);
    QVERIFY2(restarted->waitForFinished(240'000), qPrintable(restarted->errorString()));
    QVERIFY2(restarted->exitCode() == 0, restarted->readAllStandardError().constData());

    Database database(u"check"_s, shop.place());
    const QStringList found = TillSales::violations(
        database, seed, std::vector<int>(size_t(tills), salesPerTill), catalogueSize);
    QVERIFY2(found.isEmpty(), qPrintable(found.mid(0, 20).join(u'\n')));
    for (int till = 0; till < tills; ++till) {
        QCOMPARE(TillSales::storedSales(database, till), salesPerTill);
        TillCopy copy(u"copy%1"_s.arg(till),
                      QDir(running[size_t(till)].folder).filePath(u"yerelkopya.db"_s));
        QCOMPARE(copy.waitingCount().value_or(-1), 0);
    }
    QSqlQuery query(database.sql());
    QVERIFY(query.exec(u"SELECT count(*) FROM stored_sales"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), tills * salesPerTill);
    // Each till's sales reached the server in the order they were made: the lines' keys, handed
    // out as they were stored, follow the sales' moments.
    for (int till = 0; till < tills; ++till) {
        QVERIFY(query.prepare(u"SELECT tarih FROM satislar WHERE tarih BETWEEN ? AND ?"
                              " ORDER BY no"_s));
        query.addBindValue(DateTimes::stored(TillSales::firstMoment(till)));
        query.addBindValue(DateTimes::stored(TillSales::lastMoment(till)));
        QVERIFY(query.exec());
        QString previous;
        while (query.next()) {
            const QString moment = query.value(0).toString();
            QVERIFY2(moment >= previous, qPrintable(u"till %1: %2 after %3"_s.arg(till).arg(
                                             moment, previous)));
            previous = moment;
        }
    }
}

QTEST_GUILESS_MAIN(TillsTest)
#include "tst_tills.moc"
