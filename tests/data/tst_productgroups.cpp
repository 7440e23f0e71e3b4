/*
 * Checks, on SQLite and on PostgreSQL, that a product's group is stored, changed, counted in the
 * catalogue version, removed and copied together with the product. init() builds a new environment
 * and database before each run and cleanup() gives them up, so the tests can reuse the same
 * barcodes. Products go in by barcode, and noOf() then finds the key that calls such as
 * setGroupOfProducts() and changeProduct() take. The results are read back through the product
 * reads, the list of groups or the till's copy.
 */
#include "data/database.h"
#include "data/tillcopy.h"
#include "datarows.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace DataRows;

namespace {

Product grouped(const QString &barkod, const QString &grup)
{
    Product made = product(barkod);
    made.grup = grup;
    return made;
}

// A failed read or a missing product gives "(yok)", which keeps it apart from the empty string of
// a product that is stored without a group.
QString groupOf(Database &db, const QString &barkod)
{
    const auto found = db.productByBarcode(barkod);
    return found.ok && found.value ? found.value->grup : u"(yok)"_s;
}

// Gives 0 when the read fails or the product is missing; callers pass the key on unchecked, so the
// product has to be inserted first.
qint64 noOf(Database &db, const QString &barkod)
{
    const auto found = db.productByBarcode(barkod);
    return found.ok && found.value ? found.value->no : 0;
}

}  // namespace

// The products' groups (reyon) as the data keeps them: with every product read and write, as a
// change of the catalogue, and in a till's copy.
class ProductGroupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void everyProductReadGivesItsGroup();
    void aGroupWrittenCountsAsACatalogueChange_data();
    void aGroupWrittenCountsAsACatalogueChange();
    void aProductChangeWritesItsGroupWithIt_data();
    void aProductChangeWritesItsGroupWithIt();
    void aDeletedProductLeavesNoGroup();
    void theTillsCopyKeepsTheGroups();

private:
    // The database is made in env's folder, so env has to be created first.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void ProductGroupsTest::initTestCase_data()
{
    // Global data: each test runs once per engine, multiplied by its own rows, so a test with
    // three rows runs six times.
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void ProductGroupsTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
}

void ProductGroupsTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    // Released before the check below, because a failing QVERIFY2 returns at once and would skip
    // it.
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ProductGroupsTest::everyProductReadGivesItsGroup()
{
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(grouped(u"1"_s, u"SÜT ÜRÜNLERİ"_s)));
    // The spaces around the name are deliberate: the read by key below expects it trimmed.
    QVERIFY(db.insertProduct(grouped(u"2"_s, u"  TEMİZLİK "_s)));
    QVERIFY(db.insertProduct(product(u"3"_s)));
    QCOMPARE(groupOf(db, u"1"_s), u"SÜT ÜRÜNLERİ"_s);
    QCOMPARE(groupOf(db, u"3"_s), QString());
    const auto byNo = db.productByNo(noOf(db, u"2"_s));
    QVERIFY(byNo.ok && byNo.value);
    QCOMPARE(byNo.value->grup, u"TEMİZLİK"_s);

    QVERIFY(db.updateProduct(u"1"_s, grouped(u"1"_s, u"TEMİZLİK"_s)));
    // updateProduct() writes the whole product, so one without a group clears the stored group.
    QVERIFY(db.updateProduct(u"2"_s, product(u"2"_s)));
    // A second connection shows that the changes reached the database and not just the first
    // connection's view.
    Database other(u"other"_s, database->place());
    const auto list = other.productList();
    QVERIFY(list.ok && list.value.size() == 3);
    QCOMPARE(list.value[0].grup, u"TEMİZLİK"_s);
    QCOMPARE(list.value[1].grup, QString());
    QCOMPARE(list.value[2].grup, QString());
    // The rate is still read beside the group.
    QCOMPARE(list.value[0].kdv, product(u"1"_s).kdv);

    QVERIFY(other.setGroupOfProducts({noOf(other, u"2"_s), noOf(other, u"3"_s)}, u"İÇECEK"_s));
    auto groups = db.productGroups();
    QVERIFY(groups.ok);
    // Sorted so that the order of the answer doesn't matter. QString compares by code unit, which
    // puts T before İ. İÇECEK, shared by products 2 and 3, is expected once, and SÜT ÜRÜNLERİ,
    // which no product has any more, not at all.
    std::sort(groups.value.begin(), groups.value.end());
    QCOMPARE(groups.value, (std::vector<QString>{u"TEMİZLİK"_s, u"İÇECEK"_s}));
}

void ProductGroupsTest::aGroupWrittenCountsAsACatalogueChange_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("counted");
    // Product 1 is in TEMİZLİK.
    QTest::newRow("another group") << u"İÇECEK"_s << true;
    QTest::newRow("out of its group") << QString() << true;
    QTest::newRow("the same group again") << u"TEMİZLİK"_s << false;
}

void ProductGroupsTest::aGroupWrittenCountsAsACatalogueChange()
{
    QFETCH(QString, written);
    QFETCH(bool, counted);
    Database db(u"t"_s, database->place());
    const qint64 empty = db.catalogueVersion().value;
    QVERIFY(db.insertProduct(grouped(u"1"_s, u"TEMİZLİK"_s)));
    // Taken after the insert, which moves the version itself, so that the comparison below sees
    // the group's write alone.
    const qint64 before = db.catalogueVersion().value;
    QVERIFY(before > empty);
    QVERIFY(db.setGroupOfProducts({noOf(db, u"1"_s)}, written));
    QCOMPARE(db.catalogueVersion().value > before, counted);
    QCOMPARE(groupOf(db, u"1"_s), written);
}

void ProductGroupsTest::aProductChangeWritesItsGroupWithIt_data()
{
    QTest::addColumn<double>("stockSeen");
    // Three cases: a name moves the product, an empty string takes it out of its group, and no
    // value leaves the group alone.
    QTest::addColumn<std::optional<QString>>("grup");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedGroup");
    // The change renames product 1 (stock 10, in TEMİZLİK) and moves it to another group.
    QTest::newRow("written") << 10.0 << std::optional(u"İÇECEK"_s) << u"AYRAN"_s << u"İÇECEK"_s;
    QTest::newRow("taken out of its group") << 10.0 << std::optional(QString()) << u"AYRAN"_s
                                            << QString();
    QTest::newRow("no group given: kept") << 10.0 << std::optional<QString>() << u"AYRAN"_s
                                          << u"TEMİZLİK"_s;
    // The change claims to have seen 9 while 10 is stored, so neither the name nor the group may
    // be written.
    QTest::newRow("stock moved: nothing written") << 9.0 << std::optional(u"İÇECEK"_s)
                                                  << u"SU 1 LT"_s << u"TEMİZLİK"_s;
}

void ProductGroupsTest::aProductChangeWritesItsGroupWithIt()
{
    QFETCH(double, stockSeen);
    QFETCH(std::optional<QString>, grup);
    QFETCH(QString, storedName);
    QFETCH(QString, storedGroup);
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(grouped(u"1"_s, u"TEMİZLİK"_s)));
    ProductChange change;
    change.urun = u"AYRAN"_s;
    change.stok = 5;
    change.stockSeen = stockSeen;
    change.grup = grup;
    // The result is ok even in the row where the stock moved and nothing is written, so only the
    // product read back tells the cases apart.
    QVERIFY(db.changeProduct(noOf(db, u"1"_s), change).ok);
    const auto stored = db.productByBarcode(u"1"_s);
    QVERIFY(stored.ok && stored.value);
    QCOMPARE(stored.value->urun, storedName);
    QCOMPARE(stored.value->grup, storedGroup);

    // The import writes the group through the same change.
    ProductUpdate update{noOf(db, u"1"_s), {}};
    // The stock now stored depends on the row above, so it is read back rather than fixed; a stale
    // figure would make the import's change miss.
    update.change.stockSeen = stored.value->stok;
    update.change.grup = u"MANAV"_s;
    QCOMPARE(db.importProducts({grouped(u"2"_s, u"MANAV"_s)}, {update}),
             Database::ImportOutcome::Stored);
    QCOMPARE(groupOf(db, u"1"_s), u"MANAV"_s);
    QCOMPARE(groupOf(db, u"2"_s), u"MANAV"_s);
}

void ProductGroupsTest::aDeletedProductLeavesNoGroup()
{
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(grouped(u"1"_s, u"TEMİZLİK"_s)));
    // Read before the delete, since the barcode no longer leads to a key afterwards.
    const qint64 no = noOf(db, u"1"_s);
    QVERIFY(db.deleteProduct(no).value);
    // Counted in the table itself, because reads through the product can't show a group row left
    // behind.
    QCOMPARE(scalar(db, u"SELECT count(*) FROM urun_gruplari"_s).toInt(), 0);
    // A key that is gone gets no group.
    QVERIFY(db.setGroupOfProducts({no}, u"MANAV"_s));
    QVERIFY(db.productGroups().value.empty());
}

void ProductGroupsTest::theTillsCopyKeepsTheGroups()
{
    Database db(u"t"_s, database->place());
    QVERIFY(db.insertProduct(grouped(u"1"_s, u"TEMİZLİK"_s)));
    QVERIFY(db.insertProduct(grouped(u"2"_s, u"MANAV"_s)));
    TillCopy copy(u"copy"_s, env->filePath(u"yerelkopya.db"_s));
    QVERIFY(copy.takeCatalogue(db.productList().value, db.catalogueVersion().value));
    const auto copied = copy.productByBarcode(u"1"_s);
    QVERIFY(copied.ok && copied.value);
    QCOMPARE(copied.value->grup, u"TEMİZLİK"_s);

    // Only the groups changed: the copy takes them with the next catalogue.
    QVERIFY(db.setGroupOfProducts({noOf(db, u"1"_s)}, u"İÇECEK"_s));
    QVERIFY(db.setGroupOfProducts({noOf(db, u"2"_s)}, QString()));
    // The list is handed over with its version again; the two group writes have raised that
    // version although no other field changed.
    QVERIFY(copy.takeCatalogue(db.productList().value, db.catalogueVersion().value));
    QCOMPARE(copy.productByBarcode(u"1"_s).value->grup, u"İÇECEK"_s);
    QCOMPARE(copy.productByBarcode(u"2"_s).value->grup, QString());
}

QTEST_MAIN(ProductGroupsTest)
#include "tst_productgroups.moc"
