// What the campaigns save a cart: each kind worked out by hand, when a campaign is in force,
// which one a line takes, and random carts against a search over every way of grouping.
#include "till/promotions.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>

using namespace Qt::StringLiterals;

// The test tables hold their columns by meta type, so the types used in addColumn and QFETCH are
// declared here. The macro specialises a template in the global namespace and so has to stay
// outside the anonymous one below.
Q_DECLARE_METATYPE(Campaign)
Q_DECLARE_METATYPE(std::vector<CampaignLine>)
Q_DECLARE_METATYPE(std::vector<Campaign>)

namespace {

// Falls inside the January 2027 range that campaign() gives its offers, so an offer is in force at
// this moment unless a test narrows its days, hours or weekdays.
const QDateTime saleMoment(QDate(2027, 1, 13), QTime(14, 30));  // a Wednesday

// Takes whole kuruş, so an expected figure never passes through a double: 1235 is 12,35.
Money kurus(qint64 amount)
{
    return Money::fromKurus(amount);
}

// The initialiser goes by the member order of CampaignLine. Barcode and group are both strings, so
// swapping them would still compile and the lines would quietly stop matching their campaigns. A
// fractional quantity such as 2.5 stands for a weighed line.
CampaignLine line(const QString &barcode, double quantity, qint64 priceKurus,
                  const QString &group = QString())
{
    return {barcode, group, Quantity::fromNumber(quantity), kurus(priceKurus)};
}

// Builds an offer with no hours or weekdays set. Figures that a kind does not use are passed as 0:
// a percent offer needs only `percent`, a bundle needs `count` and `amountKurus`, a buy-and-pay
// offer needs `count` and `payCount`.
Campaign campaign(CampaignKind kind, int percent, qint64 amountKurus, int count, int payCount)
{
    Campaign c;
    c.no = 1;
    c.name = u"KAMPANYA"_s;
    c.kind = kind;
    // A line is covered by its barcode or by its group. Lines A and B qualify through this list,
    // C, D and E in the tea rows only through the group, and X in neither way.
    c.barcodes = {u"A"_s, u"B"_s};
    c.groups = {u"ÇAY"_s};
    c.firstDay = QDate(2027, 1, 1);
    c.lastDay = QDate(2027, 1, 31);
    c.percent = percent;
    c.amount = kurus(amountKurus);
    c.count = count;
    c.payCount = payCount;
    return c;
}

// Turns the result into plain integers of the same type as the `saved` columns, so a whole cart is
// compared at once, its length included.
std::vector<qint64> inKurus(const std::vector<Money> &figures)
{
    std::vector<qint64> out;
    for (Money m : figures)
        out.push_back(qint64(m.kurus()));
    return out;
}

}  // namespace

// Qt Test pairs each slot with the `_data` slot of the same name and runs it once per row. The
// table tests compare with figures worked out by hand; the two random tests work out the expected
// saving with code of their own, so they must not borrow the rules from the code under test.
class PromotionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachKindSavesWhatWasWorkedOutByHand_data();
    void eachKindSavesWhatWasWorkedOutByHand();
    void aCampaignIsInForceOnlyOnItsDaysHoursAndWeekdays_data();
    void aCampaignIsInForceOnlyOnItsDaysHoursAndWeekdays();
    void aLineTakesTheCampaignSavingItMost_data();
    void aLineTakesTheCampaignSavingItMost();
    void randomCartsSaveWhatTheBestGroupingSaves();
    void randomCartsTakeTheBestCampaignOfEachLine();
};

// One row is one offer and one cart. `saved` holds a figure for each cart line in cart order, 0
// for a line that saves nothing, because the result has an entry for those too.
void PromotionsTest::eachKindSavesWhatWasWorkedOutByHand_data()
{
    QTest::addColumn<Campaign>("offer");
    QTest::addColumn<std::vector<CampaignLine>>("cart");
    QTest::addColumn<std::vector<qint64>>("saved");
    using K = CampaignKind;
    const QString A = u"A"_s, B = u"B"_s;

    const Campaign tenPercent = campaign(K::PercentOff, 10, 0, 0, 0);
    QTest::newRow("10 % of 2 x 12,35")
        << tenPercent << std::vector{line(A, 2, 1235)} << std::vector<qint64>{247};
    QTest::newRow("15 % of 0,755 kg x 19,90: 2,253675")
        << campaign(K::PercentOff, 15, 0, 0, 0) << std::vector{line(A, 0.755, 1990)}
        << std::vector<qint64>{225};
    // Half of 5 kuruş is 2,5, which has to become 3; cutting off or rounding to even would give 2.
    QTest::newRow("50 % of 0,05: a half goes up")
        << campaign(K::PercentOff, 50, 0, 0, 0) << std::vector{line(A, 1, 5)}
        << std::vector<qint64>{3};
    QTest::newRow("a product it does not cover")
        << tenPercent << std::vector{line(u"X"_s, 1, 1000)} << std::vector<qint64>{0};

    // The amount comes off each unit and not once per line: 3 x 1,50 is 4,50.
    QTest::newRow("1,50 off 3 x 4,00") << campaign(K::AmountOff, 0, 150, 0, 0)
                                       << std::vector{line(A, 3, 400)} << std::vector<qint64>{450};
    // The saving is capped at the line's own total, so a line never goes below zero.
    QTest::newRow("5,00 off 3,00: no more than the line")
        << campaign(K::AmountOff, 0, 500, 0, 0) << std::vector{line(A, 1, 300)}
        << std::vector<qint64>{300};
    // For a weighed line the amount counts per kilogram: 1,5 x 75 is 112,5 kuruş, and the half
    // goes up to 113.
    QTest::newRow("0,75 off a kilogram, 1,5 kg")
        << campaign(K::AmountOff, 0, 75, 0, 0) << std::vector{line(A, 1.5, 1000)}
        << std::vector<qint64>{113};

    // The saving is the gap between the two prices times the quantity: (1250 - 999) x 3 = 753.
    QTest::newRow("3 x 12,50 for 9,99 each")
        << campaign(K::FixedPrice, 0, 999, 0, 0) << std::vector{line(A, 3, 1250)}
        << std::vector<qint64>{753};
    // The gap would be -1,00 here. A fixed price may only lower what is paid, so the line saves 0
    // instead of a negative figure.
    QTest::newRow("a fixed price above the price")
        << campaign(K::FixedPrice, 0, 600, 0, 0) << std::vector{line(A, 1, 500)}
        << std::vector<qint64>{0};
    // The gap of 6,00 per kilogram times 0,333 is 199,8 kuruş, rounded to 200.
    QTest::newRow("0,333 kg of 30,00 for 24,00: 1,998")
        << campaign(K::FixedPrice, 0, 2400, 0, 0) << std::vector{line(A, 0.333, 3000)}
        << std::vector<qint64>{200};

    // Three items for 10,00 together. At 4,00 each they cost 12,00, so a full bundle saves 2,00.
    const Campaign threeForTen = campaign(K::BundlePrice, 0, 1000, 3, 0);
    QTest::newRow("3 AL 10 TL, 3 x 4,00")
        << threeForTen << std::vector{line(A, 3, 400)} << std::vector<qint64>{200};
    // Seven items make two full bundles, saving 2,00 each; the seventh is paid at its own price.
    QTest::newRow("3 AL 10 TL repeats, 7 x 4,00")
        << threeForTen << std::vector{line(A, 7, 400)} << std::vector<qint64>{400};
    // 14,00 for 10,00: 4,00 shared by price (1,428.. on each A, 1,142.. on B), the two kuruş
    // left by the whole shares to the larger remainders, A's.
    QTest::newRow("3 AL 10 TL over two lines")
        << threeForTen << std::vector{line(A, 2, 500), line(B, 1, 400)}
        << std::vector<qint64>{286, 114};
    // Three items cost 9,00, less than the bundle price, so no bundle is made and nothing is added
    // to the bill.
    QTest::newRow("3 AL 10 TL dearer than the items")
        << threeForTen << std::vector{line(A, 3, 300)} << std::vector<qint64>{0};
    // If 2,5 kg counted as two items, there would be four items at 4,00 and a bundle would save
    // 2,00. Only B's two count, which is one short of three.
    QTest::newRow("3 AL 10 TL, a weighed line is no item")
        << threeForTen << std::vector{line(A, 2.5, 400), line(B, 2, 400)}
        << std::vector<qint64>{0, 0};

    // Of each full group of three the cheapest item is free, so six items at 10,00 save 20,00.
    const Campaign threePayTwo = campaign(K::BuyPay, 0, 0, 3, 2);
    QTest::newRow("3 AL 2 ODE, 6 items: 2 free")
        << threePayTwo << std::vector{line(A, 6, 1000)} << std::vector<qint64>{2000};
    // Two items remain after the first group. They are too few for another, so they earn no part
    // of a free item.
    QTest::newRow("3 AL 2 ODE, 5 items: 1 free")
        << threePayTwo << std::vector{line(A, 5, 1000)} << std::vector<qint64>{1000};
    // 6,00 free over 22,00 of items: 2,727.. on A, 1,636.. on each B; of the two kuruş left,
    // one to A, one to a B.
    QTest::newRow("3 AL 2 ODE over two lines")
        << threePayTwo << std::vector{line(A, 1, 1000), line(B, 2, 600)}
        << std::vector<qint64>{273, 327};

    // In each pair the cheaper item is half price: half of 799 is 399,5, which goes up to 400.
    const Campaign secondHalf = campaign(K::NthItemPercent, 50, 0, 2, 0);
    QTest::newRow("2. URUN %50 of 7,99: 3,995")
        << secondHalf << std::vector{line(A, 2, 799)} << std::vector<qint64>{400};
    // The third item has no partner and is paid in full, so only one half of 10,00 is saved.
    QTest::newRow("2. URUN %50, 3 items: one pair")
        << secondHalf << std::vector{line(A, 3, 1000)} << std::vector<qint64>{500};
    // Five times 10,00 would be 50,00 off a pair that costs 20,00; the cap applies to the whole
    // group, not just to the discounted item.
    QTest::newRow("2. URUN %500: no more than the pair costs")
        << campaign(K::NthItemPercent, 500, 0, 2, 0) << std::vector{line(A, 2, 1000)}
        << std::vector<qint64>{2000};
    // 5,00 off the cheaper one, shared by price.
    QTest::newRow("2. URUN %50, the cheaper one is the second")
        << secondHalf << std::vector{line(A, 1, 2000), line(B, 1, 1000)}
        << std::vector<qint64>{333, 167};

    // By group, its name in other letter case; 10,00 free over 60,00 of items: 5,00, 3,333..
    // and 1,666.., the kuruş left to the largest remainder.
    const Campaign cheapestOfThree = campaign(K::CheapestFree, 0, 0, 3, 0);
    // The campaign names the group in capitals as ÇAY. The lower case here makes the match depend
    // on folding the Turkish letter Ç as well as the plain ones.
    const QString tea = u"çay"_s;
    QTest::newRow("the cheapest of 3 from a group")
        << cheapestOfThree
        << std::vector{line(u"C"_s, 1, 3000, tea), line(u"D"_s, 1, 2000, tea),
                       line(u"E"_s, 1, 1000, tea)}
        << std::vector<qint64>{500, 333, 167};
    QTest::newRow("the cheapest of 3 from a group, one left over")
        << cheapestOfThree
        << std::vector{line(u"C"_s, 1, 3000, tea), line(u"D"_s, 1, 2000, tea),
                       line(u"E"_s, 2, 1000, tea)}
        << std::vector<qint64>{500, 333, 167};
    QTest::newRow("another group")
        << cheapestOfThree << std::vector{line(u"C"_s, 3, 1000, u"KAHVE"_s)}
        << std::vector<qint64>{0};
}

// Runs each cart forwards and backwards. What a line saves must not depend on where it stands, not
// even where leftover kuruş are handed out.
void PromotionsTest::eachKindSavesWhatWasWorkedOutByHand()
{
    QFETCH(Campaign, offer);
    QFETCH(std::vector<CampaignLine>, cart);
    QFETCH(std::vector<qint64>, saved);
    QCOMPARE(inKurus(savings(cart, {offer}, saleMoment)), saved);
    std::vector<CampaignLine> reversed(cart.rbegin(), cart.rend());
    // The expected figures belong to lines, so they have to be turned round together with the
    // cart.
    std::reverse(saved.begin(), saved.end());
    QCOMPARE(inKurus(savings(reversed, {offer}, saleMoment)), saved);
}

// A row gives the moment of sale and the limits set on the offer; `inForce` says whether the offer
// should then count.
void PromotionsTest::aCampaignIsInForceOnlyOnItsDaysHoursAndWeekdays_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<std::vector<int>>("weekdays");
    QTest::addColumn<bool>("inForce");
    // A default QTime is invalid, and the test reads that as an offer without hours.
    const QTime none;
    const auto at = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2027, month, day), QTime(hour, minute));
    };
    // The campaign runs 01.01.2027-31.01.2027.
    QTest::newRow("its first day, at midnight")
        << at(1, 1, 0, 0) << none << none << std::vector<int>{} << true;
    // The last day counts in full, up to its final minute.
    QTest::newRow("its last day, late")
        << at(1, 31, 23, 59) << none << none << std::vector<int>{} << true;
    // The helper `at` is fixed to 2027, so the year is taken back by one to reach 31.12.2026.
    QTest::newRow("the day before")
        << at(12, 31, 23, 59).addYears(-1) << none << none << std::vector<int>{} << false;
    QTest::newRow("the day after") << at(2, 1, 0, 0) << none << none << std::vector<int>{} << false;
    // The start hour belongs to the offer and the end hour does not: with 09:00 to 12:00, a sale
    // at 09:00 counts and one at 12:00 sharp does not.
    QTest::newRow("at the start hour")
        << at(1, 13, 9, 0) << QTime(9, 0) << QTime(12, 0) << std::vector<int>{} << true;
    QTest::newRow("at the end hour")
        << at(1, 13, 12, 0) << QTime(9, 0) << QTime(12, 0) << std::vector<int>{} << false;
    QTest::newRow("before the hours")
        << at(1, 13, 8, 59) << QTime(9, 0) << QTime(12, 0) << std::vector<int>{} << false;
    // When the start is later than the end, the hours run across midnight: 22:00 to 02:00 takes in
    // 01:00 but not 15:00. A plain from <= time < to check would match no moment at all.
    QTest::newRow("overnight, after midnight")
        << at(1, 13, 1, 0) << QTime(22, 0) << QTime(2, 0) << std::vector<int>{} << true;
    QTest::newRow("overnight, in the afternoon")
        << at(1, 13, 15, 0) << QTime(22, 0) << QTime(2, 0) << std::vector<int>{} << false;
    // 13 January 2027 is a Wednesday and the 14th a Thursday, so the two rows differ only in the
    // day. The Qt::DayOfWeek values count from Monday as 1, as QDate::dayOfWeek does.
    QTest::newRow("on its weekday")
        << at(1, 13, 15, 0) << none << none << std::vector<int>{Qt::Monday, Qt::Wednesday} << true;
    QTest::newRow("on another weekday")
        << at(1, 14, 15, 0) << none << none << std::vector<int>{Qt::Monday, Qt::Wednesday} << false;
}

// The cart is a single item at 10,00 with 10 % off, so the saving is 100 kuruş when the offer is
// in force and 0 when it is not.
void PromotionsTest::aCampaignIsInForceOnlyOnItsDaysHoursAndWeekdays()
{
    QFETCH(QDateTime, moment);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(std::vector<int>, weekdays);
    QFETCH(bool, inForce);
    Campaign offer = campaign(CampaignKind::PercentOff, 10, 0, 0, 0);
    // The two hours are set together or not at all, so rows without hours also check that unset
    // times put no limit on the day.
    if (from.isValid()) {
        offer.fromTime = from;
        offer.toTime = to;
    }
    // An empty list means no limit on weekdays; the rows for the first and last day rely on that.
    offer.weekdays = weekdays;
    QCOMPARE(inKurus(savings({line(u"A"_s, 1, 1000)}, {offer}, moment)),
             std::vector<qint64>{inForce ? 100 : 0});
}

// Each row has offers competing for the same line. A line takes one offer and their savings are
// not added up.
void PromotionsTest::aLineTakesTheCampaignSavingItMost_data()
{
    QTest::addColumn<std::vector<Campaign>>("offers");
    QTest::addColumn<std::vector<CampaignLine>>("cart");
    QTest::addColumn<std::vector<qint64>>("saved");
    using K = CampaignKind;
    // Gives a copy its own number and barcodes, since campaign() numbers each offer 1 and covers
    // both A and B.
    const auto numbered = [](Campaign c, qint64 no, QStringList barcodes) {
        c.no = no;
        c.barcodes = barcodes;
        return c;
    };
    const Campaign tenPercent = campaign(K::PercentOff, 10, 0, 0, 0);
    const Campaign fifteenPercent = campaign(K::PercentOff, 15, 0, 0, 0);
    const Campaign twoPayOne = campaign(K::BuyPay, 0, 0, 2, 1);
    const Campaign fiveOff = campaign(K::AmountOff, 0, 500, 0, 0);
    // 15 % saves 1,50 and 10 % saves 1,00. The larger saving wins although its number is higher;
    // numbers settle ties only.
    QTest::newRow("the larger percent, whatever its number")
        << std::vector{numbered(fifteenPercent, 5, {u"A"_s}), numbered(tenPercent, 2, {u"A"_s})}
        << std::vector{line(u"A"_s, 1, 1000)} << std::vector<qint64>{150};
    // A saves 5,00 either way: the lower number wins, and B keeps its pair only if it is the
    // pair's.
    QTest::newRow("a tie goes to the lower number: the pair")
        << std::vector{numbered(twoPayOne, 1, {u"A"_s, u"B"_s}), numbered(fiveOff, 2, {u"A"_s})}
        << std::vector{line(u"A"_s, 1, 1000), line(u"B"_s, 1, 1000)}
        << std::vector<qint64>{500, 500};
    // With the amount offer numbered lower, A takes its 5,00 and leaves the pair. B alone cannot
    // fill a group of two and saves nothing.
    QTest::newRow("a tie goes to the lower number: the amount")
        << std::vector{numbered(twoPayOne, 2, {u"A"_s, u"B"_s}), numbered(fiveOff, 1, {u"A"_s})}
        << std::vector{line(u"A"_s, 1, 1000), line(u"B"_s, 1, 1000)} << std::vector<qint64>{500, 0};
    // The pair offer has the lower number but saves nothing on 2,5 kg, so there is no tie: 10 % of
    // 25,00 gives 2,50.
    QTest::newRow("a weighed line takes only what works per kilogram")
        << std::vector{numbered(twoPayOne, 1, {u"A"_s}), numbered(tenPercent, 2, {u"A"_s})}
        << std::vector{line(u"A"_s, 2.5, 1000)} << std::vector<qint64>{250};
}

// The offers are tried in both orders against the same figures. Only saving and number may decide,
// so the order in which the offers are listed must not show.
void PromotionsTest::aLineTakesTheCampaignSavingItMost()
{
    QFETCH(std::vector<Campaign>, offers);
    QFETCH(std::vector<CampaignLine>, cart);
    QFETCH(std::vector<qint64>, saved);
    QCOMPARE(inKurus(savings(cart, offers, saleMoment)), saved);
    std::reverse(offers.begin(), offers.end());
    QCOMPARE(inKurus(savings(cart, offers, saleMoment)), saved);
}

namespace {

// The most a group of items can save, trying every way of putting them in groups of
// `campaign.count` (and leaving any out).
qint64 bestGrouping(const Campaign &offer, std::vector<qint64> prices)
{
    // What one full group saves. Sorting puts the cheapest items in front, and these are the ones
    // that become free or cheaper.
    const auto groupValue = [&offer](std::vector<qint64> group) {
        std::sort(group.begin(), group.end());
        qint64 sum = 0;
        for (qint64 p : group)
            sum += p;
        switch (offer.kind) {
        // Goes below zero when the bundle costs more than its items. That is harmless, because the
        // search can also leave the items ungrouped, which is worth at least 0.
        case CampaignKind::BundlePrice: return sum - qint64(offer.amount.kurus());
        case CampaignKind::BuyPay: {
            qint64 free = 0;
            // The cheapest `count - payCount` items are free. The caller keeps payCount below
            // count, so at least one is.
            for (int i = 0; i < offer.count - offer.payCount; ++i)
                free += group[size_t(i)];
            return free;
        }
        case CampaignKind::NthItemPercent:
            return group.front() * offer.percent / 100;  // the test's prices divide exactly
        default: return group.front();
        }
    };
    // Takes the last item and tries it first outside any group, then in each possible group,
    // solving the remaining items the same way. It is a std::function because the lambda calls
    // itself. The list is passed by value, so taking items out does not disturb the caller's copy.
    std::function<qint64(std::vector<qint64>)> best = [&](std::vector<qint64> left) -> qint64 {
        // Too few items for a group ends the search. It also guarantees that at least `count - 1`
        // items remain after the pop, so the fill below stays inside `pick`.
        if (left.size() < size_t(offer.count))
            return 0;
        const qint64 first = left.back();
        left.pop_back();
        qint64 most = best(left);  // the first item in no group
        // Or in a group with every choice of count - 1 of the others.
        const size_t n = left.size();
        const int others = offer.count - 1;
        // With the true values in front this is the last permutation in order, so prev_permutation
        // visits each choice once before it returns false. For three items and two to pick: 110,
        // 101, 011.
        std::vector<bool> pick(n, false);
        std::fill(pick.begin(), pick.begin() + others, true);
        do {
            std::vector<qint64> group{first}, rest;
            for (size_t i = 0; i < n; ++i)
                (pick[i] ? group : rest).push_back(left[i]);
            // `group` and `rest` share no item, so their savings can simply be added.
            most = std::max(most, groupValue(group) + best(rest));
        } while (std::prev_permutation(pick.begin(), pick.end()));
        return most;
    };
    return best(prices);
}

QString described(const std::vector<CampaignLine> &cart)
{
    // Makes the cart readable in a failure message: two items of A at 4,00 appear as "A 2x400",
    // the price in kuruş.
    QStringList parts;
    for (const CampaignLine &l : cart)
        parts << u"%1 %2x%3"_s.arg(l.barcode)
                     .arg(l.quantity.toNumber())
                     .arg(double(l.unitPrice.kurus()));
    return parts.join(u", "_s);
}

// The same cart with its lines in another order must save the same on each line; lines
// alike in everything may share out what they save between them in either way.
bool orderDoesNotMatter(const std::vector<CampaignLine> &cart, const std::vector<Campaign> &offers,
                        const std::vector<Money> &saved, QRandomGenerator &random)
{
    // Shuffling indices instead of lines keeps `cart` untouched. The shuffle draws from the test's
    // own generator, so it follows from the printed seed as well.
    std::vector<size_t> order(cart.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::shuffle(order.begin(), order.end(), random);
    std::vector<CampaignLine> shuffled;
    for (size_t i : order)
        shuffled.push_back(cart[i]);
    const std::vector<Money> again = savings(shuffled, offers, saleMoment);
    using Seen = std::tuple<QString, QString, Kurus, Kurus, Kurus>;
    // Ties a line's details to its saving, so the two runs can be compared without regard to
    // position. `saved[k]` belongs to `cart[k]` and `again[k]` to `shuffled[k]`.
    const auto seen = [](const CampaignLine &l, Money m) {
        return Seen{l.barcode, l.group, l.quantity.thousandths(), l.unitPrice.kurus(), m.kurus()};
    };
    std::vector<Seen> first, second;
    for (size_t k = 0; k < cart.size(); ++k) {
        first.push_back(seen(cart[k], saved[k]));
        second.push_back(seen(shuffled[k], again[k]));
    }
    // Sorting both lists compares them as collections. Two identical lines saving 286 and 285 may
    // swap these figures, but a saving that moves to a different line shows up.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    return first == second;
}

}  // namespace

// Checks the grouping kinds against bestGrouping. The total must match exactly; how it is shared
// over the lines is held only to the bounds of each line and to not depending on cart order.
void PromotionsTest::randomCartsSaveWhatTheBestGroupingSaves()
{
    // A fresh seed per run tries new carts each time. It is part of the failure message, so a
    // failing run can be repeated by putting it here.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const CampaignKind kinds[] = {CampaignKind::BundlePrice, CampaignKind::BuyPay,
                                  CampaignKind::NthItemPercent, CampaignKind::CheapestFree};
    // Together with prices that are multiples of 4, these percents leave no fraction, so the plain
    // division in bestGrouping is exact.
    const int percents[] = {25, 50, 100};
    for (int trial = 0; trial < 3000; ++trial) {
        Campaign offer = campaign(kinds[random.bounded(4)], percents[random.bounded(3)], 0,
                                  random.bounded(2, 5), 0);
        // The upper bound of bounded() is excluded, so payCount runs from 1 to count - 1 and at
        // least one item in a group is free.
        offer.payCount = random.bounded(1, offer.count);
        // From 0,01 to 39,99, so some bundles are a bargain and others cost more than their items.
        offer.amount = kurus(random.bounded(1, 4000));
        std::vector<CampaignLine> cart;
        std::vector<qint64> prices;
        int items = 0;
        const int lineCount = random.bounded(1, 6);
        // The search grows very fast with the number of items, so a cart stops at nine. With eight
        // already in, bounded(1, 2) can only give 1.
        for (int i = 0; i < lineCount && items < 9; ++i) {
            const int count = random.bounded(1, std::min(4, 10 - items));
            // Few prices, so that lines tie; multiples of 4 kuruş, so a quarter is exact.
            const qint64 price = 4 * random.bounded(1, 6) * (random.bounded(2) ? 100 : 37);
            cart.push_back(line(random.bounded(2) ? u"A"_s : u"B"_s, count, price));
            // The search works on single items, so a line of three puts its price in three times.
            for (int k = 0; k < count; ++k)
                prices.push_back(price);
            items += count;
        }
        const std::vector<Money> saved = savings(cart, {offer}, saleMoment);
        const QByteArray where =
            u"seed %1, trial %2, kind %3 count %4 pay %5 amount %6 percent %7: %8"_s.arg(seed)
                .arg(trial)
                .arg(int(offer.kind))
                .arg(offer.count)
                .arg(offer.payCount)
                .arg(double(offer.amount.kurus()))
                .arg(offer.percent)
                .arg(described(cart))
                .toUtf8();
        // Summed while each line is checked to save neither less than nothing nor more than it
        // costs.
        Kurus total = 0;
        for (size_t i = 0; i < cart.size(); ++i) {
            QVERIFY2(saved[i] >= Money(), where.constData());
            QVERIFY2(saved[i] <= lineTotal(cart[i].quantity, cart[i].unitPrice), where.constData());
            total += saved[i].kurus();
        }
        QVERIFY2(qint64(total) == bestGrouping(offer, prices), where.constData());
        QVERIFY2(orderDoesNotMatter(cart, {offer}, saved, random), where.constData());
    }
}

// These kinds need no grouping, so the best offer for each line can be worked out by itself and
// compared to the kuruş.
void PromotionsTest::randomCartsTakeTheBestCampaignOfEachLine()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const CampaignKind kinds[] = {CampaignKind::PercentOff, CampaignKind::AmountOff,
                                  CampaignKind::FixedPrice};
    const QString barcodes[] = {u"A"_s, u"B"_s, u"C"_s};
    // Half away from zero of a / b for a >= 0, b > 0, worked out the long way.
    const auto nearest = [](Kurus a, Kurus b) { return (2 * a + b) / (2 * b); };
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<Campaign> offers;
        const int offerCount = random.bounded(1, 5);
        for (int c = 0; c < offerCount; ++c) {
            Campaign offer = campaign(kinds[random.bounded(3)], random.bounded(1, 101),
                                      random.bounded(1, 3000), 0, 0);
            // Numbers can repeat among the offers. That does no harm here, because only the amount
            // saved is compared and not which offer gave it.
            offer.no = random.bounded(1, 100);
            offer.barcodes = {barcodes[random.bounded(3)], barcodes[random.bounded(3)]};
            // The first day falls between three days before the sale and one day after it, and the
            // offer lasts one to four days, so some have ended and some have not begun.
            offer.firstDay = saleMoment.date().addDays(random.bounded(-3, 2));
            offer.lastDay = offer.firstDay.addDays(random.bounded(0, 4));
            offers.push_back(offer);
        }
        std::vector<CampaignLine> cart;
        const int lineCount = random.bounded(1, 6);
        for (int i = 0; i < lineCount; ++i)
            cart.push_back({barcodes[random.bounded(3)], QString(),
                            Quantity::fromThousandths(random.bounded(1, 5000)),
                            kurus(random.bounded(1, 5000))});
        const std::vector<Money> saved = savings(cart, offers, saleMoment);
        const QByteArray where =
            u"seed %1, trial %2: %3"_s.arg(seed).arg(trial).arg(described(cart)).toUtf8();
        const QDate today = saleMoment.date();
        for (size_t i = 0; i < cart.size(); ++i) {
            const Kurus q = cart[i].quantity.thousandths();
            const Kurus p = cart[i].unitPrice.kurus();
            // Quantities are in thousandths, so quantity times price is divided by 1000 to get
            // kuruş. This total is also the cap for each offer below.
            const Kurus total = nearest(q * p, 1000);
            Kurus most = 0;
            for (const Campaign &offer : offers) {
                // Both end days count: an offer is skipped only if it starts after today or ended
                // before it.
                if (today.daysTo(offer.firstDay) > 0 || offer.lastDay.daysTo(today) > 0
                    || !offer.barcodes.contains(cart[i].barcode))
                    continue;
                const Kurus a = offer.amount.kurus();
                Kurus s = 0;
                // The divisor joins 1000 for the thousandths and 100 for the percent, so rounding
                // happens once at the end: 755 x 1990 x 15 / 100000 is 225,3675, giving 225. A
                // fixed price at or above the unit price matches no branch and leaves 0.
                if (offer.kind == CampaignKind::PercentOff)
                    s = nearest(q * p * offer.percent, 100'000);
                else if (offer.kind == CampaignKind::AmountOff)
                    s = nearest(q * a, 1000);
                else if (a < p)
                    s = nearest(q * (p - a), 1000);
                most = std::max(most, std::min(s, total));
            }
            QVERIFY2(saved[i].kurus() == most, where.constData());
        }
        QVERIFY2(orderDoesNotMatter(cart, offers, saved, random), where.constData());
    }
}

// The tests need no windows, so this main creates a QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(PromotionsTest)
#include "tst_promotions.moc"
