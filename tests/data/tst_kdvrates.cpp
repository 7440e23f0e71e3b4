/*
 * Checks that a KDV rate survives the ways it is stored and changed: set on a product, moved by a
 * plan on its day, imported, carried in a till's copy, and kept in a sold line. The tests run on
 * SQLite and on PostgreSQL, and init() makes a new database for each. Several write through one
 * connection and read through a second on the same place, so that they see what was stored and not
 * what the writer remembers. Plans take effect when a rate is looked up, judged by the date given
 * to setToday(), so a test moves time by changing a variable.
 */
#include "data/database.h"
#include "data/tillcopy.h"
#include "datarows.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QSqlDatabase>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

// The plans' days are counted from this date, and the sale tests use the same day written as text.
const QDate monday(2026, 3, 2);

Product rated(const QString &barkod, int kdv)
{
    Product made = product(barkod);
    made.kdv = kdv;
    return made;
}

// Answers -1 for a failed read or a missing product. 0 would not do, since it is a valid rate,
// while -1 is refused as one.
int rateOf(Database &db, const QString &barkod)
{
    const auto found = db.productByBarcode(barkod);
    return found.ok && found.value ? found.value->kdv : -1;
}

// Answers 0 when the product is missing or the read fails; the import test relies on this to see
// that a product was not added.
qint64 noOf(Database &db, const QString &barkod)
{
    const auto found = db.productByBarcode(barkod);
    return found.ok && found.value ? found.value->no : 0;
}

// The shop's first manager, who may change rates on a server.
ActingManager firstManager(Database &db)
{
    // The acting manager is left empty because no user exists yet who could stand for the change.
    if (!db.insertUser(u"Ayşe"_s, u"Gizli1"_s, roleManager, ActingManager{}))
        return {};
    const auto users = db.userList();
    // The new user is the only one in a fresh database, so the first in the list is the right one.
    // The password goes along because a server checks it with the change.
    return {users.ok && !users.value.empty() ? users.value.front().id : 0, "Gizli1"};
}

// One piece whose price and total are the same amount, so a test can give a receipt's sums
// directly. An empty kdv means that the line has no rate, which is not the same as 0 %.
SaleLine lineAt(const QString &barkod, double toplam, std::optional<int> kdv,
                const QString &tarih = u"2026-03-02 10:00:00"_s)
{
    SaleLine line = saleLine(barkod, 1, at(tarih));
    line.fiyat = line.toplam = toplam;
    line.kdv = kdv;
    return line;
}

// The amounts are written out by the caller and not derived from each other, so an expected share
// does not repeat the calculation it checks.
Kdv::Share share(std::optional<int> rate, double total, double base, double kdv)
{
    return {rate, Money::fromNumber(total), Money::fromNumber(base), Money::fromNumber(kdv)};
}

}  // namespace

// The KDV rates as the data keeps them: per product, planned by date, per sold line.
class KdvRatesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void everyProductReadGivesItsRate();
    void firstOpeningGivesEveryProductTheDefaultOnce();
    void planAppliesFromItsDayAndNotToRatesSetLater();
    void plansOfOneDayMoveTheRateAsItStoodThatMorning_data();
    void plansOfOneDayMoveTheRateAsItStoodThatMorning();
    void copyFromBeforeRatesIsTakenAgain();
    void aProductChangeWritesItsRateWithIt_data();
    void aProductChangeWritesItsRateWithIt();
    void anImportWritesTheRatesWithTheProducts_data();
    void anImportWritesTheRatesWithTheProducts();
    void saleLinesKeepTheirRates();
    void kdvOfTheRangeIsTheSumOfItsReceipts();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

// Global data: each test below runs once per engine, and within that once per row of its own data.
void KdvRatesTest::initTestCase_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void KdvRatesTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
}

void KdvRatesTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    // Released before the check below, because a failing QVERIFY2 returns at once; after
    // endTest(), as in the other order of init().
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void KdvRatesTest::everyProductReadGivesItsRate()
{
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(rated(u"1"_s, 10)));
    QVERIFY(db.insertProduct(rated(u"2"_s, 1)));
    // 100 is refused and the product with it, which is why the list further down holds two.
    QVERIFY(!db.insertProduct(rated(u"3"_s, 100)));
    QCOMPARE(rateOf(db, u"1"_s), 10);
    const auto byNo = db.productByNo(noOf(db, u"2"_s));
    QVERIFY(byNo.ok && byNo.value && byNo.value->kdv == 1);
    // 0 must be stored as a rate of its own and not be taken for "none given", which would bring
    // back a default.
    QVERIFY(db.updateProduct(u"1"_s, rated(u"1"_s, 0)));
    const auto list = db.productList();
    QVERIFY(list.ok && list.value.size() == 2);
    QCOMPARE(list.value[0].kdv, 0);
    QCOMPARE(list.value[1].kdv, 1);

    const ActingManager manager = firstManager(db);
    // The version is how a till learns that its copy is old, so a change of rates alone has to
    // raise it.
    const qint64 before = db.catalogueVersion().value;
    QVERIFY(db.setKdvOfProducts({noOf(db, u"1"_s), noOf(db, u"2"_s)}, 20, manager));
    QVERIFY(db.catalogueVersion().value > before);
    Database other(u"other"_s, database->place());
    QCOMPARE(rateOf(other, u"1"_s), 20);
    QCOMPARE(rateOf(other, u"2"_s), 20);
    QVERIFY(!db.setKdvOfProducts({noOf(db, u"1"_s)}, -1, manager));
    // Only a server checks the manager's password, so a wrong one is tried only there.
    if (database->isServer())
        QVERIFY(!db.setKdvOfProducts({noOf(db, u"1"_s)}, 10, {manager.id, "yanlış"}));
    // Still 20 through the other connection: the refused calls wrote nothing.
    QCOMPARE(rateOf(other, u"1"_s), 20);
}

void KdvRatesTest::firstOpeningGivesEveryProductTheDefaultOnce()
{
    {
        // The rates are set to 1 so that the default given below can be told from what was there.
        // The block closes the connection before the same place is opened again.
        Database db(u"t"_s, database->place());
        QVERIFY(db.insertProduct(rated(u"1"_s, 1)));
        QVERIFY(db.insertProduct(rated(u"2"_s, 1)));
        // As the file was before rates were kept.
        QVERIFY(exec(db.sql(), u"DROP TABLE urun_kdv"_s));
    }
    DatabasePlace place = database->place();
    // Used on the next opening, which finds no table of rates and has to fill it: both products
    // come out at 10.
    place.defaultKdv = 10;
    qint64 version = 0;
    {
        Database db(u"t"_s, place);
        QCOMPARE(rateOf(db, u"1"_s), 10);
        QCOMPARE(rateOf(db, u"2"_s), 10);
        // Changed by hand after the filling. If a later opening filled the table again, this 1
        // would be lost.
        QVERIFY(db.updateProduct(u"2"_s, rated(u"2"_s, 1)));
        version = db.catalogueVersion().value;
        // A product another program adds has no rate of its own.
        QVERIFY(exec(db.sql(), u"INSERT INTO urunler (barkod, urun) VALUES ('3', 'UN')"_s));
    }
    // A different default shows who gets it and when: product 1 keeps the 10 it was filled with,
    // product 2 its own 1, and product 3, which has no stored rate, reads as 20.
    place.defaultKdv = 20;
    Database again(u"t"_s, place);
    QCOMPARE(rateOf(again, u"1"_s), 10);
    QCOMPARE(rateOf(again, u"2"_s), 1);
    QCOMPARE(rateOf(again, u"3"_s), 20);
    // One step for the added product and none for the opening itself; otherwise each start of the
    // program would make the tills take the catalogue again.
    QCOMPARE(again.catalogueVersion().value, version + 1);  // the other program's insert
}

void KdvRatesTest::planAppliesFromItsDayAndNotToRatesSetLater()
{
    // Declared before db, whose function for the date refers to this variable.
    QDate today = monday;
    Database db(u"t"_s, database->place());
    db.setToday([&today] { return today; });
    const ActingManager manager = firstManager(db);
    QVERIFY(db.insertProduct(rated(u"1"_s, 20)));
    QVERIFY(db.insertProduct(rated(u"2"_s, 10)));
    QVERIFY(db.insertProduct(rated(u"3"_s, 20)));
    // Another till looks up before, between and after the plans' writes, a day later.
    QDate otherToday = monday.addDays(1);
    Database other(u"other"_s, database->place());
    other.setToday([&otherToday] { return otherToday; });
    // This lookup comes before any plan exists, so the one after the plans are written shows that
    // the connection does not go on using what it first read.
    QCOMPARE(rateOf(other, u"1"_s), 20);
    // A plan for today is refused; the earliest day it can have is tomorrow.
    QVERIFY(!db.planKdvChange(monday, 20, 10, manager));
    const qint64 before = db.catalogueVersion().value;
    // A chain: 20 becomes 10 on day 1, 10 becomes 1 on day 3, 1 becomes 0 on day 9.
    QVERIFY(db.planKdvChange(monday.addDays(1), 20, 10, manager));
    QVERIFY(db.planKdvChange(monday.addDays(3), 10, 1, manager));
    QVERIFY(db.planKdvChange(monday.addDays(9), 1, 0, manager));
    QVERIFY(db.catalogueVersion().value > before);
    const auto plans = db.kdvPlans();
    QVERIFY(plans.ok && plans.value.size() == 3);
    // The plans come in order of their days, and the removals below pick them by position.
    QCOMPARE(plans.value[0].from, monday.addDays(1));
    QCOMPARE(rateOf(other, u"1"_s), 10);
    // The plan for day 9 can go, since by db's date it has not begun. On that day the other till
    // therefore finds product 1 at 1, after 20 → 10 → 1, and not at 0.
    QVERIFY(db.removeKdvPlan(plans.value[2].no, manager).value);
    otherToday = monday.addDays(9);
    QCOMPARE(rateOf(other, u"1"_s), 1);

    // A till sells from its copy of the catalogue, rates and plans.
    TillCopy copy(u"copy"_s, env->filePath(u"yerelkopya.db"_s));
    copy.setToday([&today] { return today; });
    // The copy is given the stored rates and the plans beside the products, so it can work out a
    // later day's rate without the database.
    QVERIFY(copy.takeCatalogue(db.productList().value, 1, db.productRates().value,
                               db.kdvPlans().value));
    const auto rateInCopy = [&copy](const QString &barkod) {
        const auto found = copy.productByBarcode(barkod);
        return found.ok && found.value ? found.value->kdv : -1;
    };

    QCOMPARE(rateOf(db, u"1"_s), 20);
    QCOMPARE(rateInCopy(u"1"_s), 20);
    // Moving the date is all that happens here: nothing is written and the copy is not taken
    // again, yet both give the new rate.
    today = monday.addDays(1);
    QCOMPARE(rateOf(db, u"1"_s), 10);
    QCOMPARE(rateInCopy(u"1"_s), 10);
    // Product 2 was at 10 already, and the plan of this day moves only products at 20.
    QCOMPARE(rateOf(db, u"2"_s), 10);
    // A plan whose day has come can no longer be removed, as rates already follow from it.
    QVERIFY(!db.removeKdvPlan(plans.value[0].no, manager).value);
    // Set by hand after the first plan's day: the first plan leaves it, the second moves it.
    today = monday.addDays(2);
    // Product 3 stood at 10 since the day before; this puts it back to 20 with a later date than
    // the first plan.
    QVERIFY(db.setKdvOfProducts({noOf(db, u"3"_s)}, 20, manager));
    QVERIFY(copy.takeCatalogue(db.productList().value, 2, db.productRates().value,
                               db.kdvPlans().value));
    today = monday.addDays(3);
    QCOMPARE(rateOf(db, u"1"_s), 1);
    QCOMPARE(rateOf(db, u"2"_s), 1);
    // The first plan is older than the rate set by hand, and the second moves only products at 10,
    // so 20 stays.
    QCOMPARE(rateOf(db, u"3"_s), 20);
    QCOMPARE(rateInCopy(u"1"_s), 1);
    QCOMPARE(rateInCopy(u"3"_s), 20);
}

// A decree may move two rates on one day ("1 → 10" and "10 → 20"): each product moves once,
// from the rate it had that morning.
void KdvRatesTest::plansOfOneDayMoveTheRateAsItStoodThatMorning_data()
{
    // The row "1 moves to 10" is the telling one: applying the day's plans one after the other
    // would carry it on to 20.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("inForce");
    QTest::newRow("1 moves to 10") << 1 << 10;
    QTest::newRow("10 moves to 20") << 10 << 20;
    QTest::newRow("20 stays") << 20 << 20;
}

void KdvRatesTest::plansOfOneDayMoveTheRateAsItStoodThatMorning()
{
    QFETCH(int, stored);
    QFETCH(int, inForce);
    const QDate decree(2027, 7, 10);
    // The first two plans share a day and the second starts from the first one's result. The
    // third, a month later, shows that plans of different days do follow on from each other.
    const std::vector<KdvPlan> plans{{1, decree, 1, 10}, {2, decree, 10, 20},
                                     {3, decree.addDays(30), 20, 18}};
    QCOMPARE(KdvRates::inForce(stored, decree.addDays(-5), plans, decree), inForce);
    // A plan counts from its own day on, so the day before still gives the stored rate.
    QCOMPARE(KdvRates::inForce(stored, decree.addDays(-5), plans, decree.addDays(-1)), stored);
    // A month on, the next plan moves what the first day left at 20.
    QCOMPARE(KdvRates::inForce(stored, decree.addDays(-5), plans, decree.addDays(30)),
             inForce == 20 ? 18 : inForce);
}

// A till's copy taken before rates were kept gets the default rate for every product when it is
// first opened; its catalogue version may still match the server's, so it must not count as
// up to date, or bread would sell at 20 % while the server is away.
void KdvRatesTest::copyFromBeforeRatesIsTakenAgain()
{
    const QString file = env->filePath(u"eskikopya.db"_s);
    {
        TillCopy copy(u"old copy"_s, file);
        QVERIFY(copy.takeCatalogue({product(u"1"_s)}, 7));
        // Shows that the version was kept, so that its absence at the end can only come from the
        // upgrade.
        QCOMPARE(copy.catalogueVersion().value_or(0), 7);
    }
    {
        // What the copy held before: no rate of a waiting line.
        QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old"_s);
        old.setDatabaseName(file);
        QVERIFY(old.open());
        // Taking the column away turns the file into a copy of the earlier form, which opening it
        // below has to notice.
        QVERIFY(exec(old, u"ALTER TABLE waiting_lines DROP COLUMN kdv"_s));
        old.close();
    }
    // Done outside the block, once old is gone: Qt warns when a connection is removed while a
    // QSqlDatabase still refers to it.
    QSqlDatabase::removeDatabase(u"old"_s);
    TillCopy upgraded(u"upgraded copy"_s, file);
    QVERIFY(upgraded.isOpen());
    // No version is left, so none the server has can match it and the catalogue is taken again.
    // The copy itself must still open.
    QVERIFY(!upgraded.catalogueVersion());
}

void KdvRatesTest::aProductChangeWritesItsRateWithIt_data()
{
    QTest::addColumn<double>("stockSeen");
    QTest::addColumn<int>("kdv");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("storedRate");
    // The change renames product 1 (stock 10, at 20 %), sets its stock and its rate.
    QTest::newRow("all written") << 10.0 << 10 << true << u"AYRAN"_s << 10;
    // The new name is valid and only the rate is not, so finding the old name shows that the two
    // are written together or not at all.
    QTest::newRow("rate refused: nothing written") << 10.0 << 100 << false << u"SU 1 LT"_s << 20;
    // The change was prepared with a stock of 9 in view while 10 is stored. That is no database
    // error, so ok is true although nothing was written; a caller cannot take ok alone for
    // "changed".
    QTest::newRow("stock moved: nothing written") << 9.0 << 10 << true << u"SU 1 LT"_s << 20;
}

void KdvRatesTest::aProductChangeWritesItsRateWithIt()
{
    QFETCH(double, stockSeen);
    QFETCH(int, kdv);
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(rated(u"1"_s, 20)));
    const qint64 no = noOf(db, u"1"_s);
    ProductChange change;
    change.urun = u"AYRAN"_s;
    change.stok = 7;
    // The stock the change was based on; it is written only if the stored stock still agrees.
    change.stockSeen = stockSeen;
    change.kdv = kdv;
    QTEST(db.changeProduct(no, change).ok, "ok");
    // Read through another connection, which sees only what was really committed.
    Database other(u"other"_s, database->place());
    const auto stored = other.productByNo(no);
    QVERIFY(stored.ok && stored.value);
    QTEST(stored.value->urun, "storedName");
    QTEST(stored.value->kdv, "storedRate");
}

void KdvRatesTest::anImportWritesTheRatesWithTheProducts_data()
{
    QTest::addColumn<int>("kdv");
    // The outcome is passed as a number so that QTEST can compare and print it without knowing the
    // enum.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("storedRate");
    QTest::addColumn<bool>("added");
    QTest::newRow("all written") << 1 << int(Database::ImportOutcome::Stored) << u"AYRAN"_s << 1 << true;
    // The refused rate belongs to the changed product, while the new one has a valid 10. That the
    // new one is missing too shows that the import is all or nothing.
    QTest::newRow("rate refused: nothing written")
        << 100 << int(Database::ImportOutcome::Failed) << u"SU 1 LT"_s << 20 << false;
}

void KdvRatesTest::anImportWritesTheRatesWithTheProducts()
{
    QFETCH(int, kdv);
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(rated(u"1"_s, 20)));
    const qint64 no = noOf(db, u"1"_s);
    ProductChange change;
    change.urun = u"AYRAN"_s;
    change.stockSeen = 10;
    change.kdv = kdv;
    // One new product and one change in a single call, to have both kinds share the same fate.
    QTEST(int(db.importProducts({rated(u"2"_s, 10)}, {{no, change}})), "outcome");
    Database other(u"other"_s, database->place());
    const auto stored = other.productByNo(no);
    QVERIFY(stored.ok && stored.value);
    QTEST(stored.value->urun, "storedName");
    QTEST(stored.value->kdv, "storedRate");
    QTEST(noOf(other, u"2"_s) != 0, "added");
}

void KdvRatesTest::saleLinesKeepTheirRates()
{
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(product(u"1"_s)));
    // Two lines of the same product in one receipt, one at 10 % and one without a rate: the rate
    // belongs to the line and is not looked up from the product when reading.
    const std::vector<SaleLine> cash{lineAt(u"1"_s, 4, 10), lineAt(u"1"_s, 4, std::nullopt)};
    QVERIFY(storedInCash(db, cash, u"a"_s));
    const std::vector<SaleLine> card{lineAt(u"1"_s, 4, 1, u"2026-03-02 11:00:00"_s)};
    QCOMPARE(db.storeSale(card, u"b"_s, SalePayment::byCard(Money::fromNumber(4))),
             SaleStoreOutcome::Stored);

    const QDateTime from = at(u"2026-03-02 00:00:00"_s);
    const QDateTime to = at(u"2026-03-02 23:59:59"_s);
    const auto newestFirst = db.saleLinesInRange(from, to);
    QVERIFY(newestFirst.ok && newestFirst.value.size() == 3);
    // The later card sale comes first, and within the cash sale the order is reversed as well, so
    // the 10 % line is last here and first in the Z report's reading.
    QCOMPARE(newestFirst.value[0].kdv, std::optional<int>(1));
    QCOMPARE(newestFirst.value[1].kdv, std::optional<int>());
    QCOMPARE(newestFirst.value[2].kdv, std::optional<int>(10));
    const auto oldestFirst = db.saleLinesForZReport(from, to);
    QVERIFY(oldestFirst.ok && oldestFirst.value.size() == 3);
    QCOMPARE(oldestFirst.value[0].kdv, std::optional<int>(10));
    QCOMPARE(oldestFirst.value[2].kdv, std::optional<int>(1));

    // Index 2 is the 10 % line. Deleting must carry its rate over into the record of deleted
    // lines.
    QVERIFY(db.deleteSaleLine(newestFirst.value[2].no, u"Ayşe"_s, at(u"2026-03-02 12:00:00"_s)).value);
    const auto deleted = db.deletedSaleLinesInRange(from, to);
    QVERIFY(deleted.ok && deleted.value.size() == 1);
    QCOMPARE(deleted.value[0].line.kdv, std::optional<int>(10));
    QCOMPARE(deleted.value[0].deletedBy, u"Ayşe"_s);
}

void KdvRatesTest::kdvOfTheRangeIsTheSumOfItsReceipts()
{
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(product(u"1"_s)));
    // Worked out by hand: sale a has 2,00 at 20 % (KDV 0,33 on the receipt, not 0,17 + 0,17),
    // sale b 2,00 (0,33): the day's 20 % KDV is 0,66, where 4,00 at once would be 0,67.
    QVERIFY(storedInCash(db, {lineAt(u"1"_s, 1, 20), lineAt(u"1"_s, 1, 20), lineAt(u"1"_s, 5.5, 10)},
                         u"a"_s));
    // 2,02 at 1 % holds 202 × 1 / 101 = 2 kuruş of KDV. It shares the receipt with a 20 % line, so
    // the rates have to be kept apart within a sale.
    QCOMPARE(db.storeSale({lineAt(u"1"_s, 2, 20), lineAt(u"1"_s, 2.02, 1)}, u"b"_s,
                          SalePayment::byCard(Money::fromNumber(4.02))),
             SaleStoreOutcome::Stored);
    QVERIFY(storedInCash(db, {lineAt(u"1"_s, 3, std::nullopt)}, u"c"_s));
    // A sale of the next day, outside the range; if it were counted, the 20 % turnover would be
    // 13,00 and not 4,00.
    QVERIFY(storedInCash(db, {lineAt(u"1"_s, 9, 20, u"2026-03-03 09:00:00"_s)}, u"d"_s));

    const QDateTime from = at(u"2026-03-02 00:00:00"_s);
    const QDateTime to = at(u"2026-03-02 23:59:59"_s);
    const auto shares = db.kdvSharesInRange(from, to);
    QVERIFY(shares.ok);
    // The order counts in the comparison: rates ascending, lines of no rate last, and those have
    // their whole total as base. At 20 % the base is 1,67 + 1,67 = 3,34.
    const std::vector<Kdv::Share> expected{share(1, 2.02, 2, 0.02), share(10, 5.5, 5, 0.5),
                                           share(20, 4, 3.34, 0.66),
                                           share(std::nullopt, 3, 3, 0)};
    QCOMPARE(shares.value, expected);

    // Sale b's 20 % line deleted: its KDV goes with it.
    const auto lines = db.saleLinesForZReport(from, to);
    QVERIFY(lines.ok);
    // Found by its total, which no other line of the day has; 2 is exact as a double, so comparing
    // with == works.
    const auto bLine = std::find_if(lines.value.begin(), lines.value.end(),
                                    [](const SaleLine &line) { return line.toplam == 2; });
    QVERIFY(bLine != lines.value.end());
    QVERIFY(db.deleteSaleLine(bLine->no).value);
    // Only sale a is left at 20 %: 2,00 with 0,33 KDV. Sale b's 1 % line stays, since a line is
    // deleted and not its receipt.
    const std::vector<Kdv::Share> afterDeletion{share(1, 2.02, 2, 0.02), share(10, 5.5, 5, 0.5),
                                                share(20, 2, 1.67, 0.33),
                                                share(std::nullopt, 3, 3, 0)};
    QCOMPARE(db.kdvSharesInRange(from, to).value, afterDeletion);
}

QTEST_MAIN(KdvRatesTest)
#include "tst_kdvrates.moc"
