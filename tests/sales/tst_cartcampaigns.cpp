// The shop's campaigns on the sales screen, as a cashier meets them: the total shown and the
// change follow what the cart saves.
#include "salesfixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "3 AL 2 ÖDE" on the tea, all day every day this year.
Campaign teaThreePayTwo()
{
    Campaign c;
    c.name = u"3 AL 2 ÖDE"_s;
    c.kind = CampaignKind::BuyPay;
    c.barcodes = {u"869001"_s};
    c.firstDay = QDate(2000, 1, 1);
    c.lastDay = QDate(2999, 12, 31);
    c.count = 3;
    c.payCount = 2;
    return c;
}

}  // namespace

class CartCampaignsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void threeScannedOfThreePayTwoShowThePriceOfTwo_data();
    void threeScannedOfThreePayTwoShowThePriceOfTwo();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void CartCampaignsTest::init()
{
    env = std::make_unique<TestEnvironment>();
    {
        // In the shop before the till opens, as a campaign made the day before.
        Database shop(u"setup"_s);
        Product tea{0, u"869001"_s, u"ÇAY"_s, 3, 12.5, 100};
        QVERIFY(shop.insertProduct(tea));
        QVERIFY(shop.addCampaign(teaThreePayTwo(), ActingManager{}));
    }
    sales = std::make_unique<SalesFixture>(*env, 1024);
}

void CartCampaignsTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void CartCampaignsTest::threeScannedOfThreePayTwoShowThePriceOfTwo_data()
{
    QTest::addColumn<int>("scans");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");
    QTest::newRow("two: no campaign yet") << 2 << u"25,00"_s << u"-25,00"_s << u"ÇAY"_s;
    QTest::newRow("three pay for two")
        << 3 << u"25,00"_s << u"-25,00"_s << u"ÇAY   KAMPANYA: 3 AL 2 ÖDE  -12,50"_s;
    QTest::newRow("four pay for three")
        << 4 << u"37,50"_s << u"-37,50"_s << u"ÇAY   KAMPANYA: 3 AL 2 ÖDE  -12,50"_s;
}

void CartCampaignsTest::threeScannedOfThreePayTwoShowThePriceOfTwo()
{
    QFETCH(int, scans);
    QFETCH(QString, total);
    QFETCH(QString, change);
    QFETCH(QString, name);
    for (int scan = 0; scan < scans; ++scan)
        QVERIFY(sales->scan("869001"));
    QCOMPARE(sales->caption("toplam"), total);
    QCOMPARE(sales->caption("kalan"), change);
    QCOMPARE(sales->cell(1, 2), name);  // the saving beside the line's name
}

QTEST_MAIN(CartCampaignsTest)
#include "tst_cartcampaigns.moc"
