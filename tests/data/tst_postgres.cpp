/*
 * Runs Database against a live PostgreSQL server, where other programs, other sessions and a
 * breaking connection can interfere. Each test gets its own environment and schema from init(),
 * and cleanup() releases them. Faults are produced on the server side: triggers raise errors or
 * end the session, a ServerRelay between program and server swallows the answer to a commit, and a
 * psql process plays a second till. The tests then count rows and stock to see whether a write
 * happened wholly, once or not at all. Repeated writes are recognised by their identity, so a test
 * that retries must pass the same id again.
 */
#include "data/database.h"
#include "data/programfolder.h"
#include "testdatabases.h"
#include "datarows.h"
#include "serverrelay.h"
#include "testenvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <functional>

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
    void everyWriteWhoseCommitAnswerIsLostIsStoredOnce_data();
    void everyWriteWhoseCommitAnswerIsLostIsStoredOnce();
    void lineDeletedAtTwoTillsAtOnceGoesBackOnce();

private:
    // Declared before the database so that it outlives it, as the database is made with this
    // environment's folder.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void PostgresTest::init()
{
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(u"PostgreSQL"_s, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
    // Qt only warns when a connection is removed while still in use or its name is added twice.
    // The pattern turns such a warning into a failure, and it is set here because it holds for one
    // test function at a time.
    QTest::failOnWarning(QRegularExpression(u"still in use|duplicate connection"_s));
}

void PostgresTest::cleanup()
{
    // Gathered before the database goes, but checked after it: a failing QVERIFY2 returns at once
    // and would otherwise leave the database standing.
    const QStringList looseEnds = endTest(env);
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void PostgresTest::emptySchemaGetsTheThreeTables()
{
    // Nothing has been created in the schema yet, so opening it must report Created and build the
    // tables itself.
    Database db(u"t"_s, database->place());
    QCOMPARE(db.outcome(), OpenOutcome::Created);
    QVERIFY(db.problemMessage().isEmpty());
    // The schema is flattened into one text, tables by name and columns in their declared order. A
    // table or column that is added, renamed or moved therefore has to be changed in the expected
    // text too, which goes well beyond the three tables of the test's name.
    QCOMPARE(
        scalar(db, u"SELECT string_agg(table_name || '(' || columns || ')', ' '"
                   " ORDER BY table_name) FROM (SELECT table_name, string_agg(column_name,"
                   " ',' ORDER BY ordinal_position) AS columns FROM information_schema.columns"
                   " WHERE table_schema = current_schema() GROUP BY table_name) t"_s)
            .toString(),
        u"account_payments(no,customer_no,paid_at,cash_kurus,card_kurus,taken_by)"
        " campaign_items(campaign_no,line,barkod,grup)"
        " campaigns(no,name,kind,first_day,last_day,from_time,to_time,weekdays,percent,"
        "amount_kurus,item_count,pay_count)"
        " catalogue_version(version,counted_in) customers(no,name,phone,limit_kurus,balance_kurus)"
        " deleted_sale_lines(no,tarih,barkod,urun,adet,fiyat,alis,kar,toplam,satis,"
        "deleted_at,deleted_by)"
        " kdv_plans(no,from_day,from_rate,to_rate)"
        " kullanici(id,personeladi,sifre,yetki)"
        " parked_lines(park_id,line,barkod,urun,adet,fiyat,alis,satis,kdv)"
        " parked_sales(park_id,sale_id,till,cashier,parked_at,note,total_kurus,taken_by,"
        "taken_at,taken_till,cleared_at,cleared_by,cleared_reason)"
        " refunded_sales(sale_id,cash,card,account)"
        " return_lines(no,return_id,line_no,barkod,urun,adet,toplam,kdv)"
        " returned_quantities(line_no,thousandths,kurus)"
        " returns(return_id,returned_at,sale_id,till_no,number,reason,returned_by,cash,card,"
        "account,customer_no)"
        " sale_kdv(line_no,sale_id,kdv)"
        " sale_lines(line_no,sale_id)"
        " sale_numbers(sale_id,till_no,number)"
        " sale_payments(sale_id,paid_at,kind,cash_kurus,card_kurus,account_kurus,customer_no)"
        " sale_savings(line_no,campaign_no,kurus)"
        " satislar(no,tarih,barkod,urun,adet,fiyat,alis,kar,toplam,satis)"
        " stored_sales(sale_id,stored_at)"
        " stored_writes(write_id,stored_at)"
        " tills(till_no,claimed_at,last_number)"
        " urun_gruplari(urun_no,grup)"
        " urun_kdv(urun_no,kdv,set_on)"
        " urunler(no,barkod,urun,alis,satis,stok)"_s);
    // The functions that act with the owner's rights are no one else's to run.
    QCOMPARE(scalar(db, u"SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid ="
                        " p.pronamespace WHERE n.nspname = current_schema() AND p.prosecdef"
                        " AND has_function_privilege('public', p.oid, 'EXECUTE')"_s)
                 .toInt(),
             0);
    // Without this check the count of zero above would also pass if the schema had no such
    // functions at all. PostgreSQL lets everyone execute a new function by default, so each one
    // needs that right taken away explicitly.
    QVERIFY(scalar(db, u"SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid ="
                       " p.pronamespace WHERE n.nspname = current_schema() AND p.prosecdef"_s)
                .toInt()
            > 0);
    // tarih compares byte by byte, as SQLite compares text, whatever the server's locale.
    QCOMPARE(scalar(db, u"SELECT collation_name FROM information_schema.columns WHERE"
                        " table_schema = current_schema() AND table_name = 'satislar'"
                        " AND column_name = 'tarih'"_s)
                 .toString(),
             u"C"_s);
    // Turkish letters are not ASCII: they keep their case in the barcode comparison, as on SQLite.
    QVERIFY(db.insertProduct({0, u"ŞA-1"_s, u"ŞEKER"_s, 1, 2, 3}));
    // Only the ASCII letter differs in case here, so the product is found; in the next lookup the
    // Ş itself differs, and it is not.
    QVERIFY(db.productByBarcode(u"Şa-1"_s).value.has_value());
    QVERIFY(!db.productByBarcode(u"şa-1"_s).value.has_value());

    // Opened under the same name while the first Database is still alive, so a duplicate
    // connection warning would fail the test through init(). Finding the tables already there, it
    // must report Opened and keep the product.
    Database again(u"t"_s, database->place());
    QCOMPARE(again.outcome(), OpenOutcome::Opened);
    QCOMPARE(rows(again, u"urunler"_s), 1);
}

void PostgresTest::foreignSchemaIsLeftUntouched_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("another program's table")
        << QStringList{u"CREATE TABLE notlar (metin text)"_s};
    // Familiar table names are not enough to take a schema for the program's own: the columns have
    // to match as well.
    QTest::newRow("our table names with wrong columns")
        << QStringList{u"CREATE TABLE urunler (no integer, barkod text)"_s,
                       u"CREATE TABLE satislar (no integer)"_s,
                       u"CREATE TABLE kullanici (id integer)"_s};
}

void PostgresTest::foreignSchemaIsLeftUntouched()
{
    QFETCH(QStringList, statements);
    // The search path is set in the same text as the statement, so that the table lands in this
    // test's schema and not in the server's default one.
    for (const QString &sql : statements)
        QVERIFY(onTestServer(u"SET search_path = "_s + database->schema() + u"; "_s + sql));
    Database db(u"t"_s, database->place());
    QCOMPARE(db.outcome(), OpenOutcome::NotDatabase);
    QVERIFY(!db.isOpen());
    // Named by its schema, as the settings give it.
    QVERIFY2(db.problemMessage().contains(u"search_path=%1'"_s.arg(database->schema())),
             qPrintable(db.problemMessage()));
    // A Database that refused to open answers writes with false, and the table count below shows
    // that it added nothing to the schema.
    QVERIFY(!db.insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 3}));

    // A second Database is needed to look, since the first one stayed closed. It connects without
    // the test's schema, so the schema is named in the query. The count must equal the tables made
    // above, one or three depending on the row.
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
    // Named as libpq reads the text: its keywords in libpq's order, the password left out.
    const QString nowhere = u"host=/nonexistent/folder port=1 dbname=tavo user=kasa"_s;
    const QString nowhereNamed = u"user=kasa dbname=tavo host=/nonexistent/folder port=1"_s;
    QTest::newRow("no server on that socket") << nowhere << u"bağlanılamadı"_s << nowhereNamed;
    // This relies on testServer() containing dbname=postgres; if that text changed, the
    // replacement would do nothing and the row would reach a database that exists.
    const QString noDatabase = testServer().replace(u"dbname=postgres"_s, u"dbname=yok_boyle"_s);
    QTest::newRow("no such database") << noDatabase << u"bağlanılamadı"_s << u"dbname=yok_boyle"_s;
    QTest::newRow("a password in the settings")
        << nowhere + u" password=gizli"_s << u".pgpass"_s << nowhereNamed;
    // libpq allows a backslash before a quote inside a quoted value. A password cut off at the
    // first quote would leave its tail in the message, which is what the test's search for zli
    // catches.
    QTest::newRow("a quoted password")
        << u"password = 'gi\\'zli x' "_s + nowhere << u".pgpass"_s << nowhereNamed;
    QTest::newRow("a password in an address")
        << u"postgresql://kasa:gizli@/tavo?host=/nonexistent/folder&password=gizli&port=1"_s
        << u".pgpass"_s << nowhereNamed;
    // The keyword only reads as password once the address is decoded, so a plain search of the
    // text for that word would miss it.
    QTest::newRow("a percent-encoded password keyword")
        << u"postgresql://kasa@/tavo?host=/nonexistent/folder&pass%77ord=gizli&port=1"_s
        << u".pgpass"_s << nowhereNamed;
    // The quote is never closed, so there are no settings to name the server by. The message says
    // that the text could not be read, and still must not repeat it.
    QTest::newRow("a text libpq cannot read")
        << u"host=/nonexistent password='gizli"_s << u"bağlanılamadı"_s << u"okunamadı"_s;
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
    // A failed login must not make later calls crash or seem to work: the read reports that it is
    // not ok, and the sale is refused.
    QVERIFY(!db.productByBarcode(u"1"_s).ok);
    QVERIFY(!storedInCash(db, {saleLine(u"1"_s, 1)}));
}

void PostgresTest::serverSettingsOpenTheSharedConnection()
{
    // The shared connection takes its place from the settings, so they have to name this engine
    // before baglantiac() is called.
    QCOMPARE(storedSetting(u"veritabani"_s), u"PostgreSQL"_s);
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::Created);
    QVERIFY(baglanti().insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 3}));
    QVERIFY2(!QFile::exists(ProgramFolder::databaseFile()), "no kelo.db beside the program");
    // No place is given, so it comes from the settings. Finding the product inserted through
    // baglanti() shows that both connections reach the same schema.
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
    // The trigger would go on failing for 100 attempts, so the count of 5 is the program's own
    // bound on how often it tries.
    QTest::newRow("conflicts without end: given up") << u"40001"_s << 100 << false << 5;
    // Only a deadlock or a serialization failure is worth another try. Any other error code ends
    // the sale after one attempt.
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
    // The first failures updates raise the error and later ones pass. With failures at 2, attempts
    // 1 and 2 fail and the third is stored, so the sequence ends at 3.
    QVERIFY(exec(db.sql(), u"CREATE FUNCTION conflict() RETURNS trigger AS $$ BEGIN"
                     " IF nextval('attempts') <= %1 THEN RAISE EXCEPTION 'in the way'"
                     " USING ERRCODE = '%2'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s
                         .arg(failures)
                         .arg(errorCode)));
    // Created after the product is in, and fired by the stock update. The sale has a single line,
    // so each attempt draws one number from the sequence; a second product would make it count
    // double.
    QVERIFY(exec(db.sql(), u"CREATE TRIGGER conflict BEFORE UPDATE ON urunler FOR EACH ROW"
                     " EXECUTE FUNCTION conflict()"_s));

    QCOMPARE(storedInCash(db, {saleLine(u"1"_s, 3)}), stored);
    QCOMPARE(scalar(db, u"SELECT last_value FROM attempts"_s).toInt(), attempts);
    // A sale given up leaves neither a line nor a stock change: 10 stays 10, while a stored one
    // takes 3 and leaves 7.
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
    // The session ends itself at the third line, after two lines were already inserted in the same
    // transaction, so the failure falls in the middle of the sale.
    QVERIFY(exec(db.sql(), u"CREATE FUNCTION cut() RETURNS trigger AS $$ BEGIN"
                     " IF NEW.barkod = '3' THEN PERFORM pg_terminate_backend(pg_backend_pid());"
                     " END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s));
    QVERIFY(exec(db.sql(), u"CREATE TRIGGER cut BEFORE INSERT ON satislar FOR EACH ROW"
                     " EXECUTE FUNCTION cut()"_s));
    const std::vector<SaleLine> sale = {saleLine(u"1"_s, 1), saleLine(u"2"_s, 2),
                                        saleLine(u"3"_s, 3)};

    QVERIFY(!storedInCash(db, sale));
    // Dropped through another session, as the till's own was cut. The next sale is then the first
    // call to find the connection lost, and has to restore it.
    QVERIFY(onTestServer(u"DROP TRIGGER cut ON "_s + database->schema() + u".satislar"_s));

    QVERIFY2(storedInCash(db, sale), "the connection came back by itself");
    // Exactly the three lines of the second try: anything kept from the broken one would raise the
    // count and lower the stock further.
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
    // The connection goes through the relay but into this test's schema, so that the relay sees
    // the commits of this Database.
    Database db(u"satisbaglantisi"_s,
                DatabasePlace::server(inSchema(relay.connection(), database->schema())));
    QVERIFY2(db.isOpen(), qPrintable(db.problemMessage()));
    for (const QString &barkod : {u"1"_s, u"2"_s})
        QVERIFY(db.insertProduct({0, barkod, u"SU"_s, 1, 2, 10}));
    const std::vector<SaleLine> sale = {saleLine(u"1"_s, 1), saleLine(u"2"_s, 2)};
    const QString saleId = newSaleId();

    // Armed only after the products are inserted; otherwise the commit of an insert would use up
    // the one lost answer.
    relay.loseNextCommitAnswer();
    QVERIFY2(storedInCash(db, sale, saleId), "the sale the server committed counts as stored");
    // Shows that the answer really was lost. Without this, a relay that passed everything on would
    // let the test succeed for the wrong reason.
    QCOMPARE(relay.lostAnswers(), 1);
    QCOMPARE(rows(db, u"satislar"_s), 2);
    QCOMPARE(stockOf(db, u"1"_s), 9.0);
    QCOMPARE(stockOf(db, u"2"_s), 8.0);

    // The same id stores nothing more. The call without an id that follows counts as a new sale,
    // so the lines go from 2 to 4 and the stock of product 2 from 8 to 6.
    QVERIFY(storedInCash(db, sale, saleId));
    QCOMPARE(rows(db, u"satislar"_s), 2);
    QCOMPARE(stockOf(db, u"2"_s), 8.0);
    QVERIFY(storedInCash(db, sale));
    QCOMPARE(rows(db, u"satislar"_s), 4);
    QCOMPARE(stockOf(db, u"2"_s), 6.0);
}

namespace {
// One kind of write, run with a given identity, and what the shop holds after it (the figures
// that would move if it were stored twice).
struct WriteCase {
    // Returns whether the program counts the write as stored. It is called twice with one id and
    // must return true both times.
    std::function<bool(Database &, const QString &writeId)> write;
    std::function<QString(Database &)> figures;
};
}  // namespace
// Lets QTest carry the type in a data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(WriteCase)

// The shop before each write: product 1 (stock 10), customer 1 owing 100,00 and a line of 3 of
// product 1 sold on its own (key 1).
void PostgresTest::everyWriteWhoseCommitAnswerIsLostIsStoredOnce_data()
{
    QTest::addColumn<WriteCase>("writeCase");
    QTest::addColumn<QString>("once");
    // The statement is captured by value, because the returned function runs in the test, long
    // after this one has returned.
    const auto scalarText = [](const QString &sql) {
        return [sql](Database &db) { return scalar(db, sql).toString(); };
    };
    // In kuruş: 10000 owed less 4000 leaves 6000, with one payment row. Stored twice it would read
    // 2000 2.
    QTest::newRow("payment received on an account")
        << WriteCase{[](Database &db, const QString &id) {
                         return db.receiveAccountPayment(1, Money::fromNumber(40), Money(),
                                                         at(u"2024-12-13 15:00:00"_s), u"Ayşe"_s,
                                                         id);
                     },
                     scalarText(u"SELECT balance_kurus || ' ' || (SELECT count(*) FROM"
                                " account_payments) FROM customers WHERE no = 1"_s)}
        << u"6000 1"_s;
    // One new product and one new price in a single write: two products afterwards, the highest
    // price being the 5 set on product 1.
    QTest::newRow("catalogue import")
        << WriteCase{[](Database &db, const QString &id) {
                         ProductUpdate price{1, {}};
                         price.change.satis = 5;
                         return db.importProducts({product(u"2"_s)}, {price}, id)
                                == Database::ImportOutcome::Stored;
                     },
                     scalarText(u"SELECT count(*) || ' ' || max(satis) FROM urunler"_s)}
        << u"2 5"_s;
    // No line left, one copy kept, and the stock back from 10 to 13. The repeat must still return
    // true although the line is gone, because it carries the id of the deletion that succeeded.
    QTest::newRow("sale line deleted")
        << WriteCase{[](Database &db, const QString &id) {
                         const DbResult<bool> deleted =
                             db.deleteSaleLine(1, u"Ayşe"_s, at(u"2024-12-13 15:00:00"_s), id);
                         return deleted.ok && deleted.value;
                     },
                     scalarText(u"SELECT (SELECT count(*) FROM satislar) || ' ' || (SELECT"
                                " count(*) FROM deleted_sale_lines) || ' ' || stok FROM urunler"
                                " WHERE no = 1"_s)}
        << u"0 1 13"_s;
    // The customer set up by the test is the first, so this one makes two.
    QTest::newRow("new customer")
        << WriteCase{[](Database &db, const QString &id) {
                         return db.insertCustomer({0, u"MEHMET"_s, u"0555"_s, std::nullopt, {}},
                                                  id);
                     },
                     scalarText(u"SELECT count(*) FROM customers"_s)}
        << u"2"_s;
    QTest::newRow("new user")
        << WriteCase{[](Database &db, const QString &id) {
                         return db.insertUser(u"Veli"_s, u"1"_s, roleCashier, ActingManager{}, id);
                     },
                     scalarText(u"SELECT count(*) FROM kullanici"_s)}
        << u"1"_s;
}

// The server commits and its answer never reaches the till: the write counts as stored, once,
// and the same write asked again (a button pressed again) stores nothing more.
void PostgresTest::everyWriteWhoseCommitAnswerIsLostIsStoredOnce()
{
    QFETCH(WriteCase, writeCase);
    QFETCH(QString, once);
    ServerRelay relay(testServer());
    QVERIFY2(relay.problem().isEmpty(), qPrintable(relay.problem()));
    Database db(u"baglanti"_s, DatabasePlace::server(inSchema(relay.connection(), database->schema())));
    QVERIFY2(db.isOpen(), qPrintable(db.problemMessage()));
    // The writes name product, customer and line by key 1, so this setup has to come first in an
    // empty schema. The sale lowers the stock, which is then put back to 10 so that the figures
    // start from a round number.
    QVERIFY(db.insertProduct(product(u"1"_s)));
    QCOMPARE(addCustomer(db, u"AYŞE"_s), 1);
    QVERIFY(exec(db.sql(), u"UPDATE customers SET balance_kurus = 10000"_s));
    QVERIFY(storedInCash(db, {saleLine(u"1"_s, 3)}));
    QVERIFY(exec(db.sql(), u"UPDATE urunler SET stok = 10"_s));
    const QString writeId = newWriteId();

    // All the setup has committed by now, so the lost answer belongs to the write under test.
    relay.loseNextCommitAnswer();
    QVERIFY2(writeCase.write(db, writeId), "the write the server committed counts as stored");
    QCOMPARE(relay.lostAnswers(), 1);
    QCOMPARE(writeCase.figures(db), once);
    // The connection works normally this time; only the repeated id keeps the write from being
    // stored again.
    QVERIFY(writeCase.write(db, writeId));
    QCOMPARE(writeCase.figures(db), once);
}

// Another till is in the middle of deleting line 1 (psql, as a till's transaction does it: the
// line out, its copy kept, the goods back) while this till deletes it too: the goods go back
// once, one copy is kept, and this till is told the line is gone.
void PostgresTest::lineDeletedAtTwoTillsAtOnceGoesBackOnce()
{
    const QString psql = QStandardPaths::findExecutable(u"psql"_s);
    QVERIFY2(!psql.isEmpty(), "psql (package postgresql-client) is needed");
    const QString server = inSchema(testServer(), database->schema());
    Database till(u"satisbaglantisi"_s, DatabasePlace::server(server));
    QVERIFY2(till.isOpen(), qPrintable(till.problemMessage()));
    QVERIFY(till.insertProduct(product(u"1"_s, u"SU"_s, 6)));
    QVERIFY(storedInCash(till, {saleLine(u"1"_s, 3)}));
    QCOMPARE(stockOf(till, u"1"_s), 3.0);

    // A separate process is needed because deleteSaleLine() blocks this thread while the other
    // transaction is open. ON_ERROR_STOP makes psql exit with an error when a statement fails,
    // which the exit code check depends on.
    QProcess otherTill;
    otherTill.start(psql, {u"-v"_s, u"ON_ERROR_STOP=1"_s, u"-q"_s, server});
    QVERIFY(otherTill.waitForStarted());
    otherTill.write("BEGIN;\n"
                    "INSERT INTO deleted_sale_lines (no, tarih, barkod, urun, adet, fiyat, alis,"
                    " kar, toplam, satis, deleted_at, deleted_by) SELECT no, tarih, barkod, urun,"
                    " adet, fiyat, alis, kar, toplam, satis, '2024-12-13 15:00:00', 'Kasa 2'"
                    " FROM satislar WHERE no = 1;\n"
                    "DELETE FROM satislar WHERE no = 1;\n"
                    "UPDATE urunler SET stok = stok + 3 WHERE no = 1;\n"
                    "SELECT pg_sleep(2);\nCOMMIT;\n");
    // psql leaves when its input ends; without this the wait for it to finish would run out.
    otherTill.closeWriteChannel();
    // Until the other till holds the line and waits before its commit.
    const QDeadlineTimer deadline(20000);
    // The sleep is the last statement before the commit, so once it is active the line is deleted
    // but not yet committed. The pattern is anchored at its start, which keeps this polling query
    // from matching itself.
    while (scalar(till, u"SELECT count(*) FROM pg_stat_activity WHERE state = 'active'"
                        " AND query LIKE 'SELECT pg_sleep%'"_s)
               .toInt()
           == 0) {
        QVERIFY2(!deadline.hasExpired() && otherTill.state() == QProcess::Running,
                 otherTill.readAllStandardError().constData());
        // Waiting with qWait() keeps events running, so the process state tested above stays
        // current.
        QTest::qWait(20);
    }

    const DbResult<bool> deleted = till.deleteSaleLine(1, u"Kasa 1"_s, at(u"2024-12-13 15:00:01"_s));
    QVERIFY(otherTill.waitForFinished(20000));
    QCOMPARE(otherTill.exitCode(), 0);
    // A line that someone else deleted first is not an error: the call is ok, and its value says
    // that this till deleted nothing.
    QVERIFY(deleted.ok);
    QVERIFY2(!deleted.value, "the other till deleted the line first");
    // The stock went 6, 3 after the sale and 6 again; goods put back twice would make 9. The copy
    // that was kept names the till that came first.
    QCOMPARE(stockOf(till, u"1"_s), 6.0);
    QCOMPARE(rows(till, u"deleted_sale_lines"_s), 1);
    QCOMPARE(scalar(till, u"SELECT deleted_by FROM deleted_sale_lines"_s).toString(), u"Kasa 2"_s);
}

QTEST_GUILESS_MAIN(PostgresTest)
#include "tst_postgres.moc"
