// Sales put aside at the till (BEKLET) and taken back (BEKLEYENLER), without a window: a parked
// sale outlives the program, is taken back by one till only, keeps the prices it was scanned at
// and is stored once however the server's answers get lost.
#include "common/numbertext.h"
#include "datarows.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "testenvironment.h"
#include "till/till.h"

#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

const QDateTime parkMoment(QDate(2025, 3, 14), QTime(11, 30, 5));

Money tl(double lira)
{
    return Money::fromNumber(lira);
}

Quantity units(qint64 count)
{
    return Quantity::units(count);
}

// A shop's database in a test folder with products "1" (SU 1 LT) and "2" (ÇAY), and tills
// made on it as the program makes them, each with a name of its own.
struct Shop {
    explicit Shop(const QString &engine) : db(engine, env.folder())
    {
        Database setUp(u"setup"_s, db.place());
        stocked = setUp.insertProduct(product(u"1"_s))
                  && setUp.insertProduct(product(u"2"_s, u"ÇAY"_s));
    }
    std::unique_ptr<Till> till(const QString &name)
    {
        auto made = std::make_unique<Till>(Database(name, db.place()),
                                           env.filePath(name + u".db"_s),
                                           [this] { return now; });
        made->setName(name);
        return made;
    }
    QString problem() const { return db.problem() + (stocked ? QString() : u"no products"_s); }

    TestEnvironment env;
    TestDatabase db;
    bool stocked = false;
    QDateTime now = parkMoment;
};

// A shop on the test server with product "1" and a till reaching it through a relay that can
// lose a COMMIT's answer or cut the server off; the till's clock shows `now`.
struct TillBehindRelay {
    TestEnvironment env;
    TestDatabase shop{u"PostgreSQL"_s, env.folder()};
    ServerRelay relay{testServer()};
    Database check{u"check"_s, shop.place()};
    bool stocked = check.insertProduct(product(u"1"_s));  // before the till takes its copy
    QDateTime now = parkMoment;
    Till till{Database(u"till"_s,
                       DatabasePlace::server(inSchema(relay.connection(), shop.schema()))),
              env.filePath(u"yerelkopya.db"_s), [this] { return now; }};
    QString problem() const
    {
        return shop.problem() + relay.problem() + (stocked ? QString() : u"no product"_s);
    }
};

QStringList cartOf(const Till &till)
{
    QStringList lines;
    for (int row = 0; row < till.cart().lineCount(); ++row) {
        const CartLine &line = till.cart().line(row);
        lines << line.barcode + u'×' + NumberText::plain(line.quantity) + u'@'
                     + NumberText::grouped(line.price);
    }
    return lines;
}

void bothEngines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("kelo.db") << u"SQLite"_s;
    QTest::newRow("server") << u"PostgreSQL"_s;
}

}  // namespace

class ParkedSalesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parkedSaleOutlivesTheProgram_data() { bothEngines(); }
    void parkedSaleOutlivesTheProgram();
    void parkedSaleIsTakenBackByOneTillOnly_data() { bothEngines(); }
    void parkedSaleIsTakenBackByOneTillOnly();
    void takenBackSaleKeepsThePriceItWasScannedAt_data() { bothEngines(); }
    void takenBackSaleKeepsThePriceItWasScannedAt();
    void parkedThroughALostCommitAnswerIsStoredOnce();
    void twoTillsTakingOneParkedSaleAtOnceGiveItToOne();
    void endedInTheCopyIsEndedOnTheServer_data();
    void endedInTheCopyIsEndedOnTheServer();
    void takenBackThroughALostCommitAnswerComesBackOnTheNextTap();
};

// Parked, the program ends; a new till on the same database finds the sale with its cashier,
// note and total, takes it back as it was scanned, and it is stored with exactly its lines.
void ParkedSalesTest::parkedSaleOutlivesTheProgram()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    {
        auto till = shop.till(u"kasa1"_s);
        QCOMPARE(till->sell(u"1"_s, units(3)).kind, ScanResult::Kind::Added);
        QCOMPARE(till->sell(u"2"_s, std::nullopt).kind, ScanResult::Kind::Added);
        QCOMPARE(till->park(u"AYŞE"_s, u" mavi ceketli bey "_s), ParkOutcome::Parked);
        QCOMPARE(till->cart().lineCount(), 0);
    }
    auto again = shop.till(u"kasa1"_s);
    const auto parked = again->parkedSales();
    QVERIFY(parked.ok);
    QCOMPARE(parked.value.size(), size_t(1));
    const ParkedSale &sale = parked.value.front();
    QCOMPARE(sale.cashier, u"AYŞE"_s);
    QCOMPARE(sale.note, u"mavi ceketli bey"_s);
    QCOMPARE(sale.till, u"kasa1"_s);
    QCOMPARE(sale.total, tl(16));
    QCOMPARE(sale.parkedAt, parkMoment);

    QCOMPARE(again->recall(sale, u"AYŞE"_s).kind, Recall::Kind::Recalled);
    QCOMPARE(cartOf(*again), (QStringList{u"1×3@4,00"_s, u"2×1@4,00"_s}));
    QVERIFY(again->parkedSales().value.empty());
    QVERIFY(again->complete(SalePayment::inCash(tl(16)), Till::Receipt::NotPrinted).stored());
    QCOMPARE(scalar(again->connection(), u"SELECT count(*) FROM satislar"_s).toInt(), 2);
    QCOMPARE(stockOf(again->connection(), u"1"_s), 7.0);
    // Taken back, the row stays as the record of what happened.
    QCOMPARE(rows(again->connection(), u"parked_sales"_s), 1);
}

// Two tills see the same parked sale; the one that touches it first gets it, the other is told
// it is gone and keeps its own cart. The sale is sold once.
void ParkedSalesTest::parkedSaleIsTakenBackByOneTillOnly()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    auto first = shop.till(u"kasa1"_s);
    auto second = shop.till(u"kasa2"_s);
    QCOMPARE(first->sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    QCOMPARE(first->park(u"AYŞE"_s, QString()), ParkOutcome::Parked);

    const auto seenByFirst = first->parkedSales();
    const auto seenBySecond = second->parkedSales();
    QCOMPARE(seenByFirst.value.size(), size_t(1));
    // kelo.db has one till; a server lists every till's, marked by till.
    QCOMPARE(seenBySecond.value.size(), size_t(shop.db.isServer() ? 1 : 0));
    const ParkedSale sale = seenByFirst.value.front();

    QCOMPARE(second->sell(u"2"_s, std::nullopt).kind, ScanResult::Kind::Added);
    QCOMPARE(first->recall(sale, u"AYŞE"_s).kind, Recall::Kind::Recalled);
    QCOMPARE(second->recall(sale, u"MEHMET"_s).kind, Recall::Kind::Gone);
    // The second till's own customer was parked before it tried: still there to take back.
    QCOMPARE(cartOf(*second), QStringList());
    QCOMPARE(second->parkedSales().value.size(), size_t(1));
    QCOMPARE(second->parkedSales().value.front().total, tl(4));
    QCOMPARE(cartOf(*first), QStringList{u"1×2@4,00"_s});
    QVERIFY(first->complete(SalePayment::inCash(tl(8)), Till::Receipt::NotPrinted).stored());
    QCOMPARE(scalar(first->connection(), u"SELECT count(*) FROM satislar"_s).toInt(), 1);
}

// The catalogue's price moves while the sale waits: taken back, the lines keep their price and
// the till names them; taking the new prices gives them the catalogue's.
void ParkedSalesTest::takenBackSaleKeepsThePriceItWasScannedAt()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    auto till = shop.till(u"kasa1"_s);
    QCOMPARE(till->sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    QCOMPARE(till->sell(u"2"_s, std::nullopt).kind, ScanResult::Kind::Added);
    QCOMPARE(till->park(u"AYŞE"_s, QString()), ParkOutcome::Parked);
    Product dearer = product(u"2"_s, u"ÇAY"_s);
    dearer.satis = 5.5;
    QVERIFY(till->connection().updateProduct(u"2"_s, dearer));

    QCOMPARE(till->recall(till->parkedSales().value.at(0), u"AYŞE"_s).repriced,
             QStringList{u"ÇAY (5,50)"_s});
    QCOMPARE(cartOf(*till), (QStringList{u"1×2@4,00"_s, u"2×1@4,00"_s}));
    QCOMPARE(till->cart().total(), tl(12));
    till->takeNewPrices();
    QCOMPARE(cartOf(*till), (QStringList{u"1×2@4,00"_s, u"2×1@5,50"_s}));
    QVERIFY(till->repricedLines().isEmpty());
    QVERIFY(till->complete(SalePayment::inCash(tl(13.5)), Till::Receipt::NotPrinted).stored());
    QCOMPARE(scalar(till->connection(), u"SELECT sum(toplam) FROM satislar"_s).toDouble(), 13.5);
}

// The server commits the parked sale and the answer never comes: the till parks it in its
// copy, and sends it when the server answers again; the server holds it once.
void ParkedSalesTest::parkedThroughALostCommitAnswerIsStoredOnce()
{
    TillBehindRelay behind;
    QVERIFY2(behind.problem().isEmpty(), qPrintable(behind.problem()));
    ServerRelay &relay = behind.relay;
    Database &check = behind.check;
    Till &till = behind.till;
    QCOMPARE(till.sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);

    relay.loseNextCommitAnswerAndGoAway();
    QCOMPARE(till.park(u"AYŞE"_s, u"geri gelecek"_s), ParkOutcome::Parked);
    QCOMPARE(till.cart().lineCount(), 0);
    QCOMPARE(rows(check, u"parked_sales"_s), 1);
    // Offline, the till lists its own from its copy.
    QCOMPARE(till.parkedSales().value.size(), size_t(1));

    relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QVERIFY(till.catchUp(10));
    QCOMPARE(rows(check, u"parked_sales"_s), 1);
    QCOMPARE(rows(check, u"parked_lines"_s), 1);
    const auto listed = till.parkedSales();
    QCOMPARE(listed.value.size(), size_t(1));
    QVERIFY(!listed.value.front().keptAtTill);
    QCOMPARE(till.recall(listed.value.front(), u"AYŞE"_s).kind, Recall::Kind::Recalled);
    QVERIFY(till.complete(SalePayment::inCash(tl(8)), Till::Receipt::NotPrinted).stored());
    QCOMPARE(rows(check, u"satislar"_s), 1);
}

// Two tills of a server take the same parked sale at the same moment: both are held at a gate
// inside their statements until both are there, then let go together. One gets the sale.
void ParkedSalesTest::twoTillsTakingOneParkedSaleAtOnceGiveItToOne()
{
    Shop shop(u"PostgreSQL"_s);
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    auto parker = shop.till(u"kasa0"_s);
    QCOMPARE(parker->sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    QCOMPARE(parker->park(u"AYŞE"_s, QString()), ParkOutcome::Parked);
    const ParkedSale parked = parker->parkedSales().value.at(0);
    Database gatekeeper(u"gate"_s, shop.db.place());
    const qint64 gateKey = qHash(shop.db.schema()) & 0x7fffffff;
    const auto run = [&gatekeeper](const QString &sql) { return QSqlQuery(gatekeeper.sql()).exec(sql); };
    QVERIFY(run(u"CREATE FUNCTION gate() RETURNS trigger AS $$ BEGIN"
                " PERFORM pg_advisory_xact_lock_shared(%1); RETURN NEW; END $$"
                " LANGUAGE plpgsql"_s.arg(gateKey)));
    QVERIFY(run(u"CREATE TRIGGER gate BEFORE UPDATE ON parked_sales"
                " FOR EACH ROW EXECUTE FUNCTION gate()"_s));
    QVERIFY(run(u"SELECT pg_advisory_lock(%1)"_s.arg(gateKey)));

    std::mutex opening;  // the program opens its connections one at a time
    std::vector<bool> took(2, false);
    std::vector<std::unique_ptr<QThread>> tills;
    for (int till = 0; till < 2; ++till) {
        tills.emplace_back(QThread::create([&, till] {
            std::unique_ptr<Database> own;
            {
                const std::lock_guard lock(opening);
                own = std::make_unique<Database>(u"kasa%1"_s.arg(till + 1), shop.db.place());
            }
            const auto taken = own->takeParkedSale(parked.parkId, u"kasa%1"_s.arg(till + 1),
                                                   parkMoment);
            took[size_t(till)] = taken.ok && taken.value.has_value();
            const std::lock_guard lock(opening);
            own.reset();
        }));
        tills.back()->start();
    }
    // The first to update holds the row; the other waits for it, not for the gate. Both are in
    // their statements once one waits at the gate and the other for the row or the gate.
    const QDeadlineTimer deadline(20000);
    while (scalar(gatekeeper, u"SELECT count(*) FROM pg_stat_activity WHERE wait_event_type"
                              " IN ('Lock', 'Advisory') AND datname = current_database()"_s)
               .toInt()
           < 2) {
        QVERIFY2(!deadline.hasExpired(), "both tills reach the gate");
        QTest::qWait(10);
    }
    QVERIFY(run(u"SELECT pg_advisory_unlock(%1)"_s.arg(gateKey)));
    for (const auto &till : tills)
        QVERIFY(till->wait(QDeadlineTimer(60000)));
    QCOMPARE(int(std::count(took.begin(), took.end(), true)), 1);
    QVERIFY(run(u"DROP TRIGGER gate ON parked_sales"_s));
}

void ParkedSalesTest::endedInTheCopyIsEndedOnTheServer_data()
{
    QTest::addColumn<bool>("sold");
    QTest::newRow("taken back and sold") << true;
    QTest::newRow("cleared by a manager the next day") << false;
}

// The server commits the parking, the answer is lost and the server stays away: the till parks
// the sale in its copy as well. Ended there while offline (taken back and sold, or cleared),
// it is ended on the server at catch-up: no till lists it, the Z report does not count it.
void ParkedSalesTest::endedInTheCopyIsEndedOnTheServer()
{
    QFETCH(bool, sold);
    TillBehindRelay behind;
    QVERIFY2(behind.problem().isEmpty(), qPrintable(behind.problem()));
    ServerRelay &relay = behind.relay;
    Database &check = behind.check;
    Till &till = behind.till;
    QDateTime &now = behind.now;
    till.setName(u"kasa1"_s);
    QCOMPARE(till.sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    relay.loseNextCommitAnswerAndGoAway();
    QCOMPARE(till.park(u"AYŞE"_s, QString()), ParkOutcome::Parked);
    QCOMPARE(check.openParkedFigures().value.count, 1);

    const auto kept = till.parkedSales();
    QCOMPARE(kept.value.size(), size_t(1));
    if (sold) {
        QCOMPARE(till.recall(kept.value.front(), u"AYŞE"_s).kind, Recall::Kind::Recalled);
        QVERIFY(till.complete(SalePayment::inCash(tl(8)), Till::Receipt::NotPrinted).stored());
    } else {
        now = parkMoment.addDays(1);
        const auto cleared = till.clearParkedSale(kept.value.front(), u"MÜDÜR"_s, u"gelmedi"_s);
        QVERIFY(cleared.ok && cleared.value);
    }
    relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QVERIFY(till.catchUp(10));

    QCOMPARE(check.openParkedFigures().value.count, 0);
    QVERIFY(till.parkedSales().value.empty());
    Till other(Database(u"other"_s, behind.shop.place()), behind.env.filePath(u"kopya2.db"_s),
               [&now] { return now; });
    other.setName(u"kasa2"_s);
    QVERIFY(other.parkedSales().value.empty());
    QCOMPARE(rows(check, u"satislar"_s), sold ? 1 : 0);
    QCOMPARE(scalar(check, sold ? u"SELECT taken_till FROM parked_sales"_s
                                : u"SELECT cleared_reason FROM parked_sales"_s)
                 .toString(),
             sold ? u"kasa1"_s : u"gelmedi"_s);
}

// The server commits the taking back and the answer is lost: the server holds the sale as
// taken, and the cashier, told it failed, taps the same sale again once the server answers:
// the sale comes to this till, and nobody else can take it.
void ParkedSalesTest::takenBackThroughALostCommitAnswerComesBackOnTheNextTap()
{
    TillBehindRelay behind;
    QVERIFY2(behind.problem().isEmpty(), qPrintable(behind.problem()));
    ServerRelay &relay = behind.relay;
    Database &check = behind.check;
    Till &till = behind.till;
    QCOMPARE(till.sell(u"1"_s, units(2)).kind, ScanResult::Kind::Added);
    QCOMPARE(till.park(u"AYŞE"_s, QString()), ParkOutcome::Parked);
    const ParkedSale parked = till.parkedSales().value.at(0);

    relay.loseNextCommitAnswerAndGoAway();
    QCOMPARE(till.recall(parked, u"AYŞE"_s).kind, Recall::Kind::Failed);
    QCOMPARE(relay.lostAnswers(), 1);
    QCOMPARE(till.cart().lineCount(), 0);
    relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));

    QCOMPARE(till.recall(parked, u"AYŞE"_s).kind, Recall::Kind::Recalled);
    QCOMPARE(cartOf(till), QStringList{u"1×2@4,00"_s});
    QVERIFY(till.complete(SalePayment::inCash(tl(8)), Till::Receipt::NotPrinted).stored());
    QCOMPARE(rows(check, u"satislar"_s), 1);
    QVERIFY(!check.takeParkedSale(parked.parkId, u"kasa2"_s, parkMoment).value);
}

QTEST_MAIN(ParkedSalesTest)
#include "tst_parkedsales.moc"
