#include "datarows.h"
#include "salesfixture.h"
#include "serverrelay.h"
#include "testdatabases.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// A till on a shared server: the server goes away in the middle of a sale, and the cashier
// scans or saves again once it is back, without restarting the program. The till reaches the
// server through a relay that can cut it off.
class ServerSaleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void serverLostMidSaleKeepsTheCartAndTheNextSaveStoresIt();
    void scanWhileTheServerIsDownSellsOnceItIsBack();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> server;
    std::unique_ptr<ServerRelay> relay;
    std::unique_ptr<SalesFixture> sales;
};

void ServerSaleTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9));
    server = std::make_unique<TestDatabase>(u"PostgreSQL"_s, env->folder());
    QVERIFY2(server->problem().isEmpty(), qPrintable(server->problem()));
    relay = std::make_unique<ServerRelay>(testServer());
    QVERIFY2(relay->problem().isEmpty(), qPrintable(relay->problem()));
    storeSetting(u"sunucu"_s, inSchema(relay->connection(), server->schema()));
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 4));
}

void ServerSaleTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    relay.reset();
    server.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ServerSaleTest::serverLostMidSaleKeepsTheCartAndTheNextSaveStoresIt()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    // The server ends the till's session while the second line is being written.
    QVERIFY(QSqlQuery(sales->data.sql())
                .exec(u"CREATE FUNCTION cut() RETURNS trigger AS $$ BEGIN IF NEW.barkod = '2'"
                      " THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF;"
                      " RETURN NEW; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(QSqlQuery(sales->data.sql())
                .exec(u"CREATE TRIGGER cut BEFORE INSERT ON satislar FOR EACH ROW"
                      " EXECUTE FUNCTION cut()"_s));

    QVERIFY(sales->tap("kaydet"));
    QVERIFY(env->platform.lastMessage().startsWith(u"SATIŞ KAYDEDİLEMEDİ"_s));
    QCOMPARE(sales->rows(), 4);  // heading, both lines, entry row
    QCOMPARE(sales->caption("toplam"), u"13,80"_s);

    QVERIFY(onTestServer(u"DROP TRIGGER cut ON "_s + server->schema() + u".satislar"_s));
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->saleRowCount(), 2);
    QCOMPARE(sales->stockOf("2"), 3.0);
    QCOMPARE(env->platform.messages.size(), 1);
}

// A scan while the server is down says so (the product may well exist) and keeps the cart;
// once the server is back, Enter sells the same barcode.
void ServerSaleTest::scanWhileTheServerIsDownSellsOnceItIsBack()
{
    QVERIFY(sales->scan("1"));
    relay->setServerReachable(false);
    QVERIFY(sales->scan("2"));
    const QString told = u"Veritabanı sunucusuna ulaşılamadı:\n"_s + storedSetting(u"sunucu"_s)
                         + u"\n\nÜrün aranamadı."_s;
    QVERIFY2(env->platform.lastMessage().startsWith(told), qPrintable(env->platform.lastMessage()));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(sales->rows(), 3);
    sales->pressInBarcode(Qt::Key_Return);  // still down: said again
    QCOMPARE(env->platform.messages.size(), 2);
    QCOMPARE(sales->edit("barkod")->text(), u"2"_s);

    relay->setServerReachable(true);
    sales->pressInBarcode(Qt::Key_Return);
    QCOMPARE(env->platform.messages.size(), 2);
    QCOMPARE(sales->rows(), 4);
    QCOMPARE(sales->caption("toplam"), u"13,80"_s);
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->tap("kaydet"));
    Database check(u"check"_s, server->place());
    QCOMPARE(DataRows::stockOf(check, u"2"_s), 3.0);
}

QTEST_MAIN(ServerSaleTest)
#include "tst_serversale.moc"
