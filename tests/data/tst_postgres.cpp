#include "data/database.h"
#include "data/programfolder.h"
#include "testdatabases.h"
#include "datarows.h"
#include "serverrelay.h"
#include "testenvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

// What only a database server has: a schema that may hold other things, a connection string
// that must not carry a password, other sessions that get in the way, and a connection that
// can be lost and must come back.
class PostgresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptySchemaGetsTheThreeTables();
    void foreignSchemaIsLeftUntouched_data();
    void foreignSchemaIsLeftUntouched();
    void serverThatCannotBeReachedIsNamed_data();
    void serverThatCannotBeReachedIsNamed();
    void serverSettingsOpenTheSharedConnection();
    void conflictingSaleIsRetriedABoundedNumberOfTimes_data();
    void conflictingSaleIsRetriedABoundedNumberOfTimes();
    void lostConnectionFailsTheSaleThenComesBack();
    void saleWhoseCommitAnswerIsLostIsStoredOnce();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void PostgresTest::init()
{
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(u"PostgreSQL"_s, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
    QTest::failOnWarning(QRegularExpression(u"still in use|duplicate connection"_s));
}

void PostgresTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void PostgresTest::emptySchemaGetsTheThreeTables()
{
    Database db(u"t"_s, database->place());
    QCOMPARE(db.outcome(), OpenOutcome::Created);
    QVERIFY(db.problemMessage().isEmpty());
    QCOMPARE(scalar(db, u"SELECT string_agg(table_name || '(' || columns || ')', ' '"
                        " ORDER BY table_name) FROM (SELECT table_name, string_agg(column_name,"
                        " ',' ORDER BY ordinal_position) AS columns FROM information_schema.columns"
                        " WHERE table_schema = current_schema() GROUP BY table_name) t"_s)
                 .toString(),
             u"account_payments(no,customer_no,paid_at,cash_kurus,card_kurus,taken_by)"
             " catalogue_version(version,counted_in) customers(no,name,phone,limit_kurus,balance_kurus)"
             " deleted_sale_lines(no,tarih,barkod,urun,adet,fiyat,alis,kar,toplam,satis,"
             "deleted_at,deleted_by)"
             " kullanici(id,personeladi,sifre,yetki)"
             " sale_lines(line_no,sale_id)"
             " sale_payments(sale_id,paid_at,kind,cash_kurus,card_kurus,account_kurus,customer_no)"
             " satislar(no,tarih,barkod,urun,adet,fiyat,alis,kar,toplam,satis)"
             " stored_sales(sale_id,stored_at)"
             " urunler(no,barkod,urun,alis,satis,stok)"_s);
    // tarih compares byte by byte, as SQLite compares text, whatever the server's locale.
    QCOMPARE(scalar(db, u"SELECT collation_name FROM information_schema.columns WHERE"
                        " table_schema = current_schema() AND table_name = 'satislar'"
                        " AND column_name = 'tarih'"_s)
                 .toString(),
             u"C"_s);
    // Turkish letters are not ASCII: they keep their case in the barcode comparison, as on SQLite.
    QVERIFY(db.insertProduct({0, u"ŞA-1"_s, u"ŞEKER"_s, 1, 2, 3}));
    QVERIFY(db.productByBarcode(u"Şa-1"_s).value.has_value());
    QVERIFY(!db.productByBarcode(u"şa-1"_s).value.has_value());

    Database again(u"t"_s, database->place());
    QCOMPARE(again.outcome(), OpenOutcome::Opened);
    QCOMPARE(rows(again, u"urunler"_s), 1);
}

void PostgresTest::foreignSchemaIsLeftUntouched_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("another program's table")
        << QStringList{u"CREATE TABLE notlar (metin text)"_s};
    QTest::newRow("our table names with wrong columns")
        << QStringList{u"CREATE TABLE urunler (no integer, barkod text)"_s,
                       u"CREATE TABLE satislar (no integer)"_s,
                       u"CREATE TABLE kullanici (id integer)"_s};
}

void PostgresTest::foreignSchemaIsLeftUntouched()
{
    QFETCH(QStringList, statements);
    for (const QString &sql : statements)
        QVERIFY(onTestServer(u"SET search_path = "_s + database->schema() + u"; "_s + sql));
    Database db(u"t"_s, database->place());
    QCOMPARE(db.outcome(), OpenOutcome::NotDatabase);
    QVERIFY(!db.isOpen());
    QVERIFY2(db.problemMessage().contains(database->place().connection),
             qPrintable(db.problemMessage()));
    QVERIFY(!db.insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 3}));

    Database check(u"check"_s, DatabasePlace::server(testServer()));
    QCOMPARE(scalar(check, u"SELECT count(*) FROM information_schema.tables WHERE table_schema = '"_s
                               + database->schema() + u"'"_s)
                 .toInt(),
             statements.size());
}

void PostgresTest::serverThatCannotBeReachedIsNamed_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("named");  // how the message names the server
    const QString nowhere = u"host=/nonexistent/folder port=1 dbname=tavo user=kasa"_s;
    QTest::newRow("no server on that socket") << nowhere << u"bağlanılamadı"_s << nowhere;
    const QString noDatabase = testServer().replace(u"dbname=postgres"_s, u"dbname=yok_boyle"_s);
    QTest::newRow("no such database") << noDatabase << u"bağlanılamadı"_s << noDatabase;
    QTest::newRow("a password in the settings")
        << testServer() + u" password=gizli"_s << u".pgpass"_s
        << testServer() + u" password=*****"_s;
    QTest::newRow("a quoted password")
        << u"password = 'gi\\'zli x' "_s + nowhere << u".pgpass"_s
        << u"password = ***** "_s + nowhere;
    QTest::newRow("a password in an address")
        << u"postgresql://kasa:gizli@/tavo?host=/nonexistent&password=gizli&port=1"_s
        << u".pgpass"_s << u"postgresql://kasa:*****@/tavo?host=/nonexistent&password=*****&port=1"_s;
    QTest::newRow("no server named") << QString() << u"sunucu bilgisi yok"_s << QString();
}

// The login's message names the server, without a password, the login stays closed, and
// nothing is written anywhere.
void PostgresTest::serverThatCannotBeReachedIsNamed()
{
    QFETCH(QString, connection);
    QFETCH(QString, told);
    QFETCH(QString, named);
    Database db(u"t"_s, DatabasePlace::server(connection));
    QCOMPARE(db.outcome(), OpenOutcome::Failed);
    QVERIFY(!db.isOpen());
    const QString message = db.problemMessage();
    QVERIFY2(message.contains(told), qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(!message.contains(u"gizli"_s) && !message.contains(u"zli"_s), qPrintable(message));
    QVERIFY(!db.productByBarcode(u"1"_s).ok);
    QVERIFY(!db.storeSale({saleLine(u"1"_s, 1)}));
}

void PostgresTest::serverSettingsOpenTheSharedConnection()
{
    QCOMPARE(storedSetting(u"veritabani"_s), u"PostgreSQL"_s);
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::Created);
    QVERIFY(baglanti().insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 3}));
    QVERIFY2(!QFile::exists(ProgramFolder::databaseFile()), "no kelo.db beside the program");
    Database sales(u"satisbaglantisi"_s);
    QVERIFY(sales.productByBarcode(u"1"_s).value.has_value());
}

void PostgresTest::conflictingSaleIsRetriedABoundedNumberOfTimes_data()
{
    QTest::addColumn<QString>("errorCode");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("attempts");
    QTest::newRow("deadlock twice, then stored") << u"40P01"_s << 2 << true << 3;
    QTest::newRow("serialization failure once, then stored") << u"40001"_s << 1 << true << 2;
    QTest::newRow("conflicts without end: given up") << u"40001"_s << 100 << false << 5;
    QTest::newRow("any other error: not retried") << u"53100"_s << 100 << false << 1;
}

void PostgresTest::conflictingSaleIsRetriedABoundedNumberOfTimes()
{
    QFETCH(QString, errorCode);
    QFETCH(int, failures);
    QFETCH(bool, stored);
    QFETCH(int, attempts);
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 10}));
    // A sequence is not rolled back with the sale, so it counts the attempts.
    QVERIFY(exec(db.sql(), u"CREATE SEQUENCE attempts"_s));
    QVERIFY(exec(db.sql(), u"CREATE FUNCTION conflict() RETURNS trigger AS $$ BEGIN"
                     " IF nextval('attempts') <= %1 THEN RAISE EXCEPTION 'in the way'"
                     " USING ERRCODE = '%2'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s
                         .arg(failures)
                         .arg(errorCode)));
    QVERIFY(exec(db.sql(), u"CREATE TRIGGER conflict BEFORE UPDATE ON urunler FOR EACH ROW"
                     " EXECUTE FUNCTION conflict()"_s));

    QCOMPARE(db.storeSale({saleLine(u"1"_s, 3)}), stored);
    QCOMPARE(scalar(db, u"SELECT last_value FROM attempts"_s).toInt(), attempts);
    QCOMPARE(rows(db, u"satislar"_s), stored ? 1 : 0);
    QCOMPARE(stockOf(db, u"1"_s), stored ? 7.0 : 10.0);
}

// The server ends the session in the middle of a sale (as a server that stops does): the sale
// fails whole, and the next operation connects again by itself.
void PostgresTest::lostConnectionFailsTheSaleThenComesBack()
{
    Database db(u"satisbaglantisi"_s, database->place());
    for (const QString &barkod : {u"1"_s, u"2"_s, u"3"_s})
        QVERIFY(db.insertProduct({0, barkod, u"SU"_s, 1, 2, 10}));
    QVERIFY(exec(db.sql(), u"CREATE FUNCTION cut() RETURNS trigger AS $$ BEGIN"
                     " IF NEW.barkod = '3' THEN PERFORM pg_terminate_backend(pg_backend_pid());"
                     " END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(exec(db.sql(), u"CREATE TRIGGER cut BEFORE INSERT ON satislar FOR EACH ROW"
                     " EXECUTE FUNCTION cut()"_s));
    const std::vector<SaleLine> sale = {saleLine(u"1"_s, 1), saleLine(u"2"_s, 2),
                                        saleLine(u"3"_s, 3)};

    QVERIFY(!db.storeSale(sale));
    QVERIFY(onTestServer(u"DROP TRIGGER cut ON "_s + database->schema() + u".satislar"_s));

    QVERIFY2(db.storeSale(sale), "the connection came back by itself");
    QCOMPARE(rows(db, u"satislar"_s), 3);
    QCOMPARE(stockOf(db, u"3"_s), 7.0);
    QCOMPARE(stockOf(db, u"1"_s), 9.0);
}

// The server commits a sale and its answer never reaches the till (the connection breaks at that
// moment): the sale counts as stored, once, and the same sale saved again stores nothing more.
void PostgresTest::saleWhoseCommitAnswerIsLostIsStoredOnce()
{
    ServerRelay relay(testServer());
    QVERIFY2(relay.problem().isEmpty(), qPrintable(relay.problem()));
    Database db(u"satisbaglantisi"_s,
                DatabasePlace::server(inSchema(relay.connection(), database->schema())));
    QVERIFY2(db.isOpen(), qPrintable(db.problemMessage()));
    for (const QString &barkod : {u"1"_s, u"2"_s})
        QVERIFY(db.insertProduct({0, barkod, u"SU"_s, 1, 2, 10}));
    const std::vector<SaleLine> sale = {saleLine(u"1"_s, 1), saleLine(u"2"_s, 2)};
    const QString saleId = newSaleId();

    relay.loseNextCommitAnswer();
    QVERIFY2(db.storeSale(sale, saleId), "the sale the server committed counts as stored");
    QCOMPARE(relay.lostAnswers(), 1);
    QCOMPARE(rows(db, u"satislar"_s), 2);
    QCOMPARE(stockOf(db, u"1"_s), 9.0);
    QCOMPARE(stockOf(db, u"2"_s), 8.0);

    QVERIFY(db.storeSale(sale, saleId));
    QCOMPARE(rows(db, u"satislar"_s), 2);
    QCOMPARE(stockOf(db, u"2"_s), 8.0);
    QVERIFY(db.storeSale(sale));
    QCOMPARE(rows(db, u"satislar"_s), 4);
    QCOMPARE(stockOf(db, u"2"_s), 6.0);
}

QTEST_GUILESS_MAIN(PostgresTest)
#include "tst_postgres.moc"
