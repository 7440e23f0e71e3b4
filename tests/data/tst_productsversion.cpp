#include "data/database.h"
#include "data/programfolder.h"
#include "datarows.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

// A reader that took a version before reading the products learns from a later version
// whether it has to read them again.
class ProductsVersionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void movesWithEveryProductChange_data();
    void movesWithEveryProductChange();
    void failsOnAClosedConnection();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

void ProductsVersionTest::initTestCase_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void ProductsVersionTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
    Database db(u"setup"_s, database->place());
    QVERIFY(db.insertProduct({0, u"111"_s, u"SU"_s, 1, 2, 10}));
}

void ProductsVersionTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ProductsVersionTest::movesWithEveryProductChange_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("changed");

    QTest::newRow("nothing happened") << u"none"_s << false;
    QTest::newRow("the products read again") << u"read"_s << false;
    QTest::newRow("another connection reads") << u"other reads"_s << false;
    QTest::newRow("insert through the reader's own connection") << u"own insert"_s << true;
    QTest::newRow("insert through another connection") << u"insert"_s << true;
    QTest::newRow("update") << u"update"_s << true;
    QTest::newRow("delete") << u"delete"_s << true;
    QTest::newRow("a sale lowers stock") << u"sale"_s << true;
    QTest::newRow("another program writes") << u"other program"_s << true;
}

namespace {
// One step of the table through the reader's or another connection; false when it failed.
bool takeStep(const QString &step, Database &reader, Database &other)
{
    const Product product{0, u"222"_s, u"ÇAY"_s, 1, 2, 3};
    if (step == u"read")
        return reader.productList().ok;
    if (step == u"other reads")
        return other.productList().ok && other.productByBarcode(u"111"_s).ok;
    if (step == u"own insert")
        return reader.insertProduct(product);
    if (step == u"insert")
        return other.insertProduct(product);
    if (step == u"update")
        return other.updateProduct(u"111"_s, product);
    if (step == u"delete")
        return other.deleteProduct(1).value;
    if (step == u"sale")
        return DataRows::storedInCash(
            other, {{0, QDateTime(QDate(2026, 1, 2), QTime(10, 0)), u"111"_s, u"SU"_s, 1, 2, 1, 1,
                     2, 2}});
    if (step == u"other program") {
        // A connection of its own, past the data layer, as another program on the file.
        QSqlQuery write(other.sql());
        return write.exec(u"UPDATE urunler SET urun = 'SU 1 LT' WHERE no = 1"_s);
    }
    return true;
}
}  // namespace

void ProductsVersionTest::movesWithEveryProductChange()
{
    QFETCH(QString, step);
    QFETCH(bool, changed);
    Database reader(u"reader"_s, database->place());
    Database other(u"other"_s, database->place());
    const auto versionMoves = [&]() -> std::optional<bool> {
        const DbResult<ProductsVersion> before = reader.productsVersion();
        if (!before.ok || !reader.productList().ok || !takeStep(step, reader, other))
            return std::nullopt;
        const DbResult<ProductsVersion> after = reader.productsVersion();
        return after.ok ? std::optional(after.value != before.value) : std::nullopt;
    };
    std::optional<bool> moved = versionMoves();
    // The server's stamp is its snapshot, which any commit on the server moves: also another
    // test's on the shared test server, where a whole suite (under the sanitizers, slowly) may
    // be writing at once. A step that changes nothing must leave it in place at least once in
    // some tries (a step that changes the products moves it every time).
    for (int retry = 1; retry < 50 && !changed && moved == true; ++retry)
        moved = versionMoves();
    QVERIFY(moved.has_value());
    QCOMPARE(*moved, changed);
}

void ProductsVersionTest::failsOnAClosedConnection()
{
    Database closed;
    QVERIFY(!closed.productsVersion().ok);
}

QTEST_MAIN(ProductsVersionTest)
#include "tst_productsversion.moc"
