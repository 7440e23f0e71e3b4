#include "salesfixture.h"
#include "testdatabases.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// A till on a shared server: the server goes away in the middle of a sale, and the cashier
// saves the same cart again once it is back, without restarting the program.
class ServerSaleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void serverLostMidSaleKeepsTheCartAndTheNextSaveStoresIt();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> server;
    std::unique_ptr<SalesFixture> sales;
};

void ServerSaleTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = QDateTime(QDate(2024, 12, 13), QTime(14, 5, 9));
    server = std::make_unique<TestDatabase>(u"PostgreSQL"_s, env->folder());
    QVERIFY2(server->problem().isEmpty(), qPrintable(server->problem()));
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 4));
}

void ServerSaleTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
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

QTEST_MAIN(ServerSaleTest)
#include "tst_serversale.moc"
