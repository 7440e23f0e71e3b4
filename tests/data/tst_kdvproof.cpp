// The KDV of many random sales, worked out here in whole kuruş, against what the data layer adds
// up and what the Z report and the sales report show: every receipt's KDV to the kuruş.
#include "common/kdv.h"
#include "data/database.h"
#include "datarows.h"
#include "finger.h"
#include "kdvday.h"
#include "reports/kdvfigures.h"
#include "reports/satisraporlar.h"
#include "reports/zparogu.h"
#include "session/windowregistry.h"
#include "testdatabases.h"
#include "testenvironment.h"

#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <map>

using namespace Qt::StringLiterals;

namespace {

using Rate = std::optional<int>;

// Halves away from zero, for the non-negative amounts of a sale.
qint64 roundedDivision(qint64 numerator, qint64 denominator)
{
    // Adding half the denominator before the cut does the rounding, in doubled numbers so that odd
    // denominators work too: 5/10 gives (10 + 10) / 20 = 1, 4/10 gives 18 / 20 = 0. It serves both
    // the line amounts and the KDV.
    return (2 * numerator + denominator) / (2 * denominator);
}

struct GeneratedLine {
    SaleLine line;
    // Kept as a whole number beside the line's double, so the expected sums never pass through
    // floating point.
    qint64 kurus = 0;  // the line's toplam
};

struct GeneratedSale {
    std::vector<GeneratedLine> lines;
    // Runs parallel to lines. A deleted line is marked and not removed, so that positions keep
    // matching the stored lines.
    std::vector<bool> deleted;  // line by line
};

// Per rate (none last): turnover, base and KDV in kuruş.
struct Expected {
    // The map keeps the rates ascending, and shares() adds the lines of no rate after them; the
    // comparison with the database depends on this order.
    std::map<int, std::array<qint64, 3>> rated;
    // Empty until a line without a rate is counted. Rate 0 is a different thing and has its own
    // entry in rated.
    std::optional<std::array<qint64, 3>> unrated;

    std::vector<Kdv::Share> shares() const
    {
        const auto share = [](Rate rate, const std::array<qint64, 3> &figures) {
            return Kdv::Share{rate, Money::fromKurus(figures[0]), Money::fromKurus(figures[1]),
                              Money::fromKurus(figures[2])};
        };
        std::vector<Kdv::Share> all;
        for (const auto &[rate, figures] : rated)
            all.push_back(share(rate, figures));
        if (unrated)
            all.push_back(share(std::nullopt, *unrated));
        return all;
    }
};

// Each receipt's lines summed per rate, its KDV worked out once per rate, then every receipt
// added up; deleted lines are left out.
Expected expectedOf(const std::vector<GeneratedSale> &sales)
{
    Expected expected;
    for (const GeneratedSale &sale : sales) {
        // Begun afresh for each receipt, because the rounding happens once per receipt and rate.
        // Two lines of 1,00 at 20 % make 2,00 with a KDV of 0,33; rounded line by line it would be
        // 0,17 + 0,17 = 0,34.
        std::map<int, qint64> rated;
        std::optional<qint64> unrated;
        for (size_t index = 0; index < sale.lines.size(); ++index) {
            // A rate whose lines are all deleted gets no entry, so no share of zeros is expected
            // for it.
            if (sale.deleted[index])
                continue;
            const GeneratedLine &line = sale.lines[index];
            if (line.line.kdv)
                rated[*line.line.kdv] += line.kurus;
            else
                unrated = unrated.value_or(0) + line.kurus;
        }
        for (const auto &[rate, total] : rated) {
            // The totals include the KDV, hence 100 + rate below the line: 1100 kuruş at 10 % give
            // 11000 / 110 = 100 KDV and a base of 1000.
            const qint64 kdv = roundedDivision(total * rate, 100 + rate);
            std::array<qint64, 3> &sum = expected.rated[rate];
            sum[0] += total;
            // The base is what the rounded KDV leaves, never rounded on its own, so base and KDV
            // add up to the turnover exactly.
            sum[1] += total - kdv;
            sum[2] += kdv;
        }
        if (unrated) {
            // emplace() starts the three sums at zero, as the map's operator[] does for a new
            // rate.
            std::array<qint64, 3> &sum = expected.unrated ? *expected.unrated
                                                          : expected.unrated.emplace();
            sum[0] += *unrated;
            sum[1] += *unrated;  // no KDV is known in lines of no rate
        }
    }
    return expected;
}

}  // namespace

class KdvProofTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();

    void receiptsAddUpToTheReportsToTheKurus();

private:
    std::vector<GeneratedSale> generate(int count, QRandomGenerator &random) const;
    std::vector<QStringList> shownKdvOf(QWidget &window);

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestDatabase> database;
};

// Global data: the whole proof runs once for each engine, with init() and cleanup() around it.
void KdvProofTest::initTestCase_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("SQLite") << u"SQLite"_s;
    QTest::newRow("PostgreSQL") << u"PostgreSQL"_s;
}

void KdvProofTest::init()
{
    QFETCH_GLOBAL(QString, engine);
    env = std::make_unique<TestEnvironment>();
    // Later than the last sale, which falls at 09:46:39, and on the same day. The deletions below
    // are stamped with this moment too.
    env->platform.fixedNow = DataRows::at(u"2025-03-14 23:00:00"_s);
    database = std::make_unique<TestDatabase>(engine, env->folder());
    QVERIFY2(database->problem().isEmpty(), qPrintable(database->problem()));
}

void KdvProofTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    // Released before the check below, because a failing QVERIFY2 returns at once and would leave
    // the database behind.
    database.reset();
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// One to five lines a sale, at 0, 1, 10 or 20 % or (one line in fifty) no rate; one in three
// weighed to the gram; a sale a second from 07:00.
std::vector<GeneratedSale> KdvProofTest::generate(int count, QRandomGenerator &random) const
{
    // The draws below depend on their order: adding, removing or moving one changes what a
    // reported seed produces.
    const int rates[] = {0, 1, 10, 20};
    const QDateTime opening = DataRows::at(u"2025-03-14 07:00:00"_s);
    std::vector<GeneratedSale> sales(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index) {
        GeneratedSale &sale = sales[size_t(index)];
        const QDateTime moment = opening.addSecs(index);
        const int lines = 1 + int(random.bounded(5));
        for (int line = 0; line < lines; ++line) {
            const qint64 price = 1 + random.bounded(40000);  // kuruş
            const bool weighed = random.bounded(3) == 0;
            // Weighed lines have 1 to 4999 thousandths, the others 1, 2 or 3 whole pieces.
            const qint64 thousandths = weighed ? 1 + random.bounded(4999) : 1000 * (1 + random.bounded(3));
            // For example 333 kuruş × 1505 thousandths = 501165, which rounds to 501. A very small
            // weight of a cheap product may come to 0 kuruş, and such lines are kept.
            const qint64 kurus = roundedDivision(price * thousandths, 1000);
            const Rate rate = random.bounded(50) == 0 ? Rate() : Rate(rates[random.bounded(4)]);
            const double toplam = double(kurus) / 100;
            sale.lines.push_back({{0, moment, u"869"_s, u"ÜRÜN"_s, double(thousandths) / 1000,
                                   double(price) / 100, 0, toplam, toplam, double(price) / 100,
                                   rate},
                                  kurus});
        }
        sale.deleted.assign(sale.lines.size(), false);
    }
    return sales;
}

// A window that does not become active gives an empty list, which then fails the caller's
// comparison.
std::vector<QStringList> KdvProofTest::shownKdvOf(QWidget &window)
{
    showInFront(window);
    if (!QTest::qWaitForWindowActive(&window))
        return {};
    return KdvDay::rowsShownIn(*control<QTableWidget>(&window, u"kdvtablosu"_s));
}

void KdvProofTest::receiptsAddUpToTheReportsToTheKurus()
{
    constexpr int sales = 10000;
    // A new seed for each run covers different sales over time; it is put into the failure
    // messages because it is what repeats a failing run. The same generator goes on to choose
    // payments and deletions.
    const quint32 seed = QRandomGenerator::global()->generate();
    const QByteArray told = "seed " + QByteArray::number(seed);
    QRandomGenerator random(seed);
    std::vector<GeneratedSale> generated = generate(sales, random);

    Database db(u"till"_s, database->place());
    for (const GeneratedSale &sale : generated) {
        std::vector<SaleLine> lines;
        qint64 total = 0;
        for (const GeneratedLine &line : sale.lines) {
            lines.push_back(line.line);
            total += line.kurus;
        }
        const Money paid = Money::fromKurus(total);
        // Cash, card, or split with a part of it in cash.
        const int kind = int(random.bounded(3));
        // The bound is total + 1, so the cash part can be anything from nothing to the full
        // amount, and a sale of 0 kuruş still has a valid bound. The rest goes to the card, so the
        // parts add up to paid.
        const Money cash = kind == 0   ? paid
                           : kind == 1 ? Money()
                                       : Money::fromKurus(random.bounded(total + 1));
        QVERIFY2(db.storeSale(lines, newSaleId(), {cash, paid - cash, Money(), 0})
                     == SaleStoreOutcome::Stored,
                 told.constData());
    }
    const QDateTime from = DataRows::at(u"2025-03-14 00:00:00"_s);
    const QDateTime to = DataRows::at(u"2025-03-14 23:59:59"_s);
    const DbResult<std::vector<Kdv::Share>> before = db.kdvSharesInRange(from, to);
    QVERIFY2(before.ok, told.constData());
    // Checked once before any deletion, so that a failure further down can be put down to
    // deleting.
    QVERIFY2(before.value == expectedOf(generated).shares(), told.constData());

    // The sales report's SİL on one line in fifty.
    std::vector<SaleLine> stored;
    QVERIFY(db.eachSaleLineInRange(from, to, [&stored](SaleLine &&line) {
        stored.push_back(std::move(line));
    }));
    // Sorting by number brings back the order of storing, which lets one running index pair the
    // stored lines with the generated ones.
    std::sort(stored.begin(), stored.end(),
              [](const SaleLine &a, const SaleLine &b) { return a.no < b.no; });
    size_t next = 0;
    for (GeneratedSale &sale : generated) {
        for (size_t line = 0; line < sale.lines.size(); ++line, ++next) {
            // The bound is tested before the line is looked at. Lines of one sale share their
            // second, so a matching time shows that the pairing has not slipped to another sale.
            QVERIFY2(next < stored.size() && stored[next].tarih == sale.lines[line].line.tarih,
                     told.constData());
            if (random.bounded(50) != 0)
                continue;
            // Marked on this side as well, so that expectedOf() leaves out the same line the
            // database is told to delete.
            sale.deleted[line] = true;
            QVERIFY2(db.deleteSaleLine(stored[next].no, u"Ayşe"_s, *env->platform.fixedNow).value,
                     told.constData());
        }
    }

    const std::vector<Kdv::Share> expected = expectedOf(generated).shares();
    // Makes sure the deletions changed the figures; otherwise the next comparison would pass even
    // if deleted lines were still counted.
    QVERIFY2(expected != before.value, told.constData());
    const DbResult<std::vector<Kdv::Share>> after = db.kdvSharesInRange(from, to);
    QVERIFY2(after.ok && after.value == expected, told.constData());
    for (const Kdv::Share &share : after.value)
        QVERIFY2(share.base + share.kdv == share.total, told.constData());

    // Built from the figures worked out here and not from the database's answer, so both windows
    // are held to the independent result.
    const std::vector<QStringList> rows = KdvFigures::rows(expected);
    QVERIFY2(shownKdvOf(windows().get<zparogu>()) == rows, told.constData());
    auto &salesReport = windows().get<satisraporlar>();
    // A maximised window would not take the size set next, so it is put back to its normal state
    // first.
    salesReport.setWindowState(Qt::WindowNoState);
    salesReport.resize(1024, 768);
    QVERIFY2(shownKdvOf(salesReport) == rows, told.constData());
}

QTEST_MAIN(KdvProofTest)
#include "tst_kdvproof.moc"
