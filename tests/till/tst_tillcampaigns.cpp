// The shop's campaigns at the till, without a window: what the cart saves as it changes, at the
// till's clock, the sale stored with what the customer paid for each line and the savings beside
// it, the receipt, the same savings while the server is away, and random carts to the kuruş.
#include "datarows.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "testenvironment.h"
#include "till/promotions.h"
#include "till/refundplan.h"
#include "till/till.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

// Stocks a shop's database with products and campaigns, sells to a till on that shop, and compares
// the cart with figures worked out by hand or by savings(). Tests that complete a sale then read
// the stored rows through a second connection, so the till is not its own witness. The till's
// clock is handed in as a function, which puts a campaign's days and hours under the test's
// control. Order matters in the set-up: the till reads the campaigns when it opens and between
// sales, so a campaign stored later does not touch a sale already begun.
Q_DECLARE_METATYPE(Money)

namespace {

// Lies inside the days of both campaigns below and inside the hours of the first, so both run
// unless a test picks another moment.
const QDateTime inTheMorning(QDate(2025, 3, 14), QTime(11, 30, 5));

Money tl(double lira)
{
    return Money::fromNumber(lira);
}

Quantity units(qint64 count)
{
    return Quantity::units(count);
}

// Product "1" (4,00, bought for 2,50) in "3 AL 2 ÖDE" from nine to six in March 2025, product
// "2" (7,50) in the group İÇECEK, which has 10% off all month, product "3" (10,00) in none.
Campaign threePayTwo()
{
    // Of three units two are paid: six units at 4,00 make two groups, so four are paid, 16,00
    // instead of 24,00. Five make one group, and the two left over are paid in full, again 16,00.
    Campaign c;
    c.name = u"3 AL 2 ÖDE"_s;
    c.kind = CampaignKind::BuyPay;
    c.barcodes = {u"1"_s};
    c.firstDay = QDate(2025, 3, 1);
    c.lastDay = QDate(2025, 3, 31);
    c.fromTime = QTime(9, 0);
    // The end is exclusive: a sale at exactly 18:00 no longer saves, as the "at the end of its
    // hours" row checks.
    c.toTime = QTime(18, 0);
    c.count = 3;
    c.payCount = 2;
    return c;
}

Campaign tenPercentOnDrinks()
{
    Campaign c;
    c.name = u"İÇECEKLERDE %10"_s;
    c.kind = CampaignKind::PercentOff;
    c.groups = {u"içecek"_s};  // the product's group is written in capitals
    c.firstDay = QDate(2025, 3, 1);
    // No hours are set, so it runs the whole day; an evening row in the first table depends on
    // that.
    c.lastDay = QDate(2025, 3, 31);
    c.percent = 10;
    return c;
}

// Sets only the selling price and the group on top of product(). The buying price stays as
// product() gives it, and the profit check on the stored sale counts on it.
Product priced(const QString &barkod, const QString &urun, double satis, const QString &grup)
{
    Product p = product(barkod, urun, 1000);
    p.satis = satis;
    p.grup = grup;
    return p;
}

// Adds the shop's first user as a manager, with an empty ActingManager since nobody exists yet to
// approve it. Returns the id and proof that addCampaign() asks for; an id of 0 says that adding or
// listing the user failed.
ActingManager firstManager(Database &db)
{
    if (!db.insertUser(u"Ayşe"_s, u"Gizli1"_s, roleManager, ActingManager{}))
        return {};
    const auto users = db.userList();
    return {users.ok && !users.value.empty() ? users.value.front().id : 0, "Gizli1"};
}

// A shop with the three products and both campaigns, and a till on it whose clock the test sets.
struct CampaignShop {
    // The order of the members carries the set-up: the folder must exist before the database in
    // it, and the database before the connection to it. The till is declared last so that it is
    // destroyed first, while the clock it reads is still there.
    explicit CampaignShop(const QString &engine = u"SQLite"_s) : shop(engine, env.folder()) {}

    // Stops at the first step that fails and returns false. The manager comes first because both
    // campaigns are added in that manager's name.
    bool stocked()
    {
        manager = firstManager(data);
        return manager.id != 0 && data.insertProduct(priced(u"1"_s, u"ÇAY"_s, 4, QString()))
               && data.insertProduct(priced(u"2"_s, u"SODA"_s, 7.5, u"İÇECEK"_s))
               && data.insertProduct(priced(u"3"_s, u"EKMEK"_s, 10, QString()))
               && data.addCampaign(threePayTwo(), manager)
               && data.addCampaign(tenPercentOnDrinks(), manager);
    }
    // Call it after stocking the shop, so that the till starts with the campaigns. The clock reads
    // `now` through `this`, so a later change of `now` moves the till's time, and the struct must
    // stay where it is once the till is open.
    void openTill()
    {
        till = std::make_unique<Till>(Database(u"till"_s, shop.place()),
                                      env.filePath(u"yerelkopya.db"_s), [this] { return now; });
    }

    TestEnvironment env;
    TestDatabase shop;
    Database data{u"check"_s, shop.place()};
    ActingManager manager;
    QDateTime now = inTheMorning;
    std::unique_ptr<Till> till;
};

// "1x3,2x2": sells three of "1", then two of "2".
bool sellAll(Till &till, const QString &scans)
{
    for (const QString &scan : scans.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = scan.split(u'x');
        if (till.sell(parts[0], units(parts[1].toInt())).kind != ScanResult::Kind::Added)
            return false;
    }
    return true;
}

// With no sales yet SQL's sum is NULL, which reads as zero; the random test needs that for its
// first sale.
Money storedTotal(Database &db)
{
    return Money::fromNumber(scalar(db, u"SELECT sum(toplam) FROM satislar"_s).toDouble());
}

Money storedSavings(Database &db)
{
    return Money::fromKurus(scalar(db, u"SELECT sum(kurus) FROM sale_savings"_s).toLongLong());
}

}  // namespace

// Each test builds a shop of its own, so they can run alone or in another order. QTest calls a
// slot ending in _data first, then the test of the same name once for each row it added.
class TillCampaignsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cartSavesWhatItsCampaignsGiveAtTheTillsClock_data();
    void cartSavesWhatItsCampaignsGiveAtTheTillsClock();
    void everyChangeOfTheCartWorksTheSavingsOutAgain();
    void aNewCampaignReachesTheTillBetweenSales();
    void storedSaleAddsUpToItsReceiptAndKeepsItsSavings_data();
    void storedSaleAddsUpToItsReceiptAndKeepsItsSavings();
    void aSaleWhileTheServerIsAwaySavesTheSame();
    void randomCartsSaveWhatTheCampaignsSayToTheKurus();
};

void TillCampaignsTest::cartSavesWhatItsCampaignsGiveAtTheTillsClock_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("scans");
    QTest::addColumn<Money>("total");
    QTest::addColumn<Money>("saved");

    const QDateTime evening(QDate(2025, 3, 14), QTime(18, 0));
    QTest::newRow("six of 3 AL 2 ODE pay for four") << inTheMorning << u"1x6"_s << tl(16) << tl(8);
    QTest::newRow("five pay for four") << inTheMorning << u"1x5"_s << tl(16) << tl(4);
    QTest::newRow("two are no group of three") << inTheMorning << u"1x2"_s << tl(8) << tl(0);
    // The savings belong to the whole line, not to a scan: the third single unit completes the
    // group, and 12,00 becomes 8,00.
    QTest::newRow("scanned one by one") << inTheMorning << u"1x1,1x1,1x1"_s << tl(8) << tl(4);
    QTest::newRow("at the end of its hours") << evening << u"1x6"_s << tl(24) << tl(0);
    QTest::newRow("the day before it starts")
        << QDateTime(QDate(2025, 2, 28), QTime(11, 0)) << u"1x6"_s << tl(24) << tl(0);
    QTest::newRow("a group in either letter case")
        << inTheMorning << u"2x2"_s << tl(13.5) << tl(1.5);
    QTest::newRow("the group's campaign has no hours")
        << evening << u"2x2"_s << tl(13.5) << tl(1.5);
    QTest::newRow("a product in no campaign") << inTheMorning << u"3x3"_s << tl(30) << tl(0);
    // The campaigns add up across lines: 8,00 for three of "1", 13,50 for two of "2" and 10,00 for
    // "3" make 31,50, with 4,00 and 1,50 saved.
    QTest::newRow("all three") << inTheMorning << u"1x3,2x2,3x1"_s << tl(31.5) << tl(5.5);
}

void TillCampaignsTest::cartSavesWhatItsCampaignsGiveAtTheTillsClock()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, scans);
    QFETCH(Money, total);
    QFETCH(Money, saved);
    CampaignShop shop;
    QVERIFY(shop.stocked());
    // Set before the till opens, so that it starts at the row's moment.
    shop.now = moment;
    shop.openTill();
    Till &till = *shop.till;

    QVERIFY(sellAll(till, scans));
    QCOMPARE(till.cart().total(), total);
    QCOMPARE(till.cart().savings(), saved);
    till.tender().takeAmount(tl(50));
    // Change is reckoned from the total after savings: 50,00 given for six of "1" leaves 34,00,
    // not 26,00.
    QCOMPARE(till.tender().change(till.cart().total()), tl(50) - total);
}

void TillCampaignsTest::everyChangeOfTheCartWorksTheSavingsOutAgain()
{
    CampaignShop shop;
    QVERIFY(shop.stocked());
    shop.openTill();
    Till &till = *shop.till;

    // Product "3" is sold first to make it row 0 and the campaign's line row 1: 10,00 and 16,00
    // are 26,00.
    QVERIFY(sellAll(till, u"3x1,1x6"_s));
    QCOMPARE(till.cart().total(), tl(26));
    QCOMPARE(till.cart().line(1).saving.amount, tl(8));
    // One group of three is left, so the line costs 8,00 beside the 10,00 of row 0. No price is
    // given, and the line keeps its own.
    QVERIFY(till.editLine(1, units(3), std::nullopt));
    QCOMPARE(till.cart().total(), tl(18));
    QVERIFY(till.editLine(1, std::nullopt, tl(5)));  // the free one is now worth 5,00
    QCOMPARE(till.cart().total(), tl(20));
    // Only the campaign's line remains, three at 5,00 with one free.
    QVERIFY(till.removeLine(0));
    QCOMPARE(till.cart().total(), tl(10));

    // A sale moved behind keeps what it saves, and saves it again in front.
    till.bringTabToFront(1);
    QCOMPARE(till.tabTotal(0), tl(10));
    // The changed price stays with the other tab's line: here "1" costs 4,00 again, so three come
    // to 8,00.
    QVERIFY(sellAll(till, u"1x3"_s));
    QCOMPARE(till.cart().total(), tl(8));
    till.bringTabToFront(0);
    QCOMPARE(till.cart().total(), tl(10));
    QCOMPARE(till.tabTotal(1), tl(8));
    QVERIFY(till.removeLine(0));
    QCOMPARE(till.cart().total(), Money());
    QCOMPARE(till.cart().savings(), Money());
}

void TillCampaignsTest::aNewCampaignReachesTheTillBetweenSales()
{
    CampaignShop shop;
    QVERIFY(shop.data.insertProduct(priced(u"1"_s, u"ÇAY"_s, 4, QString())));
    shop.openTill();
    Till &till = *shop.till;
    // Added through the other connection after the till has opened, so the till does not know it
    // yet.
    QVERIFY(shop.data.addCampaign(threePayTwo(), firstManager(shop.data)));

    QVERIFY(sellAll(till, u"1x3"_s));
    QCOMPARE(till.cart().total(), tl(12));  // the campaigns are read between sales only
    // With lines in the cart the refresh must leave the total alone, or the customer would be
    // charged something other than what was shown.
    till.refreshCatalogueBetweenSales();
    QCOMPARE(till.cart().total(), tl(12));
    QVERIFY(till.complete(SalePayment::inCash(tl(12)), Till::Receipt::NotPrinted).stored());

    // No refresh is asked for here: the till has to pick the campaign up by itself once the
    // previous sale is stored.
    QVERIFY(sellAll(till, u"1x3"_s));  // the next sale has it
    QCOMPARE(till.cart().total(), tl(8));
}

void TillCampaignsTest::storedSaleAddsUpToItsReceiptAndKeepsItsSavings_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void TillCampaignsTest::storedSaleAddsUpToItsReceiptAndKeepsItsSavings()
{
    QFETCH(QString, engine);
    CampaignShop shop(engine);
    QVERIFY2(shop.shop.problem().isEmpty(), qPrintable(shop.shop.problem()));
    QVERIFY(shop.stocked());
    shop.openTill();
    Till &till = *shop.till;

    QVERIFY(sellAll(till, u"1x6,2x2,3x1"_s));
    // 16,00 for six of "1", 13,50 for two of "2" and 10,00 for "3".
    QCOMPARE(till.cart().total(), tl(39.5));
    const Completion done = till.complete(SalePayment::inCash(tl(39.5)), Till::Receipt::Printed);
    QVERIFY(done.stored());

    QCOMPARE(storedTotal(shop.data), tl(39.5));
    // One row for each line that saved something; product "3" has none.
    QCOMPARE(rows(shop.data, u"sale_savings"_s), 2);
    QCOMPARE(storedSavings(shop.data), tl(9.5));
    const std::vector<Campaign> campaigns = shop.data.campaigns().value;
    QCOMPARE(campaigns.size(), size_t(2));
    // The campaign is found by its name, so the check does not depend on the order in which
    // campaigns() lists them.
    QCOMPARE(scalar(shop.data, u"SELECT v.campaign_no FROM sale_savings v JOIN satislar s"
                               " ON s.no = v.line_no WHERE s.barkod = '1'"_s)
                 .toLongLong(),
             campaigns[0].name == threePayTwo().name ? campaigns[0].no : campaigns[1].no);
    // What the goods cost stays; the profit is lowered by the saving.
    QCOMPARE(scalar(shop.data, u"SELECT kar FROM satislar WHERE barkod = '1'"_s).toDouble(), 1.0);
    QCOMPARE(scalar(shop.data, u"SELECT toplam FROM satislar WHERE barkod = '1'"_s).toDouble(),
             16.0);

    QCOMPARE(shop.env.platform.printed.size(), 1);
    const QStringList receipt = shop.env.platform.printed.first().split(u"\r\n"_s);
    QVERIFY2(receipt.contains(u"\tTOPLAM TUTAR  :\t39,50"_s), qPrintable(receipt.join(u'\n')));
    QVERIFY2(receipt.contains(u"\tKAZANCINIZ    :\t9,50"_s), qPrintable(receipt.join(u'\n')));
    const qsizetype tea = receipt.indexOf(u"ÇAY"_s);
    QVERIFY(tea >= 0);
    // The product's line shows the full price and the saving follows on a line of its own, padded
    // to 32 characters so that the amounts end at the right edge.
    QCOMPARE(receipt.value(tea + 1), u"6 X 4,00 T.L. = 24,00 T.L."_s);
    QCOMPARE(receipt.value(tea + 2), u" 3 AL 2 ÖDE                -8,00"_s);
    QCOMPARE(receipt.value(tea + 2).size(), 32);

    // A return of the line gives back what was paid for it.
    const auto sale = till.saleForReturn(*done.number);
    QVERIFY(sale.ok && sale.value);
    // Half of the six units gives back half of the 16,00 paid, not three times the 4,00 on the
    // price tag.
    QCOMPARE(refundFor(sale.value->lines.front(), units(3)), tl(8));
}

void TillCampaignsTest::aSaleWhileTheServerIsAwaySavesTheSame()
{
    TestEnvironment env;
    TestDatabase shop(u"PostgreSQL"_s, env.folder());
    ServerRelay relay(testServer());
    QVERIFY2(shop.problem().isEmpty() && relay.problem().isEmpty(),
             qPrintable(shop.problem() + relay.problem()));
    Database check(u"check"_s, shop.place());
    QVERIFY(check.insertProduct(priced(u"1"_s, u"ÇAY"_s, 4, QString())));
    QVERIFY(check.addCampaign(threePayTwo(), firstManager(check)));
    // Only the till goes through the relay; `check` reaches the server directly and can still read
    // it while the till is cut off. The till is made after the product and the campaign are
    // stored, so its copy holds both.
    Till till(Database(u"till"_s,
                       DatabasePlace::server(inSchema(relay.connection(), shop.schema()))),
              env.filePath(u"yerelkopya.db"_s), [] { return inTheMorning; });

    relay.setServerReachable(false);
    till.refreshCatalogueBetweenSales();  // the campaigns from the till's copy
    QVERIFY(sellAll(till, u"1x6"_s));
    QVERIFY(till.state().offline);
    QCOMPARE(till.cart().total(), tl(16));
    QVERIFY(till.complete(SalePayment::inCash(tl(16)), Till::Receipt::NotPrinted).stored());
    QCOMPARE(till.state().waitingSales, 1);

    relay.setServerReachable(true);
    QVERIFY(till.catchUp(10));
    QCOMPARE(till.state().waitingSales, 0);
    QCOMPARE(storedTotal(check), tl(16));
    // The saving travels with the waiting sale and arrives as its own row, not just as a lower
    // total.
    QCOMPARE(rows(check, u"sale_savings"_s), 1);
    QCOMPARE(storedSavings(check), tl(8));
}

// Carts of random products, quantities (some weighed), prices and changes under random
// campaigns of every kind: after each change the till's total is the lines' totals less what
// savings() gives for them, and the stored sale holds those figures line by line.
void TillCampaignsTest::randomCartsSaveWhatTheCampaignsSayToTheKurus()
{
    // A fixed seed repeats the same sequence of draws. One draw more or less anywhere shifts all
    // that follow it.
    const quint32 seed = 20250314;
    QRandomGenerator random(seed);
    CampaignShop shop;
    const ActingManager manager = firstManager(shop.data);
    const QStringList groups{QString(), u"MANAV"_s, u"İÇECEK"_s};
    const int productCount = 6;
    for (int p = 0; p < productCount; ++p)
        QVERIFY(shop.data.insertProduct(priced(QString::number(p + 1), u"ÜRÜN %1"_s.arg(p + 1),
                                               random.bounded(5, 5000) / 100.0,
                                               groups[random.bounded(groups.size())])));
    const CampaignKind kinds[] = {CampaignKind::PercentOff,  CampaignKind::AmountOff,
                                  CampaignKind::FixedPrice,  CampaignKind::BundlePrice,
                                  CampaignKind::BuyPay,      CampaignKind::NthItemPercent,
                                  CampaignKind::CheapestFree};
    // The kind is drawn afresh each time, so six campaigns may share kinds and leave others out.
    // All figures are filled in whatever the kind.
    for (int c = 0; c < 6; ++c) {
        Campaign campaign;
        campaign.name = u"KAMPANYA %1"_s.arg(c + 1);
        campaign.kind = kinds[random.bounded(int(std::size(kinds)))];
        campaign.barcodes = {QString::number(random.bounded(productCount) + 1)};
        // Half of the campaigns also take a group; the draw starts at 1 to pass over the empty
        // group name.
        if (random.bounded(2))
            campaign.groups = {groups[random.bounded(1, groups.size())]};
        campaign.firstDay = QDate(2025, 3, 1);
        campaign.lastDay = QDate(2025, 3, 31);
        campaign.percent = random.bounded(1, 101);
        campaign.amount = Money::fromKurus(random.bounded(10, 3000));
        campaign.count = random.bounded(2, 5);
        // Drawn after `count` and below it, so that a group has at least one unit to give away: a
        // count of 4 pays for 1 to 3.
        campaign.payCount = random.bounded(1, campaign.count);
        QVERIFY(shop.data.addCampaign(campaign, manager));
    }
    const std::vector<Campaign> campaigns = shop.data.campaigns().value;
    QCOMPARE(campaigns.size(), size_t(6));
    shop.openTill();
    Till &till = *shop.till;

    for (int sale = 0; sale < 40; ++sale) {
        for (int step = 0; step < 8; ++step) {
            const int choice = random.bounded(10);
            const int lines = till.cart().lineCount();
            // An empty cart has no row to change or remove, so the step becomes a sale.
            if (choice < 6 || lines == 0) {
                // About one in five is weighed, from 0,001 to 2,999, which brings in line totals
                // that need rounding to the kuruş.
                const Quantity quantity = random.bounded(5) == 0
                                              ? Quantity::fromThousandths(random.bounded(1, 3000))
                                              : units(random.bounded(1, 5));
                QCOMPARE(
                    till.sell(QString::number(random.bounded(productCount) + 1), quantity).kind,
                    ScanResult::Kind::Added);
            } else if (choice < 8) {
                QVERIFY(till.editLine(random.bounded(lines), units(random.bounded(1, 7)),
                                      random.bounded(2) ? std::optional<Money>(
                                          Money::fromKurus(random.bounded(1, 5000)))
                                                        : std::nullopt));
            } else {
                QVERIFY(till.removeLine(random.bounded(lines)));
            }
            // Rebuilds the cart as savings() wants it, with prices before any saving and the group
            // read from the database, so the expected total does not lean on the savings the cart
            // holds.
            std::vector<CampaignLine> asSeen;
            Money lineTotals;
            for (int row = 0; row < till.cart().lineCount(); ++row) {
                const CartLine &line = till.cart().line(row);
                const QString group =
                    shop.data.productByBarcode(line.barcode).value.value_or(Product{}).grup;
                asSeen.push_back({line.barcode, group, line.quantity, line.price});
                lineTotals += lineTotal(line.quantity, line.price);
            }
            Money saved;
            for (const Money &saving : savings(asSeen, campaigns, inTheMorning))
                saved += saving;
            QVERIFY2(till.cart().total() == lineTotals - saved,
                     qPrintable(u"seed %1, sale %2, step %3: %4 shown, %5 due"_s.arg(seed)
                                    .arg(sale)
                                    .arg(step)
                                    .arg(qint64(till.cart().total().kurus()))
                                    .arg(qint64((lineTotals - saved).kurus()))));
        }
        // The removals may have emptied the cart; there is nothing to store then.
        if (till.cart().lineCount() == 0)
            continue;
        // Taken before the sale is completed, because completing it empties the cart.
        std::vector<Money> paid;
        Money beforeSavings;
        for (int row = 0; row < till.cart().lineCount(); ++row) {
            paid.push_back(till.cart().line(row).paid());
            beforeSavings += till.cart().line(row).lineTotal;
        }
        const Money total = till.cart().total();
        const Money savedBefore = storedSavings(shop.data);
        const Money storedBefore = storedTotal(shop.data);
        // The highest line number so far marks where this sale begins: the lines above it are the
        // new ones.
        const qint64 lastLine =
            scalar(shop.data, u"SELECT coalesce(max(no), 0) FROM satislar"_s).toLongLong();
        QVERIFY(till.complete(SalePayment::inCash(total), Till::Receipt::NotPrinted).stored());
        QCOMPARE(storedTotal(shop.data) - storedBefore, total);
        QCOMPARE(storedSavings(shop.data) - savedBefore, beforeSavings - total);
        QSqlQuery stored(shop.data.sql());
        QVERIFY(stored.prepare(u"SELECT toplam FROM satislar WHERE no > ? ORDER BY no"_s));
        stored.addBindValue(lastLine);
        QVERIFY(stored.exec());
        // The rows come in the order of their numbers, which must be the cart's order. Every line
        // is matched with its own amount, so two errors that cancel out in the total still show.
        for (const Money &expected : paid) {
            QVERIFY(stored.next());
            QCOMPARE(Money::fromNumber(stored.value(0).toDouble()), expected);
        }
        // A line too many would fail here.
        QVERIFY(!stored.next());
    }
}

QTEST_MAIN(TillCampaignsTest)
#include "tst_tillcampaigns.moc"
