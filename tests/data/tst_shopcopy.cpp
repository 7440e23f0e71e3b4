#include "data/database.h"
#include "data/programfolder.h"
#include "data/parkedsales.h"
#include "data/passwords.h"
#include "data/shopcopy.h"
#include "datarows.h"
#include "till/promotions.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every row of a table as text, values exactly as stored.
QStringList tableText(Database &db, const QString &table, const QString &key)
{
    QSqlQuery query(db.sql());
    QStringList rows;
    // Sorting by the key makes the texts comparable, since neither engine promises an order of its
    // own. A failed query gives one marker row, so an unreadable table does not pass for an empty
    // one.
    if (!query.exec(u"SELECT * FROM %1 ORDER BY %2"_s.arg(table, key)))
        return {u"unreadable"_s};
    while (query.next()) {
        QStringList values;
        // A NULL would turn into an empty text in toString(), so it gets its own word; otherwise a
        // lost NULL stock could not be seen.
        for (int column = 0; column < query.record().count(); ++column)
            values << (query.isNull(column) ? u"NULL"_s : query.value(column).toString());
        rows << values.join(u'|');
    }
    return rows;
}

struct Shop {
    QStringList products;
    QStringList sales;
    QStringList users;
    QStringList saleIdentities;
    QStringList deletedLines;
    QStringList accounts;  // customers, sale payments, their lines, payments received
    QStringList returns;   // with their lines and what came back of each sale
    bool operator==(const Shop &) const = default;
};

Shop shopIn(Database &db)
{
    return {tableText(db, u"urunler"_s, u"no"_s), tableText(db, u"satislar"_s, u"no"_s),
            tableText(db, u"kullanici"_s, u"id"_s), tableText(db, u"stored_sales"_s, u"sale_id"_s),
            tableText(db, u"deleted_sale_lines"_s, u"no"_s),
            tableText(db, u"customers"_s, u"no"_s) + tableText(db, u"sale_payments"_s, u"sale_id"_s)
                + tableText(db, u"sale_lines"_s, u"line_no"_s)
                + tableText(db, u"account_payments"_s, u"no"_s),
            tableText(db, u"returns"_s, u"return_id"_s) + tableText(db, u"return_lines"_s, u"no"_s)
                + tableText(db, u"returned_quantities"_s, u"line_no"_s)
                + tableText(db, u"refunded_sales"_s, u"sale_id"_s)};
}

// The users as a copy keeps them: a legacy plain password goes to a server hashed (it takes no
// other), and comes back as that hash; a stored value that "düz" opens stands as "düz".
QStringList withPlainPasswords(QStringList users)
{
    for (QString &user : users) {
        QStringList values = user.split(u'|');
        if (values.size() == 4 && Passwords::isHashed(values[2])
            && Passwords::matches(values[2], u"düz"_s))
            values[2] = u"düz"_s;
        user = values.join(u'|');
    }
    return users;
}

const QString accountSaleId = QStringLiteral("account-sale");

// A shop with gaps in its numbers (deleted rows), a NULL stock, Turkish texts, a hashed and a
// legacy plain password.
void fill(Database &db)
{
    QVERIFY(db.insertProduct({0, u"8690000000011"_s, u"ÇAY 1 KG"_s, 80.5, 99.9, 12}));
    QVERIFY(db.insertProduct({0, u"gone"_s, u"SİLİNDİ"_s, 1, 2, 3}));
    QVERIFY(db.insertProduct({0, u"abc'1"_s, u"ŞEKER"_s, 0.1, 0.30000000000000004, -2.5}));
    QVERIFY(db.deleteProduct(2).value);
    QVERIFY(db.insertProduct({0, u"last"_s, u"SON"_s, 1, 2, 3}));
    QVERIFY(db.deleteProduct(4).value);  // the highest number was handed out and deleted
    QVERIFY(QSqlQuery(db.sql()).exec(u"UPDATE urunler SET stok = NULL WHERE no = 3"_s));
    const QDateTime moment(QDate(2024, 12, 13), QTime(23, 59, 59));
    const QString firstSale = newSaleId();
    QVERIFY(DataRows::storedInCash(db, {{0, moment, u"8690000000011"_s, u"ÇAY 1 KG"_s, 1.5, 99.9,
                                         80.5, 29.1, 149.85, 29.1}},
                                   firstSale));
    // Half a kilo of it brought back.
    Return halfBack{newWriteId(), firstSale, SaleNumber{1, 3}, moment.addSecs(10),
                    {{1, u"8690000000011"_s, u"ÇAY 1 KG"_s, Quantity::fromNumber(0.5),
                      Money::fromNumber(49.95), std::nullopt}},
                    SalePayment::inCash(Money::fromNumber(49.95)), QString(), u"Ayşe"_s};
    QCOMPARE(db.storeReturn(halfBack), ReturnOutcome::Stored);
    // A second sale whose line a manager deleted from the sales report.
    QVERIFY(DataRows::storedInCash(
        db, {{0, moment.addSecs(-60), u"abc'1"_s, u"ŞEKER"_s, 2, 0.3, 0.1, 0.4, 0.6, 0.2}}));
    QVERIFY(db.deleteSaleLine(2, u"Ayşe"_s, moment.addSecs(30)).value);
    // A sale on a customer's account and a payment received on it.
    QVERIFY(db.insertCustomer({0, u"AYŞE YILMAZ"_s, u"0555"_s, Money::fromNumber(500), Money()}));
    // Its receipt showed the file's till's second number.
    QVERIFY(db.nextSaleNumber(1).ok);
    const DbResult<SaleNumber> number = db.nextSaleNumber(1);
    QCOMPARE(number.value, (SaleNumber{1, 2}));
    QCOMPARE(db.storeSale({{0, moment.addSecs(-30), u"8690000000011"_s, u"ÇAY 1 KG"_s, 1, 99.9,
                            80.5, 19.4, 99.9, 19.4}},
                          {accountSaleId, number.value},
                          SalePayment::onAccount(Money::fromNumber(99.9), 1)),
             SaleStoreOutcome::Stored);
    QVERIFY(db.receiveAccountPayment(1, Money::fromNumber(50), Money(), moment, u"Ayşe"_s));
    // A customer's sale put aside, still waiting for them.
    ParkedSale parked{newWriteId(), newSaleId(), u"KASA"_s, u"Ayşe"_s, moment, u"mavi ceket"_s,
                      Money::fromNumber(99.9), {}};
    parked.lines.push_back({u"8690000000011"_s, u"ÇAY 1 KG"_s, Quantity::units(1),
                            Money::fromNumber(99.9), 80.5, Money::fromNumber(19.4), 1});
    QVERIFY(db.parkSale(parked));
    // A campaign of the shop: "3 AL 2 ÖDE" on the tea, and one on a group.
    Campaign threeForTwo;
    threeForTwo.name = u"ÇAY KAMPANYASI"_s;
    threeForTwo.kind = CampaignKind::BuyPay;
    threeForTwo.barcodes = {u"8690000000011"_s};
    threeForTwo.groups = {u"İÇECEK"_s};
    threeForTwo.firstDay = moment.date();
    threeForTwo.lastDay = moment.date().addDays(30);
    threeForTwo.count = 3;
    threeForTwo.payCount = 2;
    QVERIFY(db.addCampaign(threeForTwo, ActingManager{}));
    QVERIFY(db.insertUser(u"Ayşe"_s, u"Gizli1"_s, roleManager, ActingManager{}));
    QVERIFY(QSqlQuery(db.sql()).exec(
        u"INSERT INTO kullanici (personeladi, sifre, yetki) VALUES ('Eski', 'düz', 'Kasiyer')"_s));
}

QString argumentFor(const DatabasePlace &place)
{
    // The tool tells the two kinds apart by the prefix: a server is given as "postgresql:" and its
    // connection text, a file as its bare path.
    return place.kind == DatabasePlace::Kind::PostgreSQL ? u"postgresql:"_s + place.connection
                                                          : place.file;
}

struct Run {
    // -1 stands for a tool that did not start or finish, which matches neither the 0 nor the 1
    // that the tests expect.
    int exitCode = -1;
    QString output;
};

Run copyTool(const DatabasePlace &from, const DatabasePlace &to)
{
    QProcess tool;
    tool.start(ProgramFolder::siblingProgram(QStringLiteral("tavo_tasi")), {argumentFor(from), argumentFor(to)});
    // Also false when the program could not be started. After two minutes the test gives up, and
    // the QProcess destructor kills a tool that still runs.
    if (!tool.waitForFinished(120'000))
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()
                                               + tool.readAllStandardError())};
}

}  // namespace

// Moving a shop from its kelo.db to a server, and back.
class ShopCopyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void roundTripKeepsEveryRowAndNumber();
    void tillsKeepTheirNumbersAndANewOneGetsAnother();
    void nonEmptyTargetIsRefused_data();
    void nonEmptyTargetIsRefused();

private:
    std::unique_ptr<TestEnvironment> env;
};

void ShopCopyTest::init()
{
    env = std::make_unique<TestEnvironment>();
}

void ShopCopyTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void ShopCopyTest::roundTripKeepsEveryRowAndNumber()
{
    const DatabasePlace original = DatabasePlace::sqliteFile(env->filePath(u"kelo.db"_s));
    const DatabasePlace back = DatabasePlace::sqliteFile(env->filePath(u"back.db"_s));
    const TestDatabase server(u"PostgreSQL"_s, env->folder());
    QVERIFY2(server.problem().isEmpty(), qPrintable(server.problem()));
    Shop before;
    {
        Database db(u"shop"_s, original);
        fill(db);
        if (QTest::currentTestFailed())
            return;
        before = shopIn(db);
    }

    const Run there = copyTool(original, server.place());
    QCOMPARE(there.exitCode, 0);
    QCOMPARE(there.output,
             u"copied 2 products, 2 users, 2 sale lines, 3 sale identities, 1 deleted lines,"
             " 1 customers, 1 sales paid otherwise than in cash, 3 sale lines linked to their"
             " sales, 1 account payments, 1 returns (1 lines), 1 parked sales\n"_s);
    const Run home = copyTool(server.place(), back);
    QCOMPARE(home.exitCode, 0);
    QCOMPARE(home.output, there.output);

    for (const DatabasePlace &place : {server.place(), back}) {
        Database db(u"copy"_s, place);
        QCOMPARE(db.outcome(), OpenOutcome::Opened);
        const Shop copied = shopIn(db);
        QCOMPARE(copied.products, before.products);
        QCOMPARE(copied.sales, before.sales);
        QVERIFY(copied.users != before.users);
        QCOMPARE(withPlainPasswords(copied.users), before.users);
        QCOMPARE(copied.saleIdentities, before.saleIdentities);
        QCOMPARE(copied.deletedLines, before.deletedLines);
        QCOMPARE(copied.deletedLines.size(), 1);
        QCOMPARE(copied.accounts, before.accounts);
        QCOMPARE(copied.accounts.size(), 6);
        const auto campaigns = db.campaigns();
        QVERIFY(campaigns.ok && campaigns.value.size() == 1);
        QCOMPARE(campaigns.value.front().name, u"ÇAY KAMPANYASI"_s);
        QCOMPARE(campaigns.value.front().groups, QStringList{u"İÇECEK"_s});
        const auto parked = db.openParkedSales();
        QVERIFY(parked.ok && parked.value.size() == 1);
        QCOMPARE(parked.value.front().note, u"mavi ceket"_s);
        QCOMPARE(db.parkedLines(parked.value.front().parkId).value.size(), size_t(1));
        QCOMPARE(copied.returns, before.returns);
        // The return's rows, and the deleted line's sum of returns held at nothing.
        QCOMPARE(copied.returns.size(), 5);
        QCOMPARE(db.customerByNo(1).value.value_or(Customer{}).balance, Money::fromNumber(49.9));
        // Logins work with the copied hashes and the legacy plain value alike.
        const std::vector<User> users = db.userList().value;
        QVERIFY(db.checkUserPassword(users.at(0).id, users.at(0).sifre, u"Gizli1"_s));
        QVERIFY(db.checkUserPassword(users.at(1).id, users.at(1).sifre, u"düz"_s));
        // Numbers handed out before the move are never handed out again.
        QVERIFY(db.insertProduct({0, u"new"_s, u"YENİ"_s, 1, 2, 3}));
        QCOMPARE(db.productByBarcode(u"new"_s).value->no, 5);
        QVERIFY(db.insertCustomer({0, u"YENİ"_s, QString(), std::nullopt, Money()}));
        QCOMPARE(db.customerList().value.back().no, 2);
        // The receipt is found by its number, and the till counts on from it.
        QCOMPARE(db.saleIdOfNumber({1, 2}).value, std::optional<QString>(accountSaleId));
        QCOMPARE(db.nextSaleNumber(1).value, (SaleNumber{1, 3}));
    }
}

// A shop on a server with a till of its own number moves to another server: the till counts on,
// and a till added after the move gets a number no till had, so its receipts are stored.
void ShopCopyTest::tillsKeepTheirNumbersAndANewOneGetsAnother()
{
    const TestDatabase first(u"PostgreSQL"_s, env->folder());
    const TestDatabase second(u"PostgreSQL"_s, env->folder());
    QVERIFY2(first.problem().isEmpty() && second.problem().isEmpty(),
             qPrintable(first.problem() + second.problem()));
    Database from(u"from"_s, first.place());
    const QDateTime moment(QDate(2024, 12, 13), QTime(9, 0));
    const DbResult<int> till = from.claimTillNumber(moment);
    QVERIFY(till.ok && till.value >= 2);
    QCOMPARE(from.storeSale({{0, moment, u"1"_s, u"SU"_s, 1, 4, 1, 3, 4, 3}},
                            {newSaleId(), SaleNumber{till.value, 1}},
                            SalePayment::inCash(Money::fromNumber(4))),
             SaleStoreOutcome::Stored);
    QVERIFY(from.nextSaleNumber(till.value).ok);  // its count stands at 1 on the till, 1 here

    Database to(u"to"_s, second.place());
    const ShopCopyResult copied = copyShop(from, to);
    QVERIFY2(copied.ok, qPrintable(copied.problem));
    QCOMPARE(to.nextSaleNumber(till.value).value, (SaleNumber{till.value, 2}));
    const DbResult<int> added = to.claimTillNumber(moment.addDays(1));
    QVERIFY(added.ok);
    QVERIFY(added.value > till.value);
    QCOMPARE(to.storeSale({{0, moment.addDays(1), u"1"_s, u"SU"_s, 1, 4, 1, 3, 4, 3}},
                          {newSaleId(), SaleNumber{added.value, 1}},
                          SalePayment::inCash(Money::fromNumber(4))),
             SaleStoreOutcome::Stored);
}

void ShopCopyTest::nonEmptyTargetIsRefused_data()
{
    // The source is a SQLite file in both rows; just the engine of the target changes.
    QTest::addColumn<QString>("targetEngine");
    QTest::newRow("server database with a product") << u"PostgreSQL"_s;
    QTest::newRow("kelo.db with a product") << u"SQLite"_s;
}

void ShopCopyTest::nonEmptyTargetIsRefused()
{
    QFETCH(QString, targetEngine);
    const DatabasePlace source = DatabasePlace::sqliteFile(env->filePath(u"source.db"_s));
    const TestDatabase target(targetEngine, env->folder());
    QVERIFY2(target.problem().isEmpty(), qPrintable(target.problem()));
    Shop targetBefore;
    {
        Database db(u"source"_s, source);
        fill(db);
        Database existing(u"target"_s, target.place());
        // A single product is enough to make the target count as in use.
        QVERIFY(existing.insertProduct({0, u"1"_s, u"SU"_s, 1, 2, 3}));
        targetBefore = shopIn(existing);
    }
    const Run run = copyTool(source, target.place());
    // 1 is the tool's own refusal, as distinct from the -1 of a run that did not finish.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(u"not empty: urunler holds 1 rows"_s), qPrintable(run.output));
    Database after(u"target"_s, target.place());
    // Compares all five tables, so rows copied before the refusal would be noticed in any of them.
    QVERIFY(shopIn(after) == targetBefore);
}

QTEST_GUILESS_MAIN(ShopCopyTest)
#include "tst_shopcopy.moc"
