// Several customers at one till, by taps on the sales screen: cart tabs that each keep a sale of
// their own, and sales parked with BEKLET and taken back from BEKLEYENLER.
#include "finger.h"
#include "salesfixture.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"
#include "widgets/gradientbutton.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDateTime saleMoment(QDate(2024, 12, 13), QTime(14, 5, 9));

// Each stored sale as "barcode×quantity" of its lines, in the order the sales were stored.
QStringList storedSales(Database &db)
{
    QSqlQuery query(db.sql());
    query.exec(u"SELECT k.sale_id, s.barkod, s.adet FROM satislar s"
               " JOIN sale_kdv k ON k.line_no = s.no ORDER BY s.no"_s);
    QStringList sales;
    QString sale;
    while (query.next()) {
        const QString line = query.value(1).toString() + u'×' + query.value(2).toString();
        if (query.value(0).toString() != sale || sales.isEmpty())
            sales.append(line);
        else
            sales.last() += u' ' + line;
        sale = query.value(0).toString();
    }
    return sales;
}

}  // namespace

class ParkedScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void twoCustomersOverTwoTabsAreEachStoredWithTheirOwnLines();
    void parkedSaleComesBackFromTheList();
    void saleTakenBackAfterAPriceChangeKeepsItsPriceUntilAManagerSays();
    void cartOnScreenIsFoundWhenTheChosenSaleIsGone();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void ParkedScreenTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = saleMoment;
    sales = std::make_unique<SalesFixture>(*env, 1024);
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 4));
    QVERIFY(sales->addProduct("3", "PEYNIR", 100, 80, 2));
}

void ParkedScreenTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// The first customer's milk is scanned, the second is served on tab 2, the first comes back
// with cheese: the scanner always feeds the tab in front, and each sale is stored with exactly
// its own lines.
void ParkedScreenTest::twoCustomersOverTwoTabsAreEachStoredWithTheirOwnLines()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("sepet_1"));
    QCOMPARE(sales->rows(), 2);  // the heading and the entry row
    QCOMPARE(sales->caption("sepet_0"), u"1\n1,50"_s);
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("2"));
    QCOMPARE(sales->caption("toplam"), u"24,60"_s);
    QVERIFY(sales->tap("sepet_0"));
    QCOMPARE(sales->caption("sepet_1"), u"2\n24,60"_s);
    QCOMPARE(sales->caption("toplam"), u"1,50"_s);
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(sales->caption("sepet_0"), u"1"_s);
    QVERIFY(sales->tap("sepet_1"));
    QCOMPARE(sales->cell(1, 1), u"2"_s);
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(storedSales(sales->data), (QStringList{u"1×1 3×1"_s, u"2×2"_s}));
    QCOMPARE(sales->stockOf("2"), 2.0);
}

// BEKLET with a note empties the screen for the next customer; BEKLEYENLER shows the sale with
// its total and note, and a tap brings it back to be sold.
void ParkedScreenTest::parkedSaleComesBackFromTheList()
{
    session().loggedInUser = u"AYŞE"_s;
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("beklet"));
    sales->edit(u"beklemenotu"_s)->setText(u"mavi ceketli bey"_s);
    QVERIFY(sales->tap("beklemeyial"));
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("toplam"), u"0,00"_s);
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tap("kaydet"));

    QVERIFY(sales->tap("bekleyenler"));
    const QString row = sales->caption("bekleyen_0");
    QVERIFY2(row.contains(u"13,80 TL"_s) && row.contains(u"AYŞE"_s)
                 && row.contains(u"mavi ceketli bey"_s),
             qPrintable(row));
    QVERIFY(sales->tap("bekleyen_0"));
    QCOMPARE(sales->caption("toplam"), u"13,80"_s);
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(storedSales(sales->data), (QStringList{u"3×1"_s, u"2×1 1×1"_s}));
    QVERIFY(sales->tap("bekleyenler"));
    QVERIFY(sales->widget(u"bosliste"_s)->isVisible());
    QVERIFY(sales->tap("bekleyenkapat"));
}

// The yoghurt's price goes up while its sale waits: the sale comes back at the old price and
// the screen names the line; the new price needs a manager's password.
void ParkedScreenTest::saleTakenBackAfterAPriceChangeKeepsItsPriceUntilAManagerSays()
{
    QVERIFY(sales->data.insertUser(u"MÜDÜR"_s, u"1234"_s, roleManager, ActingManager{}));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap("beklet"));
    QVERIFY(sales->tap("beklemeyial"));
    Product dearer{0, u"2"_s, u"YOGURT"_s, 10, 15, 4, 20};
    QVERIFY(sales->data.updateProduct(u"2"_s, dearer));

    QVERIFY(sales->tap("bekleyenler"));
    QVERIFY(sales->tap("bekleyen_0"));
    QCOMPARE(sales->caption("toplam"), u"12,30"_s);
    QVERIFY(sales->widget(u"fiyatdegisti"_s)->isVisible());
    QVERIFY(static_cast<QLabel *>(sales->widget(u"fiyatdegisti"_s))->text().contains(u"YOGURT (15,00)"_s));
    sales->edit(u"fiyatsifresi"_s)->setText(u"yanlis"_s);
    QVERIFY(sales->tap("yenifiyat"));
    QCOMPARE(env->platform.messages.size(), 1);
    QCOMPARE(sales->caption("toplam"), u"12,30"_s);
    sales->edit(u"fiyatsifresi"_s)->setText(u"1234"_s);
    QVERIFY(sales->tap("yenifiyat"));
    QCOMPARE(sales->caption("toplam"), u"15,00"_s);
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(storedSales(sales->data), QStringList{u"2×1"_s});
}

// A cart is on screen when the cashier picks a parked sale that was cleared meanwhile: the cart
// was parked to make room, and the message says where it is; it comes back from the list.
void ParkedScreenTest::cartOnScreenIsFoundWhenTheChosenSaleIsGone()
{
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap("beklet"));
    QVERIFY(sales->tap("beklemeyial"));
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tap("bekleyenler"));
    QSqlQuery parked(sales->data.sql());
    QVERIFY(parked.exec(u"SELECT park_id FROM parked_sales"_s) && parked.next());
    const QString parkId = parked.value(0).toString();
    parked.finish();  // an open read would keep this connection on an old snapshot
    const auto cleared = sales->data.clearParkedSale(parkId, saleMoment.addSecs(1), u"MÜDÜR"_s,
                                                     u"gelmedi"_s, saleMoment);
    QVERIFY(cleared.ok && cleared.value);

    QVERIFY(sales->tap("bekleyen_0"));
    QCOMPARE(sales->caption("toplam"), u"0,00"_s);
    QVERIFY2(env->platform.lastMessage().contains(u"Ekrandaki satış bekletildi"_s)
                 && env->platform.lastMessage().contains(u"BEKLEYENLER"_s),
             qPrintable(env->platform.lastMessage()));
    QVERIFY(sales->tap("bekleyenler"));
    QVERIFY(sales->caption("bekleyen_0").contains(u"100,00 TL"_s));
    QVERIFY(sales->tap("bekleyen_0"));
    QCOMPARE(sales->caption("toplam"), u"100,00"_s);
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(storedSales(sales->data), QStringList{u"3×1"_s});
}

QTEST_MAIN(ParkedScreenTest)
#include "tst_parkedscreen.moc"
