/*
 * Checks the Database class against a real SQLite file and a real PostgreSQL database through its
 * public operations, with raw SQL where a test must plant or read something those operations do
 * not offer. init gives a test a fresh environment and an empty database, the test opens one or
 * more named connections on place(), and cleanup collects what was left behind and takes the
 * database down. Several tests open two connections on the same place to act as two tills. The
 * all-or-nothing tests plant a failing trigger with makeStepFail, check that nothing was written,
 * then call mendStep and repeat the operation. Expected figures follow from the rows built by the
 * DataRows helpers, whose products start with a stock of 10 unless told otherwise and whose sale
 * lines sell at 4 with a cost of 2.5.
 */
#include "common/datetimes.h"
#include "data/database.h"
#include "data/passwords.h"
#include "data/programfolder.h"
#include "testdatabases.h"
#include "datarows.h"
#include "testenvironment.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QScopeGuard>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace DataRows;

// The named operations, on every engine: each test runs once per row of initTestCase_data.
class DatabaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup()
    {
        // The loose ends are gathered first and judged last: QVERIFY2 returns from the function
        // when it fails, which would skip the reset between them.
        const QStringList looseEnds = endTest(env);
        database.reset();
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void productOperations();
    void duplicateBarcodesActOnTheFirstRow();
    void productChangeKeepsWhatOthersWroteMeanwhile_data();
    void productChangeKeepsWhatOthersWroteMeanwhile();
    void textIsStoredAndFoundAsTyped_data();
    void textIsStoredAndFoundAsTyped();
    void barcodesMatchWithoutRegardToLetterCase_data();
    void barcodesMatchWithoutRegardToLetterCase();
    void barcodesAndNamesAreCutTo50Characters();
    void rowWrittenThroughOneConnectionIsSeenThroughAnother();
    void rangesIncludeBothEnds();
    void emptyRangeHasEmptyTotals();
    void momentsReadBackAcrossSummerTimeChanges();
    void storeSaleWritesLinesAndLowersStock();
    void storeSaleIsAllOrNothing_data();
    void storeSaleIsAllOrNothing();
    void deletedLineIsKeptAndItsGoodsGoBackOnTheShelf();
    void deletingALineIsAllOrNothing_data();
    void deletingALineIsAllOrNothing();
    void lastManagerStaysWhateverTwoTillsDo();
    void users();
    void legacyPlainPasswordLogsInThenIsHashed();
    void twoTillsSellingTheLastUnitBothSucceed();
    void databaseOfOursMadeByAnotherToolGetsItsIndexes();
    void reopeningByNameClosesTheEarlierConnection();
    void sharedConnection();

private:
    // Both helpers dereference `database`, so they may be called between init and cleanup, not
    // before or after.
    const DatabasePlace &place() const { return database->place(); }
    bool onServer() const { return database->isServer(); }
    // Makes `step` ("INSERT ON satislar") fail as a full disk or a broken row would: for the rows
    // with barcode `barcode`, or every row when none is given. mendStep takes the fault away.
    [[nodiscard]] bool makeStepFail(Database &db, const QString &step, const QString &barcode = {});
    // Takes the same `step` text that was given to makeStepFail, because on the server the
    // trigger's table is read out of it.
    [[nodiscard]] bool mendStep(Database &db, const QString &step);
    // Declared before `database`, so it is destroyed after it: the database was built with this
    // environment's folder.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void DatabaseTest::initTestCase_data()
{
    // This is QtTest's global table, read in init with QFETCH_GLOBAL. It is multiplied with a
    // test's own data table, so a test with two rows of its own runs four times.
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

// Order matters: the environment comes first because its folder is handed to the database. A
// failed check here keeps QtTest from running the test function itself. The warning rule is set
// here and not once for the whole run, since QtTest drops it when a test function ends.
void DatabaseTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
    // A connection left in use or replaced behind its owner's back is a leak.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use|duplicate connection")));
}

// Plants a BEFORE trigger with the fixed name `fault`, so a table can hold one at a time. `step`
// is an operation and a table in trigger syntax and goes into the statement as it stands. The
// result tells whether the trigger was created.
bool DatabaseTest::makeStepFail(Database &db, const QString &step, const QString &barcode)
{
    // An inserted row exists only as NEW and a deleted one only as OLD. An UPDATE has both and is
    // matched by OLD, the barcode before the change.
    const QString row = step.startsWith(u"INSERT") ? u"NEW"_s : u"OLD"_s;
    // For "INSERT ON satislar" and barcode 3 this gives NEW.barkod = '3'. Without a barcode it
    // stays empty, and each engine below writes "every row" in its own way.
    const QString condition =
        barcode.isEmpty() ? QString() : u"%1.barkod = '%2'"_s.arg(row, barcode);
    // PostgreSQL triggers call a function, so two statements are needed, and the second is tried
    // only if the first worked. IF cannot do without an expression, hence `true` for an empty
    // condition. The function has to return a row, since a null from a BEFORE trigger would
    // quietly skip the operation.
    if (onServer())
        return exec(db.sql(), u"CREATE FUNCTION fault() RETURNS trigger AS $$ BEGIN IF %1 THEN"
                              " RAISE EXCEPTION 'disk fault'; END IF; RETURN %2; END $$"
                              " LANGUAGE plpgsql"_s
                                  .arg(condition.isEmpty() ? u"true"_s : condition, row))
               && exec(db.sql(), u"CREATE TRIGGER fault BEFORE %1 FOR EACH ROW"
                                 " EXECUTE FUNCTION fault()"_s.arg(step));
    // SQLite takes the body inside the trigger, and a missing WHEN means every row. RAISE(ABORT)
    // undoes the current statement but leaves the transaction open with its earlier changes, so
    // undoing those is up to the operation being tested.
    return exec(db.sql(), u"CREATE TRIGGER fault BEFORE %1 %2"
                          " BEGIN SELECT RAISE(ABORT, 'disk fault'); END"_s
                              .arg(step, condition.isEmpty() ? QString() : u"WHEN "_s + condition));
}

bool DatabaseTest::mendStep(Database &db, const QString &step)
{
    // PostgreSQL wants the table named: the third word of "UPDATE ON urunler" is urunler. The
    // function fault() stays behind there, so a second makeStepFail on the same database would
    // fail at CREATE FUNCTION.
    return exec(db.sql(), onServer() ? u"DROP TRIGGER fault ON %1"_s.arg(step.section(u' ', 2))
                                     : u"DROP TRIGGER fault"_s);
}

// Walks one product through its whole life. The steps build on each other: the keys 1, 2 and 3
// come from the order of the inserts, and each stock figure from the step before it.
void DatabaseTest::productOperations()
{
    Database db(QStringLiteral("t"), place());
    // The key passed in is 0, yet the row is read back with 1: the database numbers the rows, not
    // the caller.
    QVERIFY(db.insertProduct({0, QStringLiteral("8690000000011"), QStringLiteral("ÇAY 1 KG"),
                              80.5, 99.9, 12}));
    QVERIFY(db.insertProduct(product(QStringLiteral("8690000000028"))));

    const auto found = db.productByBarcode(QStringLiteral("8690000000011"));
    QVERIFY(found.ok);
    QVERIFY(found.value.has_value());
    QCOMPARE(found.value->no, 1);
    QCOMPARE(found.value->urun, QStringLiteral("ÇAY 1 KG"));
    QCOMPARE(found.value->alis, 80.5);
    QCOMPARE(found.value->satis, 99.9);
    QCOMPARE(found.value->stok, 12.0);

    // A result has two parts: `ok` says the query ran, and an empty `value` says no row matched. A
    // barcode that is not there is therefore an answer, not an error.
    const auto missing = db.productByBarcode(QStringLiteral("123"));
    QVERIFY(missing.ok);
    QVERIFY(!missing.value.has_value());
    QCOMPARE(db.barcodeTaken(QStringLiteral("8690000000028")).value, true);
    QCOMPARE(db.barcodeTaken(QStringLiteral("123")).value, false);
    QVERIFY(db.barcodeTaken(QStringLiteral("123")).ok);

    // The row is looked up by its old barcode and given a new one in the same call. It keeps key
    // 1, and the old barcode finds nothing afterwards.
    QVERIFY(db.updateProduct(QStringLiteral("8690000000011"),
                             {0, QStringLiteral("111"), QStringLiteral("ÇAY 500 G"), 40, 50, 3}));
    QVERIFY(!db.productByBarcode(QStringLiteral("8690000000011")).value);
    const Product updated = *db.productByBarcode(QStringLiteral("111")).value;
    QCOMPARE(updated.no, 1);
    QCOMPARE(updated.urun, QStringLiteral("ÇAY 500 G"));
    QCOMPARE(updated.satis, 50.0);
    // An update that meets no row reports false, unlike lowerStock further down, which reports
    // success for an unknown barcode.
    QVERIFY2(!db.updateProduct(QStringLiteral("123"), product(QStringLiteral("5"))),
             "nothing was saved");

    // The update set the stock to 3, so this leaves 1.5, and taking 4 more leaves -2.5.
    QVERIFY(db.lowerStock(QStringLiteral("111"), 1.5));
    QCOMPARE(stockOf(db, QStringLiteral("111")), 1.5);
    QVERIFY(db.lowerStock(QStringLiteral("111"), 4));
    QCOMPARE(stockOf(db, QStringLiteral("111")), -2.5);  // nothing stops negative stock
    QVERIFY2(db.lowerStock(QStringLiteral("123"), 1), "no such product is no failure");

    const auto list = db.productList();
    QVERIFY(list.ok);
    QCOMPARE(list.value.size(), 2u);
    QCOMPARE(list.value[0].barkod, QStringLiteral("111"));
    QCOMPARE(list.value[1].barkod, QStringLiteral("8690000000028"));
    // The stock figures come in the same order as the product list. The second product was not
    // touched, so it still shows the helper's prices, 4 and 2.5.
    const auto figures = db.stockFigures();
    QVERIFY(figures.ok);
    QCOMPARE(figures.value.size(), 2u);
    QCOMPARE(figures.value[0].stok, -2.5);
    QCOMPARE(figures.value[1].satis, 4.0);
    QCOMPARE(figures.value[1].alis, 2.5);

    // `value` tells whether a row was removed, `ok` whether the statement ran. The second delete
    // of the same key separates the two.
    QVERIFY(db.deleteProduct(1).value);
    QCOMPARE(db.productList().value.size(), 1u);
    const auto again = db.deleteProduct(1);
    QVERIFY2(again.ok && !again.value, "nothing left to delete is no failure");
    QVERIFY(db.insertProduct(product(QStringLiteral("9"))));
    QCOMPARE(db.productByBarcode(QStringLiteral("9")).value->no, 3);  // numbers are not reused
}

// Barcodes are not unique in the table. Calls that take a barcode act on the matching row with the
// lowest key, and calls that take a key reach the others.
void DatabaseTest::duplicateBarcodesActOnTheFirstRow()
{
    Database db(QStringLiteral("t"), place());
    QVERIFY(db.insertProduct(product(QStringLiteral("5"), QStringLiteral("first"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("5"), QStringLiteral("second"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("5"), QStringLiteral("third"), 10)));
    QVERIFY(db.deleteProduct(1).value);  // the first is now the one with the lowest remaining key

    QCOMPARE(db.productByBarcode(QStringLiteral("5")).value->urun, QStringLiteral("second"));
    // 10 - 4 = 6, and the update then writes 6 as well. It is the third row, still at 10 under its
    // old name, that shows neither call touched more than one row.
    QVERIFY(db.lowerStock(QStringLiteral("5"), 4));
    QVERIFY(db.updateProduct(QStringLiteral("5"), product(QStringLiteral("5"),
                                                          QStringLiteral("renamed"), 6)));
    const auto list = db.productList().value;
    QCOMPARE(list.size(), 2u);
    QCOMPARE(list[0].urun, QStringLiteral("renamed"));
    QCOMPARE(list[0].stok, 6.0);
    QCOMPARE(list[1].urun, QStringLiteral("third"));
    QCOMPARE(list[1].stok, 10.0);

    // By its key the second row of a shared barcode is reached, and nothing else changes.
    ProductChange rename;
    // Only the name is set. Fields left unset in a ProductChange are not written, which the
    // unchanged stock of 10 below confirms.
    rename.urun = QStringLiteral("by no");
    // Key 3 is the third insert. By barcode, key 2 would have been chosen.
    const auto byNo = db.changeProduct(3, rename);
    QVERIFY(byNo.ok);
    QCOMPARE(byNo.value.outcome, ProductChangeResult::Outcome::Written);
    const auto after = db.productList().value;
    QCOMPARE(after[0].urun, QStringLiteral("renamed"));
    QCOMPARE(after[1].urun, QStringLiteral("by no"));
    QCOMPARE(after[1].stok, 10.0);
    QCOMPARE(db.productByNo(3).value->urun, QStringLiteral("by no"));
    QVERIFY(db.productByNo(1).ok && !db.productByNo(1).value);
    // Key 1 was deleted above. Changing a row that has gone is an answer of its own, Gone, with
    // `ok` still true.
    const auto missing = db.changeProduct(1, rename);
    QVERIFY(missing.ok);
    QCOMPARE(missing.value.outcome, ProductChangeResult::Outcome::Gone);
}

// The product editor's change against a sale made through another connection (another till)
// since the editor was filled: the fields the manager did not change keep what the sale left;
// a stock typed over a figure that has moved is refused and the current one is told.
void DatabaseTest::productChangeKeepsWhatOthersWroteMeanwhile_data()
{
    // `stockSeen` is the figure the editor showed when it was filled, and the two stored columns
    // are what the table must hold afterwards. The product starts with stock 10 and price 4, and
    // the sale in between takes 3.
    QTest::addColumn<bool>("stockTyped");
    QTest::addColumn<double>("stockSeen");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("storedStock");
    QTest::addColumn<double>("storedPrice");
    using Outcome = ProductChangeResult::Outcome;
    // The stock seen, 10, no longer matches the stored 7, but that does not matter while no stock
    // was typed.
    QTest::newRow("price only: the sale's stock stays") << false << 10.0 << int(Outcome::Written)
                                                        << 7.0 << 5.5;
    // The refusal covers the whole change: the new price is not written either, so 4 stays beside
    // the stock of 7.
    QTest::newRow("stock typed over a moved figure: refused") << true << 10.0
                                                              << int(Outcome::StockMoved) << 7.0
                                                              << 4.0;
    // The figure seen is the 7 the sale left, so the typed 20 replaces it.
    QTest::newRow("stock typed over the current figure: written") << true << 7.0
                                                                  << int(Outcome::Written) << 20.0
                                                                  << 5.5;
}

// The change is asked for twice, and the second answer must equal the first. In the last data row
// the stock is 20 by then and no longer the 7 that was seen, yet the answer is still Written
// because the stored values are already the wanted ones.
void DatabaseTest::productChangeKeepsWhatOthersWroteMeanwhile()
{
    QFETCH(bool, stockTyped);
    QFETCH(double, stockSeen);
    QFETCH(int, outcome);
    QFETCH(double, storedStock);
    QFETCH(double, storedPrice);
    Database editor(QStringLiteral("t"), place());
    QVERIFY(editor.insertProduct({0, u"1"_s, u"SU"_s, 2, 4, 10}));
    // A second connection to the same place under another name. The same name would close the
    // editor's connection, as reopeningByNameClosesTheEarlierConnection shows.
    Database till(QStringLiteral("till"), place());
    QVERIFY(storedInCash(till, {saleLine(u"1"_s, 3)}));

    ProductChange change;
    change.satis = 5.5;
    if (stockTyped)
        change.stok = 20;
    // Set in every case, also when no stock was typed, so the first data row proves that a stale
    // figure alone refuses nothing.
    change.stockSeen = stockSeen;
    const auto changed = editor.changeProduct(1, change);
    QVERIFY(changed.ok);
    QCOMPARE(int(changed.value.outcome), outcome);
    if (changed.value.outcome == ProductChangeResult::Outcome::StockMoved)
        QCOMPARE(changed.value.storedStock, 7.0);
    // Read through the till's connection, so the editor's change must have been committed to be
    // seen here. Cost and name were not part of the change and must be as inserted.
    const Product stored = *till.productByBarcode(u"1"_s).value;
    QCOMPARE(stored.stok, storedStock);
    QCOMPARE(stored.satis, storedPrice);
    QCOMPARE(stored.alis, 2.0);
    QCOMPARE(stored.urun, u"SU"_s);
    // The same change asked again (its first answer lost) finds itself written.
    QCOMPARE(int(editor.changeProduct(1, change).value.outcome), outcome);
}

void DatabaseTest::textIsStoredAndFoundAsTyped_data()
{
    // Each lookalike is what the text would become, or would also match, if it were not handled as
    // plain data: a lost quote turns 12'3 into 123.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lookalike");  // stored too; must not be found for `text`
    QTest::newRow("quote") << "12'3" << "123";
    QTest::newRow("double quote and semicolon") << "1\";DROP TABLE urunler;--" << "1";
    // In a LIKE comparison % stands for any run of characters and _ for exactly one, so 1% would
    // also find 12 and 1_3 would find 123.
    QTest::newRow("percent") << "1%" << "12";
    QTest::newRow("underscore") << "1_3" << "123";
    // The C++ literal is the three characters 1, backslash and 3. Taken as an escape, the
    // backslash would vanish and leave 13.
    QTest::newRow("backslash") << "1\\3" << "13";
    QTest::newRow("Turkish letters") << "ŞEKER İçli ğüöı" << "SEKER Icli guoi";
    QTest::newRow("blanks kept") << " 77 " << "77";
}

void DatabaseTest::textIsStoredAndFoundAsTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, lookalike);
    Database db(QStringLiteral("t"), place());
    // The lookalike goes in first and so has the lower key. If both rows matched, it would be the
    // one returned, and the checks below would notice.
    QVERIFY(db.insertProduct(product(lookalike, QStringLiteral("lookalike"))));
    QVERIFY(db.insertProduct(product(text, text)));
    const auto found = db.productByBarcode(text);
    QVERIFY(found.ok);
    QVERIFY(found.value.has_value());
    QCOMPARE(found.value->barkod, text);
    QCOMPARE(found.value->urun, text);
    QVERIFY(db.updateProduct(text, product(text, QStringLiteral("changed"))));
    // The update by `text` must have left the lookalike's row alone.
    QCOMPARE(db.productByBarcode(lookalike).value->urun, QStringLiteral("lookalike"));

    // The same text is tried as a user's name, which goes into a different table.
    QVERIFY(db.insertUser(text, QString(), roleCashier, ActingManager{}));
    QCOMPARE(db.userList().value.at(0).personeladi, text);
    QCOMPARE(rows(db, QStringLiteral("urunler")), 2);
}

// Capitals occur on the stored side in one row and on the asked side in another, so folding just
// one of the two would not pass.
void DatabaseTest::barcodesMatchWithoutRegardToLetterCase_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::newRow("lower case asked") << "ABC-1" << "abc-1";
    QTest::newRow("upper case asked") << "abc-1" << "ABC-1";
    QTest::newRow("mixed") << "Kod7x" << "kOD7X";
}

void DatabaseTest::barcodesMatchWithoutRegardToLetterCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    Database db(QStringLiteral("t"), place());
    QVERIFY(db.insertProduct(product(stored)));
    const auto found = db.productByBarcode(asked);
    QVERIFY(found.ok);
    QVERIFY(found.value.has_value());
    // The lookup ignores case, but the barcode comes back as it was stored, not as it was asked.
    QCOMPARE(found.value->barkod, stored);
    QCOMPARE(db.barcodeTaken(asked).value, true);
    // The sale finds the product by the other spelling too: 10 - 3 = 7, and lowerStock then takes
    // 2 more, leaving 5.
    QVERIFY(storedInCash(db, {saleLine(asked, 3)}));
    QCOMPARE(stockOf(db, stored), 7.0);
    QVERIFY(db.lowerStock(asked, 2));
    QCOMPARE(stockOf(db, stored), 5.0);
    QVERIFY(db.updateProduct(asked, product(stored, QStringLiteral("renamed"), 1)));
    QCOMPARE(db.productList().value.at(0).urun, QStringLiteral("renamed"));
    // Still one row: none of the calls took the other spelling for a new product.
    QCOMPARE(rows(db, QStringLiteral("urunler")), 1);
}

void DatabaseTest::barcodesAndNamesAreCutTo50Characters()
{
    Database db(QStringLiteral("t"), place());
    // 58 characters, of which the last 8 must go.
    const QString longBarcode = QString(50, QLatin1Char('1')) + QStringLiteral("23456789");
    // 49 letters A and three Ğ, so a cut at 50 keeps exactly one Ğ. That letter takes two bytes in
    // UTF-8, so a limit counted in bytes would give a different result.
    const QString longName = QString(49, QLatin1Char('A')) + QStringLiteral("ĞĞĞ");
    QVERIFY(db.insertProduct(product(longBarcode, longName)));
    const Product stored = db.productList().value.at(0);
    QCOMPARE(stored.barkod, longBarcode.left(50));
    QCOMPARE(stored.urun, longName.left(50));
    // The barcode asked for is cut in the same way as the stored one. Otherwise the full 58
    // characters would never equal the 50 in the table.
    QVERIFY2(db.productByBarcode(longBarcode).value.has_value(), "found as typed");
    QVERIFY(db.productByBarcode(longBarcode.left(50)).value.has_value());
    QCOMPARE(db.barcodeTaken(longBarcode).value, true);

    // The sale line carries the long barcode. It must still lower the right product, 10 - 2 = 8,
    // and be stored with the cut barcode.
    QVERIFY(storedInCash(db, {saleLine(longBarcode, 2)}));
    QCOMPARE(db.productList().value.at(0).stok, 8.0);
    const auto lines = db.saleLinesInRange(at(QStringLiteral("2024-12-13 00:00:00")),
                                           at(QStringLiteral("2024-12-13 23:59:59")));
    QCOMPARE(lines.value.at(0).barkod, longBarcode.left(50));

    // 104 characters, beginning with the same 50 as `longName`, which is why the expected value
    // can be taken from the shorter name.
    QVERIFY(db.insertUser(longName + longName, QStringLiteral("1"), roleManager, ActingManager{}));
    QCOMPARE(db.userList().value.at(0).personeladi, longName.left(50));
}

void DatabaseTest::rowWrittenThroughOneConnectionIsSeenThroughAnother()
{
    Database shared(QStringLiteral("baglanti"), place());
    Database sales(QStringLiteral("satisbaglantisi"), place());
    // The first connection has already set the database up, so the second one finds it there and
    // reports Opened instead of Created.
    QCOMPARE(sales.outcome(), OpenOutcome::Opened);
    // Each reads first, so a statement kept from that read would show an old snapshot.
    QVERIFY(!shared.productByBarcode(QStringLiteral("1")).value);
    QVERIFY(!shared.saleTotalsInRange(at(QStringLiteral("2024-12-13 00:00:00")),
                                      at(QStringLiteral("2024-12-13 23:59:59")))
                 .value.toplam);
    QVERIFY(sales.productList().value.empty());

    // From here one connection writes and the other reads, and at the end the roles are swapped.
    QVERIFY(sales.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(shared.productByBarcode(QStringLiteral("1")).value.has_value());
    // insertSaleLine writes the line alone and leaves the stock as it is: after the separate
    // lowerStock of 2 below, the stock is 8 and not 6. The total read in between is 2 x 4 = 8.
    QVERIFY(sales.insertSaleLine(saleLine(QStringLiteral("1"), 2)));
    QCOMPARE(shared.saleTotalsInRange(at(QStringLiteral("2024-12-13 00:00:00")),
                                      at(QStringLiteral("2024-12-13 23:59:59")))
                 .value.toplam,
             8.0);
    QVERIFY(shared.lowerStock(QStringLiteral("1"), 2));
    QCOMPARE(sales.productList().value.at(0).stok, 8.0);
}

void DatabaseTest::rangesIncludeBothEnds()
{
    Database db(QStringLiteral("t"), place());
    // Barcodes 1 and 5 lie one second outside the day, 2 and 4 exactly on its ends. Barcode 6 is
    // inserted last but has the same moment as 3, which tests how ties are ordered.
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1, at(u"2024-12-12 23:59:59"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("2"), 2, at(u"2024-12-13 00:00:00"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("3"), 3, at(u"2024-12-13 12:00:00"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("4"), 4, at(u"2024-12-13 23:59:59"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("5"), 5, at(u"2024-12-14 00:00:00"_s))));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("6"), 6, at(u"2024-12-13 12:00:00"_s))));
    const QDateTime from = at(u"2024-12-13 00:00:00"_s);
    const QDateTime to = at(u"2024-12-13 23:59:59"_s);

    const auto newestFirst = db.saleLinesInRange(from, to);
    QVERIFY(newestFirst.ok);
    QStringList barcodes;
    for (const SaleLine &line : newestFirst.value)
        barcodes << line.barkod;
    // Of the two lines at 12:00 the one inserted later comes first here, and last in the
    // oldest-first list below, so the two lists are exact mirrors.
    QCOMPARE(barcodes, QStringList({u"4"_s, u"6"_s, u"3"_s, u"2"_s}));
    const SaleLine &last = newestFirst.value.front();
    QCOMPARE(last.tarih, at(u"2024-12-13 23:59:59"_s));
    QCOMPARE(last.urun, QStringLiteral("SU 1 LT"));
    // For 4 units at a price of 4 and a cost of 2.5 the total is 16 and the profit 4 x 1.5 = 6.
    // The line's `satis` holds 1.5, not the selling price, which is in `fiyat`.
    QCOMPARE(last.adet, 4.0);
    QCOMPARE(last.fiyat, 4.0);
    QCOMPARE(last.alis, 2.5);
    QCOMPARE(last.kar, 6.0);
    QCOMPARE(last.toplam, 16.0);
    QCOMPARE(last.satis, 1.5);

    const auto oldestFirst = db.saleLinesForZReport(from, to);
    QVERIFY(oldestFirst.ok);
    barcodes.clear();
    for (const SaleLine &line : oldestFirst.value)
        barcodes << line.barkod;
    QCOMPARE(barcodes, QStringList({u"2"_s, u"3"_s, u"6"_s, u"4"_s}));

    const auto summary = db.saleSummaryForZReport(from, to);
    QVERIFY(summary.ok);
    // The four lines in the range have quantities 2, 3, 6 and 4, together 15. That makes 15 x 4 =
    // 60 in total and 15 x 1.5 = 22.5 in profit.
    QCOMPARE(summary.value.count, 4);
    QCOMPARE(summary.value.first, from);
    QCOMPARE(summary.value.last, to);
    QCOMPARE(summary.value.toplam, 60.0);

    const auto totals = db.saleTotalsInRange(from, to);
    QVERIFY(totals.ok);
    QCOMPARE(totals.value.adet, 15.0);
    QCOMPARE(totals.value.toplam, 60.0);
    QCOMPARE(totals.value.kar, 22.5);

    const qint64 newest = newestFirst.value.front().no;
    // The newest line is barcode 4 with quantity 4, so 15 - 4 = 11 remain.
    QVERIFY(db.deleteSaleLine(newest).value);
    QCOMPARE(db.saleTotalsInRange(from, to).value.adet, 11.0);
    // A line deleted meanwhile elsewhere: the delete finds nothing and says so.
    const DbResult<bool> again = db.deleteSaleLine(newest);
    QVERIFY(again.ok);
    QVERIFY(!again.value);
}

void DatabaseTest::emptyRangeHasEmptyTotals()
{
    Database db(QStringLiteral("t"), place());
    // The table is not empty. Its one line lies a second past the end of the range asked for.
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1, at(u"2024-12-14 00:00:00"_s))));
    const auto totals =
        db.saleTotalsInRange(at(u"2024-12-13 00:00:00"_s), at(u"2024-12-13 23:59:59"_s));
    QVERIFY(totals.ok);
    // Totals over no lines are absent, not zero, just as SQL's sum over no rows is null. The Z
    // report summary below differs: its total is 0, and its first and last moments are invalid.
    QVERIFY(!totals.value.adet.has_value());
    QVERIFY(!totals.value.toplam.has_value());
    QVERIFY(!totals.value.kar.has_value());
    const auto lines = db.saleLinesInRange(at(u"2024-12-13 00:00:00"_s), at(u"2024-12-13 23:59:59"_s));
    QVERIFY(lines.ok);
    QVERIFY(lines.value.empty());
    const auto summary =
        db.saleSummaryForZReport(at(u"2024-12-13 00:00:00"_s), at(u"2024-12-13 23:59:59"_s));
    QVERIFY(summary.ok);
    QCOMPARE(summary.value.count, 0);
    QVERIFY(!summary.value.first.isValid());
    QVERIFY(!summary.value.last.isValid());
    QCOMPARE(summary.value.toplam, 0.0);
}

void DatabaseTest::momentsReadBackAcrossSummerTimeChanges()
{
    // The zone belongs to the whole process, so the old value is kept and put back by the guard. A
    // guard is needed because a failed check returns from the middle of the function.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again at this call, so it has to follow each change of the variable.
    tzset();
    const auto restoreZone = qScopeGuard([&zone] {
        qputenv("TZ", zone);
        tzset();
    });
    // In Berlin the clock jumped from 02:00 to 03:00 on 31 March 2024 and went back from 03:00 to
    // 02:00 on 27 October. The moments lie around both changes but outside the skipped hour and
    // the repeated one, where a local time has no meaning or two. They are in ascending order, as
    // the oldest-first list needs for comparison by index.
    const QStringList moments = {u"2024-03-31 01:59:59"_s, u"2024-03-31 03:00:00"_s,
                                 u"2024-03-31 03:30:00"_s, u"2024-10-27 01:30:00"_s,
                                 u"2024-10-27 03:30:00"_s, u"2024-10-27 23:59:59"_s};
    Database db(QStringLiteral("t"), place());
    for (const QString &moment : moments)
        QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("1"), 1, at(moment))));

    const auto lines = db.saleLinesForZReport(at(u"2024-01-01 00:00:00"_s), at(u"2024-12-31 23:59:59"_s));
    QCOMPARE(lines.value.size(), size_t(moments.size()));
    for (qsizetype i = 0; i < moments.size(); ++i) {
        const QDateTime &read = lines.value[size_t(i)].tarih;
        // Two QDateTime values are equal when they are the same instant, even if their clock times
        // differ. Date, time and stored text are therefore compared as well.
        QCOMPARE(read, at(moments[i]));
        QCOMPARE(read.date(), at(moments[i]).date());
        QCOMPARE(read.time(), at(moments[i]).time());
        QCOMPARE(DateTimes::stored(read), moments[i]);
    }
}

void DatabaseTest::storeSaleWritesLinesAndLowersStock()
{
    Database db(QStringLiteral("t"), place());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"), QStringLiteral("SU"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("2"), QStringLiteral("ÇAY"), 1)));
    // Product 1 occurs on two lines and both count: 10 - 1.5 - 2 = 6.5. Product 2 goes below zero,
    // 1 - 3 = -2. The line for the unknown barcode 404 is stored like the others, hence four rows.
    QVERIFY(storedInCash(db, {saleLine(QStringLiteral("1"), 1.5), saleLine(QStringLiteral("2"), 3),
                              saleLine(QStringLiteral("1"), 2),
                              saleLine(QStringLiteral("404"), 1)}));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 4);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 6.5);
    QCOMPARE(stockOf(db, QStringLiteral("2")), -2.0);
    QCOMPARE(rows(db, QStringLiteral("urunler")), 2);  // the unknown product changed nothing
    // A sale without lines counts as stored, not as a failure.
    QVERIFY(storedInCash(db, {}));
}

void DatabaseTest::storeSaleIsAllOrNothing_data()
{
    QTest::addColumn<QString>("failingStep");
    // The text is handed to makeStepFail, so it must read as an operation, ON and a table.
    QTest::newRow("third line cannot be written") << u"INSERT ON satislar"_s;
    QTest::newRow("stock of the third product cannot be lowered") << u"UPDATE ON urunler"_s;
}

// The failure is set on a product in the middle of the sale, so that there can be earlier work to
// undo and later work that must not happen.
void DatabaseTest::storeSaleIsAllOrNothing()
{
    QFETCH(QString, failingStep);
    Database db(QStringLiteral("t"), place());
    for (const char *barkod : {"1", "2", "3", "4"})
        QVERIFY(db.insertProduct(product(QString::fromLatin1(barkod))));
    // The step fails for product "3" only.
    QVERIFY(makeStepFail(db, failingStep, u"3"_s));
    const std::vector<SaleLine> sale = {
        saleLine(QStringLiteral("1"), 1), saleLine(QStringLiteral("2"), 2),
        saleLine(QStringLiteral("3"), 3), saleLine(QStringLiteral("4"), 4)};

    // After the failure no line may remain, and the products listed before the failing one must be
    // back at 10 as well.
    QVERIFY(!storedInCash(db, sale));
    QCOMPARE(rows(db, QStringLiteral("satislar")), 0);
    for (const Product &row : db.productList().value)
        QCOMPARE(row.stok, 10.0);

    QVERIFY(mendStep(db, failingStep));
    // A transaction still open from the failed attempt would get in the way of this one. The stock
    // of 10 - 4 = 6 below also shows that the goods were taken once, not twice.
    QVERIFY2(storedInCash(db, sale), "no transaction was left open");
    QCOMPARE(rows(db, QStringLiteral("satislar")), 4);
    QCOMPARE(stockOf(db, QStringLiteral("4")), 6.0);
}

// Sets up three sales: two lines at 14:05:09 and one line at 18:00 on 13 December, and one line
// the next day. Then one line of the first sale is deleted, and the stock, the kept copy and the Z
// report are checked.
void DatabaseTest::deletedLineIsKeptAndItsGoodsGoBackOnTheShelf()
{
    Database db(QStringLiteral("t"), place());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"), QStringLiteral("SU"), 10)));
    QVERIFY(db.insertProduct(product(QStringLiteral("2"), QStringLiteral("ÇAY"), 10)));
    const QDateTime soldAt = at(u"2024-12-13 14:05:09"_s);
    QVERIFY(storedInCash(db, {saleLine(QStringLiteral("1"), 1.5, soldAt),
                              saleLine(QStringLiteral("2"), 3, soldAt)}));
    QVERIFY(storedInCash(db, {saleLine(QStringLiteral("2"), 1, at(u"2024-12-13 18:00:00"_s))}));
    QVERIFY(storedInCash(db, {saleLine(QStringLiteral("1"), 2, at(u"2024-12-14 09:00:00"_s))}));
    const QDateTime from = at(u"2024-12-13 00:00:00"_s);
    const QDateTime to = at(u"2024-12-13 23:59:59"_s);
    // The quantity 1.5 occurs once, so the query picks the first sale's line for product 1 without
    // assuming how keys are given.
    const qint64 water = scalar(db, u"SELECT no FROM satislar WHERE barkod = '1' AND adet = 1.5"_s)
                             .toLongLong();

    const QDateTime deletedAt = at(u"2024-12-15 10:30:00"_s);
    const DbResult<bool> deleted = db.deleteSaleLine(water, QStringLiteral("Ayşe"), deletedAt);
    QVERIFY(deleted.ok);
    QVERIFY(deleted.value);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 10.0 - 2);  // only the other day's sale is out
    // Product 2 was sold 3 and 1 times, and neither line was touched by the delete.
    QCOMPARE(stockOf(db, QStringLiteral("2")), 10.0 - 4);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 3);

    // Kept lines are looked up by the moment of the sale, not of the deletion. The line was
    // deleted on 15 December but appears under the 13th, and the query for the 14th and 15th below
    // finds nothing.
    const auto kept = db.deletedSaleLinesInRange(from, to);
    QVERIFY(kept.ok);
    QCOMPARE(kept.value.size(), size_t(1));
    const DeletedSaleLine &line = kept.value.front();
    // The copy keeps the key the line had in satislar, along with its own figures: 1.5 x 4 = 6.
    QCOMPARE(line.line.no, water);
    QCOMPARE(line.line.tarih, soldAt);
    QCOMPARE(line.line.barkod, QStringLiteral("1"));
    QCOMPARE(line.line.adet, 1.5);
    QCOMPARE(line.line.toplam, 6.0);
    QCOMPARE(line.deletedAt, deletedAt);
    QCOMPARE(line.deletedBy, QStringLiteral("Ayşe"));
    QVERIFY(db.deletedSaleLinesInRange(at(u"2024-12-14 00:00:00"_s), at(u"2024-12-15 23:59:59"_s))
                .value.empty());

    // The day's Z report: two sales, one of whose lines was deleted since.
    const auto summary = db.saleSummaryForZReport(from, to);
    QVERIFY(summary.ok);
    // The first sale still counts because its other line is left. The two remaining lines come to
    // (3 + 1) x 4 = 16, and the deleted 6 is reported beside that sum, not inside it.
    QCOMPARE(summary.value.sales, 2);
    QCOMPARE(summary.value.count, 2);
    QCOMPARE(summary.value.toplam, 16.0);
    QCOMPARE(summary.value.deletedLines, 1);
    QCOMPARE(summary.value.deletedToplam, 6.0);

    // Deleted meanwhile elsewhere: found no more, and the goods are not put back twice.
    const DbResult<bool> again = db.deleteSaleLine(water, QStringLiteral("Ayşe"), deletedAt);
    QVERIFY(again.ok);
    QVERIFY(!again.value);
    QCOMPARE(stockOf(db, QStringLiteral("1")), 8.0);
    QCOMPARE(rows(db, QStringLiteral("deleted_sale_lines")), 1);

    // A day written by an earlier version, without identities: one sale per moment.
    const QDateTime earlier = at(u"2024-12-12 08:00:00"_s);
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("2"), 1, earlier)));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("2"), 1, earlier)));
    QVERIFY(db.insertSaleLine(saleLine(QStringLiteral("2"), 1, earlier.addSecs(1))));
    // Three lines at two different moments make two sales. The two lines with the same second
    // count as one.
    QCOMPARE(db.saleSummaryForZReport(at(u"2024-12-12 00:00:00"_s), at(u"2024-12-12 23:59:59"_s))
                 .value.sales,
             2);
}

void DatabaseTest::deletingALineIsAllOrNothing_data()
{
    QTest::addColumn<QString>("failingStep");
    // Each row breaks one of the writes a deletion consists of: keeping a copy, removing the line
    // and putting the goods back.
    QTest::newRow("line cannot be kept") << u"INSERT ON deleted_sale_lines"_s;
    QTest::newRow("line cannot be deleted") << u"DELETE ON satislar"_s;
    QTest::newRow("stock cannot be raised") << u"UPDATE ON urunler"_s;
}

void DatabaseTest::deletingALineIsAllOrNothing()
{
    QFETCH(QString, failingStep);
    Database db(QStringLiteral("t"), place());
    QVERIFY(db.insertProduct(product(QStringLiteral("1"))));
    QVERIFY(storedInCash(db, {saleLine(QStringLiteral("1"), 4)}));
    // Planted after the sale, because storing a sale updates urunler too and would fail in the
    // last data row. No barcode is given, so the step fails whatever the row.
    QVERIFY(makeStepFail(db, failingStep));
    const qint64 no = scalar(db, u"SELECT no FROM satislar"_s).toLongLong();

    // Here `ok` is false, an error. That is different from a line that is no longer there, which
    // gives `ok` true and `value` false.
    QVERIFY(!db.deleteSaleLine(no, QStringLiteral("Ayşe")).ok);
    QCOMPARE(rows(db, QStringLiteral("satislar")), 1);
    QCOMPARE(rows(db, QStringLiteral("deleted_sale_lines")), 0);
    // 10 - 4 = 6 is the stock after the sale. Goods put back by a half-finished deletion would
    // make it 10.
    QCOMPARE(stockOf(db, QStringLiteral("1")), 6.0);

    QVERIFY(mendStep(db, failingStep));
    QVERIFY2(db.deleteSaleLine(no, QStringLiteral("Ayşe")).value, "no transaction was left open");
    QCOMPARE(stockOf(db, QStringLiteral("1")), 10.0);
}

// Two tills' users screens each saw two managers. One makes Veli a cashier; the other, as
// Ayşe, then makes Ayşe a cashier or deletes her: that would leave the shop without a manager,
// and the write itself refuses it, whatever the screen saw.
void DatabaseTest::lastManagerStaysWhateverTwoTillsDo()
{
    Database till1(QStringLiteral("till1"), place());
    QVERIFY(till1.insertUser(QStringLiteral("Ayşe"), QStringLiteral("1"), roleManager,
                             ActingManager{}));
    const QByteArray secret = "1";
    // Names the manager on whose behalf the later calls are made, by key and password.
    const ActingManager byAyse{till1.userList().value.at(0).id, secret};
    QVERIFY(till1.insertUser(QStringLiteral("Veli"), QStringLiteral("1"), roleManager, byAyse));
    const qint64 veli = till1.userList().value.at(1).id;
    Database till2(QStringLiteral("till2"), place());
    QCOMPARE(till2.isLastManager(byAyse.id).value, false);

    // Two managers exist at this point, so one may be made a cashier. std::nullopt leaves the
    // password as it is.
    QVERIFY(till1.updateUser(veli, QStringLiteral("Veli"), std::nullopt, roleCashier, byAyse));
    // Ayşe is now the last manager, so neither the change of role nor the deletion may go through,
    // although till2 was told before that she was not the last.
    QVERIFY(!till2.updateUser(byAyse.id, QStringLiteral("Ayşe"), std::nullopt, roleCashier,
                              byAyse));
    QVERIFY(!till2.deleteUser(byAyse.id, byAyse));
    QCOMPARE(till1.isLastManager(byAyse.id).value, true);
    // Veli is a cashier by now, and isLastManager is false for someone who is no manager at all.
    QCOMPARE(till1.isLastManager(veli).value, false);
    // Still a manager, her other fields change; a user deleted already counts as deleted.
    QVERIFY(till2.updateUser(byAyse.id, QStringLiteral("Ayşe K."), std::nullopt, roleManager,
                             byAyse));
    QVERIFY(till2.deleteUser(veli, byAyse));
    QVERIFY(till1.deleteUser(veli, byAyse));
    QCOMPARE(till1.userList().value.at(0).personeladi, QStringLiteral("Ayşe K."));
}

// Keeps three users, Ayşe, Ali and Veli, and refers to them by their place in `list`, read once
// near the top. The copies in it keep the old hashes, which later checks compare against.
void DatabaseTest::users()
{
    Database db(QStringLiteral("t"), place());
    // The first user is made by nobody; a server lets only a manager make the others.
    QVERIFY(db.insertUser(QStringLiteral("Ayşe"), QStringLiteral("Gizli1"), roleManager,
                          ActingManager{}));
    const qint64 ayseId = db.userList().value.at(0).id;
    const QByteArray secret = "Gizli1";
    const ActingManager byAyse{ayseId, secret};
    // A user may have an empty password. It is hashed like the others, which the loop below
    // checks, and the empty string then opens that account.
    QVERIFY(db.insertUser(QStringLiteral("Ali"), QString(), roleCashier, byAyse));
    QVERIFY(db.insertUser(QStringLiteral("Veli"), QStringLiteral("Gizli1"), roleManager, byAyse));
    QCOMPARE(db.isLastManager(ayseId).value, false);

    const auto list = db.userList();
    QVERIFY(list.ok);
    QCOMPARE(list.value.size(), 3u);
    QCOMPARE(list.value[0].personeladi, QStringLiteral("Ayşe"));
    QCOMPARE(list.value[1].yetki, roleCashier);
    for (const User &user : list.value)
        QVERIFY2(Passwords::isHashed(user.sifre), qPrintable(user.sifre));
    // Ayşe and Veli were given the same password, so equal hashes here would mean that no salt was
    // used.
    QVERIFY(list.value[0].sifre != list.value[2].sifre);  // salted

    // Tests hash at the smallest cost; the program stores libsodium's interactive parameters.
    Passwords::setHashCost(Passwords::HashCost::Interactive);
    // The cost is a global setting. Without the guard a failed check would leave the slower cost
    // in force for the tests that follow.
    const auto restoreCost = qScopeGuard([] { Passwords::setHashCost(Passwords::HashCost::Minimal); });
    QVERIFY(db.insertUser(QStringLiteral("Program"), QStringLiteral("Gizli1"), roleCashier,
                          byAyse));
    const QString programHash =
        scalar(db, QStringLiteral("SELECT sifre FROM kullanici ORDER BY id DESC LIMIT 1"))
            .toString();
    // The prefix of an encoded Argon2id hash names its parameters: m is the memory in KiB, so
    // 65536 is 64 MiB, t the number of passes and p the degree of parallelism.
    QVERIFY2(programHash.startsWith(u"$argon2id$v=19$m=65536,t=2,p=1$"_s), qPrintable(programHash));
    QVERIFY(Passwords::matches(programHash, QStringLiteral("Gizli1")));
    // Removes the extra user, which is last in the list as the newest, so that the later lookups
    // with back() and the counts of managers hold.
    QVERIFY(db.deleteUser(db.userList().value.back().id, byAyse));

    const User ayse = list.value[0];
    // Passwords are compared exactly, unlike barcodes: another case or a trailing blank is a
    // different password.
    QVERIFY(db.checkUserPassword(ayse.id, ayse.sifre, QStringLiteral("Gizli1")));
    QVERIFY(!db.checkUserPassword(ayse.id, ayse.sifre, QStringLiteral("gizli1")));
    QVERIFY(!db.checkUserPassword(ayse.id, ayse.sifre, QStringLiteral("Gizli1 ")));
    QVERIFY(db.checkUserPassword(list.value[1].id, list.value[1].sifre, QString()));

    // With std::nullopt the stored hash must stay the very same string, not be a new hash of the
    // same password.
    QVERIFY(db.updateUser(ayse.id, QStringLiteral("Ayşe K."), std::nullopt, roleManager, byAyse));
    User kept = db.userList().value.at(0);
    QCOMPARE(kept.personeladi, QStringLiteral("Ayşe K."));
    QCOMPARE(kept.sifre, ayse.sifre);
    // Ayşe may give up her role because Veli is still a manager.
    QVERIFY(db.updateUser(ayse.id, QStringLiteral("Ayşe K."), QStringLiteral("Yeni"),
                          roleCashier, byAyse));
    User changed = db.userList().value.at(0);
    QVERIFY(db.checkUserPassword(changed.id, changed.sifre, QStringLiteral("Yeni")));
    QCOMPARE(changed.yetki, roleCashier);
    // Ayşe is a cashier from here on, so Veli acts in the remaining calls. He has the same
    // password, which is why `secret` serves again.
    const ActingManager byVeli{list.value[2].id, secret};
    // Changing a user who does not exist fails, while lastManagerStaysWhateverTwoTillsDo shows
    // that deleting one who has already gone succeeds.
    QVERIFY(!db.updateUser(99, QStringLiteral("x"), std::nullopt, roleCashier, byVeli));

    QVERIFY(db.insertUser(QStringLiteral("Zeki"), QStringLiteral("Başka"), roleManager, byVeli));
    // Veli alone fits: Ayşe now has another password and is a cashier, and Zeki is a manager with
    // a different password.
    const auto managers = db.managersWithPassword(QStringLiteral("Gizli1"));
    QVERIFY(managers.ok);
    QCOMPARE(managers.value.size(), 1u);
    QCOMPARE(managers.value[0].personeladi, QStringLiteral("Veli"));

    // Veli removes himself, which is allowed because Zeki remains as a manager.
    QVERIFY(db.deleteUser(managers.value[0].id, byVeli));
    const qint64 zeki = db.userList().value.back().id;
    QCOMPARE(db.isLastManager(zeki).value, true);
    QVERIFY(db.managersWithPassword(QStringLiteral("Gizli1")).value.empty());
}

// In kelo.db a plain password of an older file is a password, hashed at its first use. A
// server takes only hashes: a plain value there opens nothing and stays as it was.
void DatabaseTest::legacyPlainPasswordLogsInThenIsHashed()
{
    Database db(QStringLiteral("t"), place());
    // Written with plain SQL because insertUser would store a hash. Eski gets the lower key and
    // Müdür the higher, and the two queries below rely on that.
    QVERIFY(exec(db.sql(), QStringLiteral("INSERT INTO kullanici (personeladi, sifre, yetki)"
                                          " VALUES ('Eski', 'Şifre1', 'Kasiyer'),"
                                          " ('Müdür', 'abc', 'Yönetici')")));
    const QString storedFirst = QStringLiteral("SELECT sifre FROM kullanici ORDER BY id LIMIT 1");
    User old = db.userList().value.at(0);
    // A wrong password, here by the case of its first letter, must not cause the stored value to
    // be hashed.
    QVERIFY(!db.checkUserPassword(old.id, old.sifre, QStringLiteral("şifre1")));
    QCOMPARE(scalar(db, storedFirst).toString(), QStringLiteral("Şifre1"));

    // In SQLite the right password is accepted and the stored value replaced by its hash. On the
    // server both expectations are false.
    QCOMPARE(db.checkUserPassword(old.id, old.sifre, QStringLiteral("Şifre1")), !onServer());
    QCOMPARE(Passwords::isHashed(scalar(db, storedFirst).toString()), !onServer());
    // Read again because `old` still holds the plain text, which the first login has replaced in
    // SQLite.
    const User rehashed = db.userList().value.at(0);
    QCOMPARE(db.checkUserPassword(rehashed.id, rehashed.sifre, QStringLiteral("Şifre1")),
             !onServer());

    // Searching managers by password counts as a use too, so Müdür's plain password is hashed by
    // this call. The repeated search at the end must then find him through the hash.
    QCOMPARE(db.managersWithPassword(QStringLiteral("abc")).value.size(), onServer() ? 0u : 1u);
    QCOMPARE(Passwords::isHashed(
                 scalar(db, QStringLiteral("SELECT sifre FROM kullanici ORDER BY id DESC LIMIT 1"))
                     .toString()),
             !onServer());
    QCOMPARE(db.managersWithPassword(QStringLiteral("abc")).value.size(), onServer() ? 0u : 1u);
}

void DatabaseTest::reopeningByNameClosesTheEarlierConnection()
{
    Database first(QStringLiteral("satisbaglantisi"), place());
    QVERIFY(first.insertProduct(product(QStringLiteral("1"))));
    // Connections are registered by name, so opening the same name takes it over from `first`.
    // That object lives on, but it is closed and its calls report `ok` false.
    auto second = std::make_unique<Database>(QStringLiteral("satisbaglantisi"), place());
    QVERIFY(!first.isOpen());
    QVERIFY(!first.productByBarcode(QStringLiteral("1")).ok);
    QVERIFY(second->productByBarcode(QStringLiteral("1")).value.has_value());

    Database moved = std::move(*second);
    // Destroying the object that was moved from must not close the connection, which now belongs
    // to `moved`.
    second.reset();
    QVERIFY2(moved.productByBarcode(QStringLiteral("1")).value.has_value(),
             "the moved-from object gave its connection away");
    // Assigning over `first` discards what it still held. The name it once used now belongs to
    // `moved`, so the connection registered under it must survive.
    first = Database();
    QVERIFY(moved.isOpen());
    QVERIFY(QSqlDatabase::contains(QStringLiteral("satisbaglantisi")));
}

void DatabaseTest::sharedConnection()
{
    // baglantiac opens the connection that baglanti() then returns, so it comes first. No place is
    // passed, so this test does not use place() at all.
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::Created);
    QCOMPARE(baglanti().connectionName(), QStringLiteral("baglanti"));
    QVERIFY(baglanti().insertProduct(product(QStringLiteral("1"))));
    // Opening the shared connection again finds the database made by the first call, hence Opened,
    // and the product stored before is still there.
    baglantiac();
    QCOMPARE(baglanti().outcome(), OpenOutcome::Opened);
    QVERIFY(baglanti().productByBarcode(QStringLiteral("1")).value.has_value());
    // Without a place argument a screen's own connection reaches the same database as the shared
    // one.
    Database screen(QStringLiteral("urunler"));
    QCOMPARE(screen.productList().value.size(), 1u);
}

// The program never refuses a sale for stock, on one till or two.
void DatabaseTest::twoTillsSellingTheLastUnitBothSucceed()
{
    {
        // The block ends the setup object before the tills open their connections.
        Database setup(QStringLiteral("setup"), place());
        QVERIFY(setup.insertProduct(product(QStringLiteral("1"), QStringLiteral("SU"), 1)));
    }
    Database first(QStringLiteral("till1"), place());
    Database second(QStringLiteral("till2"), place());
    QVERIFY(storedInCash(first, {saleLine(QStringLiteral("1"), 1)}));
    QVERIFY(storedInCash(second, {saleLine(QStringLiteral("1"), 1)}));
    // 1 - 1 - 1 = -1: both sales count. The stock is read through one till and the lines through
    // the other, so each sees what the other wrote.
    QCOMPARE(stockOf(first, QStringLiteral("1")), -1.0);
    QCOMPARE(rows(second, QStringLiteral("satislar")), 2);
}

// A kelo.db or a server database filled by another tool: the three tables, a barcode column
// without a case rule and no index. Opening it adds the indexes, and barcodes still match
// without regard to case.
void DatabaseTest::databaseOfOursMadeByAnotherToolGetsItsIndexes()
{
    // Keys numbered by the engine, each in its own way.
    const QString key = onServer() ? u"serial PRIMARY KEY"_s : u"integer PRIMARY KEY"_s;
    const QStringList tables = {
        u"CREATE TABLE urunler (no %1, barkod text, urun text, alis real, satis real,"
        " stok real)"_s.arg(key),
        u"CREATE TABLE satislar (no %1, tarih text, barkod text, urun text, adet real,"
        " fiyat real, alis real, kar real, toplam real, satis real)"_s.arg(key),
        u"CREATE TABLE kullanici (id %1, personeladi text, sifre text, yetki text)"_s.arg(key),
        u"INSERT INTO urunler (barkod, urun, alis, satis, stok) VALUES ('ABC-1', 'SU', 1, 2, 10)"_s};
    if (onServer()) {
        // The schema is selected in front of each statement, so that the tables land where this
        // test's database looks for them.
        for (const QString &sql : tables)
            QVERIFY(onTestServer(u"SET search_path = "_s + database->schema() + u"; "_s + sql));
    } else {
        const QString name = u"other tool"_s;
        {
            // `other` has to be gone before removeDatabase is called, which is why it has a block
            // of its own. Otherwise Qt warns that the connection is still in use, and init has
            // made that warning a failure.
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            other.setDatabaseName(place().file);
            QVERIFY(other.open());
            for (const QString &sql : tables)
                QVERIFY(exec(other, sql));
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Both queries give the index names in alphabetical order as one comma-separated text, so a
    // single expected value serves both engines. SQLite sorts in an inner query, PostgreSQL inside
    // the aggregate.
    const QString indexes = onServer()
        ? u"SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes"
          " WHERE schemaname = current_schema() AND indexname IN ('urunler_barkod', 'satislar_tarih')"_s
        : u"SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index'"
          " AND name IN ('urunler_barkod', 'satislar_tarih') ORDER BY name)"_s;

    Database db(QStringLiteral("t"), place());
    // Opened, not Created: the tables were already there and are taken over with their rows.
    QCOMPARE(db.outcome(), OpenOutcome::Opened);
    QCOMPARE(scalar(db, indexes).toString(), u"satislar_tarih,urunler_barkod"_s);
    // The column itself has no rule about case here, so the match must come from how the lookup is
    // made. The sale below relies on it too: 10 - 4 = 6.
    const auto found = db.productByBarcode(u"abc-1"_s);
    QVERIFY(found.ok && found.value);
    QCOMPARE(found.value->barkod, u"ABC-1"_s);
    QVERIFY(storedInCash(db, {saleLine(u"abc-1"_s, 4)}));
    QCOMPARE(stockOf(db, u"ABC-1"_s), 6.0);

    // Such a satislar may give a deleted line's key again (no AUTOINCREMENT): the next sale is
    // stored all the same, at its own rate.
    const auto rated = [](int rate, const QDateTime &moment) {
        SaleLine line = saleLine(u"ABC-1"_s, 1, moment);
        line.kdv = rate;
        return line;
    };
    const QDateTime moment = at(u"2024-12-13 15:00:00"_s);
    QVERIFY(storedInCash(db, {rated(20, moment)}));
    // The highest key belongs to the line just sold at rate 20. Deleting that one matters, because
    // SQLite without AUTOINCREMENT gives the next row the highest remaining key plus one, which is
    // the same number again.
    const qint64 newest = scalar(db, u"SELECT max(no) FROM satislar"_s).toLongLong();
    QVERIFY(db.deleteSaleLine(newest).value);
    QVERIFY(storedInCash(db, {rated(1, moment.addSecs(60))}));
    QVERIFY(storedInCash(db, {rated(10, moment.addSecs(120))}));
    // The range starts at the deleted line's moment and covers the two later sales, 60 and 120
    // seconds on. A rate of 20 here would mean the deleted line's rate had stuck to its reused
    // key.
    const auto lines = db.saleLinesInRange(moment, moment.addSecs(600));
    QVERIFY(lines.ok);
    QCOMPARE(lines.value.size(), size_t(2));
    QCOMPARE(lines.value[0].kdv, std::optional<int>(10));  // newest first
    QCOMPARE(lines.value[1].kdv, std::optional<int>(1));
}

// Supplies main(), which runs the private slots as tests. The include after it is needed because a
// class with Q_OBJECT is defined in this source file, so its generated code has to be compiled
// here.
QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
