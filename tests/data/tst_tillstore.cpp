#include "data/database.h"
#include "data/tillcopy.h"
#include "data/serverprobe.h"
#include "data/tillstore.h"
#include "datarows.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {
// A TCP port on the loopback that takes connections (the system completes them) and never says a
// word: a server that hangs.
class SilentListener {
public:
    SilentListener() : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_socket, 4) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    int port() const { return m_port; }

private:
    int m_socket;
    int m_port = 0;
};

// A till whose connection reaches a shop on the test server through a relay that can cut it off;
// its own copy goes into the test's folder.
struct TillBehindRelay {
    TestEnvironment env;
    TestDatabase shop{u"PostgreSQL"_s, env.folder()};
    ServerRelay relay{testServer()};
    Database server{u"till"_s, DatabasePlace::server(inSchema(relay.connection(), shop.schema()))};
    QString problem() const { return shop.problem().isEmpty() ? relay.problem() : shop.problem(); }
};

qint64 versionOf(Database &db)
{
    const DbResult<qint64> version = db.catalogueVersion();
    return version.ok ? version.value : -1;
}
}  // namespace

// What a till keeps of its own while it sells without the server, and how it gets back.
class TillStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogueVersionMovesWithTheCatalogueNotWithStock_data();
    void catalogueVersionMovesWithTheCatalogueNotWithStock();
    void keptSaleComesBackAsItWasKeptAndOnlyOnce();
    void copyFollowsTheCatalogue();
    void offlineCardSaleReachesTheServerWithItsPaymentAndAccountSaleIsRefused();
    void saleWhoseAnswerWasLostIsKeptAndStoredOnce();
    void offlineTillHasTheCampaignsItHadOnline();
    void databaseWithoutTheCountSellsOnTheServer();
    void refusedWaitingSaleKeepsItsPlaceInLine();
    void newSaleTheServerRefusesIsRefusedNotKept();
    void saleNotStoredSaysWhetherTheServerMayHoldIt();
    void serverProbeAnswersWithoutHoldingTheTill();
};

void TillStoreTest::catalogueVersionMovesWithTheCatalogueNotWithStock_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void TillStoreTest::catalogueVersionMovesWithTheCatalogueNotWithStock()
{
    QFETCH(QString, engine);
    TestEnvironment env;
    const TestDatabase shop(engine, env.folder());
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    Database db(u"t"_s, shop.place());
    qint64 seen = versionOf(db);
    QVERIFY(seen >= 0);
    const auto moved = [&db, &seen] {
        const qint64 now = versionOf(db);
        const bool changed = now != seen;
        seen = now;
        return changed;
    };

    QVERIFY(db.insertProduct(product(u"1"_s)));
    QVERIFY(moved());
    const qint64 no = db.productByBarcode(u"1"_s).value.value_or(Product{}).no;
    // A sale and a stock count change the stock only.
    QVERIFY(storedInCash(db, {saleLine(u"1"_s, 2)}));
    QVERIFY(db.changeProduct(no, {std::nullopt, std::nullopt, std::nullopt, 20.0, 8, std::nullopt}).ok);
    QVERIFY(!moved());
    QVERIFY(db.changeProduct(no, {std::nullopt, std::nullopt, 4.5, std::nullopt, 0, std::nullopt}).ok);
    QVERIFY(moved());
    QVERIFY(db.changeProduct(no, {u"SU 5 LT"_s, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt}).ok);
    QVERIFY(moved());
    QVERIFY(db.deleteProduct(no).value);
    QVERIFY(moved());
}

// Lines to the last bit of their figures, the moment to the second, the split payment; a sale
// kept twice (its KAYDET tried again) waits once; kept sales survive the program.
void TillStoreTest::keptSaleComesBackAsItWasKeptAndOnlyOnce()
{
    TestEnvironment env;
    const QString file = env.filePath(u"yerelkopya.db"_s);
    SaleLine line = saleLine(u"869001"_s, 1.234, at(u"2024-12-13 23:59:59"_s));
    line.urun = u"ÇAY 1000 GR"_s;
    line.toplam = 0.1 + 0.2;
    const SalePayment split{Money::fromNumber(1), Money::fromNumber(3.94), Money(), 0};
    const SalePayment cash = SalePayment::inCash(Money::fromKurus(30));
    {
        TillCopy copy(u"copy"_s, file);
        QVERIFY(copy.isOpen());
        QVERIFY(copy.keepSale({line, line}, u"a"_s, split));
        QVERIFY(copy.keepSale({line, line}, u"a"_s, split));
        QVERIFY(copy.keepSale({line}, u"b"_s, cash));
        QCOMPARE(copy.waitingCount().value_or(-1), 2);
    }
    TillCopy copy(u"copy"_s, file);
    const auto first = copy.nextWaiting(0);
    QVERIFY(first);
    QCOMPARE(first->saleId, u"a"_s);
    QCOMPARE(int(first->lines.size()), 2);
    const SaleLine &back = first->lines.front();
    QCOMPARE(back.tarih, line.tarih);
    QCOMPARE(back.urun, line.urun);
    QVERIFY(back.adet == line.adet && back.toplam == line.toplam && back.kar == line.kar);
    QVERIFY(first->payment == split);
    const auto second = copy.nextWaiting(first->seq);
    QVERIFY(second && second->saleId == u"b"_s && second->payment == cash);
    QVERIFY(!copy.nextWaiting(second->seq));
    QVERIFY(copy.sent({first->seq}));
    QCOMPARE(copy.waitingCount().value_or(-1), 1);
    QCOMPARE(copy.nextWaiting(0)->saleId, u"b"_s);
}

// A product renamed, one deleted and one added on the server: the next copy holds the
// catalogue as it is, and says which one.
void TillStoreTest::copyFollowsTheCatalogue()
{
    TestEnvironment env;
    TillCopy copy(u"copy"_s, env.filePath(u"yerelkopya.db"_s));
    QVERIFY(!copy.catalogueVersion());
    const auto numbered = [](qint64 no, const QString &barkod, const QString &urun) {
        Product made = product(barkod, urun);
        made.no = no;
        return made;
    };
    QVERIFY(copy.takeCatalogue({numbered(1, u"1"_s, u"SU"_s), numbered(2, u"2"_s, u"ÇAY"_s),
                                numbered(3, u"3"_s, u"UN"_s)},
                               7));
    QVERIFY(copy.takeCatalogue({numbered(1, u"1"_s, u"SU 5 LT"_s), numbered(3, u"3"_s, u"UN"_s),
                                numbered(4, u"4"_s, u"ŞEKER"_s)},
                               9));
    QCOMPARE(copy.catalogueVersion().value_or(0), 9);
    const auto name = [&copy](const QString &barkod) {
        const auto found = copy.productByBarcode(barkod);
        return found.ok && found.value ? found.value->urun : QString();
    };
    QCOMPARE(name(u"1"_s), u"SU 5 LT"_s);
    QCOMPARE(name(u"2"_s), QString());
    QCOMPARE(name(u"3"_s), u"UN"_s);
    QCOMPARE(name(u"4"_s), u"ŞEKER"_s);
}

void TillStoreTest::offlineCardSaleReachesTheServerWithItsPaymentAndAccountSaleIsRefused()
{
    TillBehindRelay till;
    QVERIFY2(till.problem().isEmpty(), qPrintable(till.problem()));
    const TestEnvironment &env = till.env;
    const TestDatabase &shop = till.shop;
    ServerRelay &relay = till.relay;
    Database &server = till.server;
    QVERIFY(server.insertProduct(product(u"1"_s)));
    const qint64 customer = addCustomer(server, u"AYŞE"_s);
    TillStore store(server, env.filePath(u"yerelkopya.db"_s));
    QVERIFY(store.canSellOffline());

    relay.setServerReachable(false);
    const auto found = store.productByBarcode(u"1"_s);
    QVERIFY(found.ok && found.value && found.value->urun == u"SU 1 LT"_s);
    QVERIFY(store.isOffline());
    SaleLine sold = saleLine(u"1"_s, 2);
    sold.kdv = found.value->kdv;
    const std::vector<SaleLine> lines{sold};
    QCOMPARE(store.storeSale(lines, u"card"_s, SalePayment::byCard(Money::fromNumber(8)),
                             LimitApproval::NotGiven),
             SaleStoreOutcome::Stored);
    // The server keeps the balance: a sale on account is not taken without it.
    QCOMPARE(store.storeSale(lines, u"account"_s,
                             SalePayment::onAccount(Money::fromNumber(8), customer),
                             LimitApproval::NotGiven),
             SaleStoreOutcome::Failed);
    QCOMPARE(store.whyNotStored(), TillStore::NotStored::NotSent);
    QCOMPARE(store.waitingSales(), 1);
    QVERIFY(!store.catchUp());

    relay.setServerReachable(true);
    QVERIFY(store.catchUp());
    QVERIFY(!store.isOffline());
    QCOMPARE(store.waitingSales(), 0);
    Database check(u"check"_s, shop.place());
    QCOMPARE(stockOf(check, u"1"_s), 8.0);
    QCOMPARE(scalar(check, u"SELECT kind || ' ' || card_kurus FROM sale_payments"
                           " WHERE sale_id = 'card'"_s)
                 .toString(),
             u"card 800"_s);
    QCOMPARE(rows(check, u"sale_payments"_s), 1);
    // The line sent later keeps the rate it was sold at offline.
    const auto stored = check.saleLinesInRange(sold.tarih, sold.tarih);
    QVERIFY(stored.ok && stored.value.size() == 1);
    QCOMPARE(stored.value.front().kdv, std::optional<int>(usualKdvRate));
}

// A campaign added on the server reaches the till's copy with the catalogue; cut off, the
// till works out the same savings from its copy.
void TillStoreTest::offlineTillHasTheCampaignsItHadOnline()
{
    TillBehindRelay till;
    QVERIFY2(till.problem().isEmpty(), qPrintable(till.problem()));
    Database &server = till.server;
    QVERIFY(server.insertProduct(product(u"1"_s)));
    QVERIFY(server.insertUser(u"Ayşe"_s, u"Gizli1"_s, roleManager, ActingManager{}));
    const ActingManager manager{server.userList().value.front().id, "Gizli1"};
    TillStore store(server, till.env.filePath(u"yerelkopya.db"_s));
    Campaign offer;
    offer.name = u"SU 3 AL 2 ÖDE"_s;
    offer.kind = CampaignKind::BuyPay;
    offer.barcodes = {u"1"_s};
    offer.firstDay = QDate(2027, 1, 1);
    offer.lastDay = QDate(2027, 1, 31);
    offer.count = 3;
    offer.payCount = 2;
    QVERIFY(server.addCampaign(offer, manager));
    QVERIFY(store.refreshCatalogue());
    const auto online = store.campaigns();
    QVERIFY(online.ok && online.value.size() == 1);

    till.relay.setServerReachable(false);
    const auto offline = store.campaigns();
    QVERIFY(store.isOffline());
    QVERIFY(offline.ok);
    QCOMPARE(offline.value, online.value);
    const std::vector<CampaignLine> cart{
        {u"1"_s, QString(), Quantity::units(6), Money::fromKurus(400)}};
    const QDateTime moment(QDate(2027, 1, 15), QTime(12, 0));
    QCOMPARE(savings(cart, offline.value, moment), std::vector{Money::fromKurus(800)});
}

// The server commits a sale and the answer never comes back, because the link went at that
// moment: the till keeps the sale, and sending it later stores nothing twice.
void TillStoreTest::saleWhoseAnswerWasLostIsKeptAndStoredOnce()
{
    TillBehindRelay till;
    QVERIFY2(till.problem().isEmpty(), qPrintable(till.problem()));
    const TestEnvironment &env = till.env;
    const TestDatabase &shop = till.shop;
    ServerRelay &relay = till.relay;
    Database &server = till.server;
    QVERIFY(server.insertProduct(product(u"1"_s)));
    TillStore store(server, env.filePath(u"yerelkopya.db"_s));
    const std::vector<SaleLine> lines{saleLine(u"1"_s, 3)};

    relay.loseNextCommitAnswerAndGoAway();
    QVERIFY(storedInCash(store, lines, u"answer lost"_s));
    QCOMPARE(relay.lostAnswers(), 1);
    QVERIFY(store.isOffline());
    QCOMPARE(store.waitingSales(), 1);
    Database check(u"check"_s, shop.place());
    QCOMPARE(rows(check, u"stored_sales"_s), 1);  // the commit went through

    relay.setServerReachable(true);
    QVERIFY(store.catchUp());
    QCOMPARE(store.waitingSales(), 0);
    QCOMPARE(rows(check, u"satislar"_s), 1);
    QCOMPARE(rows(check, u"stored_sales"_s), 1);
    QCOMPARE(stockOf(check, u"1"_s), 7.0);
}

// A database whose role could not give it the catalogue count (a role that may only read and
// write rows): the till sells on the server as before, with no copy to fall back on.
void TillStoreTest::databaseWithoutTheCountSellsOnTheServer()
{
    TestEnvironment env;
    const TestDatabase shop(u"PostgreSQL"_s, env.folder());
    QVERIFY2(shop.problem().isEmpty(), qPrintable(shop.problem()));
    Database server(u"till"_s, shop.place());
    QVERIFY(server.insertProduct(product(u"1"_s)));
    QVERIFY(exec(server.sql(), u"DROP TABLE catalogue_version"_s));
    QVERIFY(exec(server.sql(), u"DROP FUNCTION catalogue_changed() CASCADE"_s));
    TillStore store(server, env.filePath(u"yerelkopya.db"_s));
    QVERIFY(!store.isOffline());
    QVERIFY(!store.canSellOffline());
    const auto found = store.productByBarcode(u"1"_s);
    QVERIFY(found.ok && found.value);
    QVERIFY(storedInCash(store, {saleLine(u"1"_s, 2)}, u"sale"_s));
    QVERIFY(!store.isOffline());
    QCOMPARE(stockOf(server, u"1"_s), 8.0);
}

// The server answers again but refuses the first waiting sale (here a rule of its own): it stays
// first in line, a new sale waits behind it, and both go in their order once it is taken.
void TillStoreTest::refusedWaitingSaleKeepsItsPlaceInLine()
{
    TillBehindRelay till;
    QVERIFY2(till.problem().isEmpty(), qPrintable(till.problem()));
    const TestEnvironment &env = till.env;
    const TestDatabase &shop = till.shop;
    ServerRelay &relay = till.relay;
    Database &server = till.server;
    QVERIFY(server.insertProduct(product(u"1"_s)));
    QVERIFY(server.insertProduct(product(u"2"_s)));
    TillStore store(server, env.filePath(u"yerelkopya.db"_s));
    relay.setServerReachable(false);
    QVERIFY(storedInCash(store, {saleLine(u"1"_s, 1, at(u"2024-12-13 10:00:00"_s))}, u"first"_s));
    relay.setServerReachable(true);
    Database office(u"office"_s, shop.place());
    QVERIFY(exec(office.sql(), u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN"
                               " IF NEW.barkod = '1' THEN RAISE EXCEPTION 'no'; END IF;"
                               " RETURN NEW; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(exec(office.sql(), u"CREATE TRIGGER refuse BEFORE INSERT ON satislar FOR EACH ROW"
                               " EXECUTE FUNCTION refuse()"_s));

    QVERIFY(store.catchUp());
    QVERIFY(store.serverRefusedAWaitingSale());
    QVERIFY(storedInCash(store, {saleLine(u"2"_s, 1, at(u"2024-12-13 10:05:00"_s))}, u"second"_s));
    QCOMPARE(store.waitingSales(), 2);
    QCOMPARE(rows(office, u"satislar"_s), 0);

    QVERIFY(exec(office.sql(), u"DROP TRIGGER refuse ON satislar"_s));
    QVERIFY(store.catchUp());
    QVERIFY(!store.serverRefusedAWaitingSale());
    QCOMPARE(store.waitingSales(), 0);
    QCOMPARE(scalar(office, u"SELECT string_agg(barkod, ',' ORDER BY no) FROM satislar"_s)
                 .toString(),
             u"1,2"_s);
}

// The server answers and refuses a new sale (a rule of its own): the sale is not stored and not
// kept either, since the server had its say; the till stays online, cash and card alike.
void TillStoreTest::newSaleTheServerRefusesIsRefusedNotKept()
{
    TillBehindRelay till;
    QVERIFY2(till.problem().isEmpty(), qPrintable(till.problem()));
    Database &server = till.server;
    QVERIFY(server.insertProduct(product(u"1"_s)));
    TillStore store(server, till.env.filePath(u"yerelkopya.db"_s));
    QVERIFY(exec(server.sql(), u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN"
                               " RAISE EXCEPTION 'no'; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(exec(server.sql(), u"CREATE TRIGGER refuse BEFORE INSERT ON satislar FOR EACH ROW"
                               " EXECUTE FUNCTION refuse()"_s));

    const std::vector<SaleLine> lines{saleLine(u"1"_s, 1)};
    QVERIFY(!storedInCash(store, lines, u"cash"_s));
    QCOMPARE(store.storeSale(lines, u"card"_s, SalePayment::byCard(Money::fromNumber(4)),
                             LimitApproval::NotGiven),
             SaleStoreOutcome::Failed);
    QVERIFY(!store.isOffline());
    QCOMPARE(store.waitingSales(), 0);
    QCOMPARE(stockOf(server, u"1"_s), 10.0);
}

// A till without a copy (a folder stands where its file would be) keeps nothing: a sale whose
// commit answer was lost is not stored as far as the caller knows, but the server may hold it,
// and says so once it is back by counting the same identity as stored, while it refuses a new
// sale.
void TillStoreTest::saleNotStoredSaysWhetherTheServerMayHoldIt()
{
    TillBehindRelay till;
    QVERIFY2(till.problem().isEmpty(), qPrintable(till.problem()));
    Database &server = till.server;
    QVERIFY(server.insertProduct(product(u"1"_s)));
    const QString copyFile = till.env.filePath(u"yerelkopya.db"_s);
    QVERIFY(QDir().mkpath(copyFile));
    TillStore store(server, copyFile);
    QVERIFY(store.copyUnusable());
    const std::vector<SaleLine> lines{saleLine(u"1"_s, 1)};

    till.relay.loseNextCommitAnswerAndGoAway();
    QVERIFY(!storedInCash(store, lines, u"lost"_s));
    QCOMPARE(store.whyNotStored(), TillStore::NotStored::OutcomeUnknown);
    QCOMPARE(store.waitingSales(), 0);

    till.relay.setServerReachable(true);
    Database office(u"office"_s, till.shop.place());
    QVERIFY(exec(office.sql(), u"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN"
                               " RAISE EXCEPTION 'no'; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(exec(office.sql(), u"CREATE TRIGGER refuse BEFORE INSERT ON satislar FOR EACH ROW"
                               " EXECUTE FUNCTION refuse()"_s));
    QCOMPARE(store.storeSale(lines, u"refused"_s, SalePayment::byCard(Money::fromNumber(4)),
                             LimitApproval::NotGiven),
             SaleStoreOutcome::Failed);
    QCOMPARE(store.whyNotStored(), TillStore::NotStored::Refused);
    QVERIFY(storedInCash(store, lines, u"lost"_s));
    QCOMPARE(rows(office, u"satislar"_s), 1);
    QCOMPARE(stockOf(office, u"1"_s), 9.0);
}

// Through the relay: yes while the server answers, no once it is cut off. A host that takes the
// connection and then says nothing (a server hung, a half-open link) holds nothing: the event
// loop goes on while the probe waits.
void TillStoreTest::serverProbeAnswersWithoutHoldingTheTill()
{
    ServerRelay relay(testServer());
    QVERIFY2(relay.problem().isEmpty(), qPrintable(relay.problem()));
    ServerProbe probe(relay.connection());
    QSignalSpy answers(&probe, &ServerProbe::answered);
    probe.start();
    QVERIFY(answers.wait(10'000));
    QCOMPARE(answers.takeFirst().value(0).toBool(), true);
    relay.setServerReachable(false);
    probe.start();
    QVERIFY(answers.wait(10'000));
    QCOMPARE(answers.takeFirst().value(0).toBool(), false);

    const SilentListener silent;
    QVERIFY(silent.port() > 0);
    ServerProbe hung(u"host=127.0.0.1 port=%1 dbname=tavo"_s.arg(silent.port()));
    QSignalSpy hungAnswers(&hung, &ServerProbe::answered);
    QElapsedTimer held;
    held.start();
    hung.start();
    QVERIFY(held.elapsed() < 1000);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    QTest::qWait(1000);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QCOMPARE(hungAnswers.size(), 0);
    // The connection's time limit ends the question.
    QVERIFY(hungAnswers.wait(15'000));
    QCOMPARE(hungAnswers.takeFirst().value(0).toBool(), false);
}

QTEST_GUILESS_MAIN(TillStoreTest)
#include "tst_tillstore.moc"
