/*
 * Plans the sales of several tills from numbers alone and later checks a database against the same
 * plan. A sale's moment encodes its till and its number: saleMoment writes them into the time, and
 * salesOf reads the number back. The violations check rebuilds each stored sale's plan with
 * plannedSale, compares the lines and adds up the quantities to check the stock. Seed and
 * catalogue size must be the ones the tills used, or the plans will not match.
 */
#include "tillsales.h"

#include "data/database.h"

#include <QHash>
#include <QMap>
#include <map>
#include <random>

namespace TillSales {

namespace {
const QDateTime epoch(QDate(2020, 1, 1), QTime(0, 0));
// 64 bits wide so that till * secondsPerTill is computed in 64 bits; an int product would overflow
// from till 215. A till has room for sales 0 to 9,999,999 before it reaches the next till's
// moments.
constexpr qint64 secondsPerTill = 10'000'000;
}  // namespace

QString barcode(int product)
{
    return QStringLiteral("T%1").arg(product, 5, 10, QLatin1Char('0'));
}

std::vector<Product> catalogue(int count)
{
    std::vector<Product> products;
    products.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Product product;
        product.barkod = barcode(i);
        product.urun = QStringLiteral("ÜRÜN %1").arg(i);
        product.alis = 1 + i % 7;
        product.satis = product.alis * 1.25;
        product.stok = startingStock;
        products.push_back(product);
    }
    return products;
}

std::vector<PlannedLine> plannedSale(quint32 seed, int till, int sale, int catalogueSize)
{
    // Equal arguments give equal draws, so the order of the draws is part of the plan: the line
    // count, then product and quantity for each line. The braces below guarantee that the product
    // is drawn before the quantity. catalogueSize must be at least 1.
    std::seed_seq sequence{seed, quint32(till), quint32(sale)};
    std::mt19937 random(sequence);
    std::uniform_int_distribution<int> lineCount(1, 20);
    std::uniform_int_distribution<int> product(0, catalogueSize - 1);
    std::uniform_int_distribution<int> quantity(1, 5);
    std::vector<PlannedLine> lines(size_t(lineCount(random)));
    for (PlannedLine &line : lines)
        line = {product(random), quantity(random)};
    return lines;
}

QDateTime saleMoment(int till, int sale)
{
    return epoch.addSecs(till * secondsPerTill + sale);
}

QDateTime firstMoment(int till)
{
    return saleMoment(till, 0);
}

QDateTime lastMoment(int till)
{
    return saleMoment(till + 1, 0).addSecs(-1);
}

namespace {
// The stored lines of one till, by sale number.
std::map<qint64, std::vector<SaleLine>> salesOf(Database &database, int till, bool &readable)
{
    // secsTo undoes saleMoment: a line stamped 20,000,005 seconds after the epoch is sale 5 of
    // till 2. The map keeps the sales in number order, which the gap check needs.
    std::map<qint64, std::vector<SaleLine>> sales;
    const auto lines = database.saleLinesInRange(firstMoment(till), lastMoment(till));
    readable = lines.ok;
    for (const SaleLine &line : lines.value)
        sales[firstMoment(till).secsTo(line.tarih)].push_back(line);
    return sales;
}
}  // namespace

int storedSales(Database &database, int till)
{
    bool readable = false;
    return int(salesOf(database, till, readable).size());
}

QStringList violations(Database &database, quint32 seed, const std::vector<int> &minimumSales,
                       int catalogueSize)
{
    QStringList found;
    QHash<QString, double> soldPerBarcode;
    for (int till = 0; till < int(minimumSales.size()); ++till) {
        bool readable = false;
        const auto sales = salesOf(database, till, readable);
        if (!readable) {
            // The skipped till's quantities are missing from soldPerBarcode, so stock messages can
            // follow from this one.
            found << QStringLiteral("till %1: sales could not be read").arg(till);
            continue;
        }
        if (int(sales.size()) < minimumSales[size_t(till)])
            found << QStringLiteral("till %1: %2 sales stored, %3 reported")
                         .arg(till)
                         .arg(sales.size())
                         .arg(minimumSales[size_t(till)]);
        // Advances with every stored sale, so after a gap each later sale is reported too: 0, 1,
        // 3, 4 gives messages for 3 and 4.
        qint64 expectedSale = 0;
        for (const auto &[sale, lines] : sales) {
            if (sale != expectedSale++)
                found << QStringLiteral("till %1: sale %2 stored after a gap").arg(till).arg(sale);
            // A product scanned twice in a sale is one line, its quantity raised, as at the till.
            QMap<QString, int> plannedPerBarcode;
            for (const PlannedLine &line : plannedSale(seed, till, int(sale), catalogueSize))
                plannedPerBarcode[barcode(line.product)] += line.quantity;
            QStringList want;
            for (auto line = plannedPerBarcode.cbegin(); line != plannedPerBarcode.cend(); ++line)
                want << line.key() % u'×' % QString::number(line.value());
            QStringList have;
            for (const SaleLine &line : lines) {
                have << line.barkod % u'×' % QString::number(line.adet);
                soldPerBarcode[line.barkod] += line.adet;
            }
            // Sorting makes the line order irrelevant, yet a barcode stored on two lines still
            // differs from the single planned entry.
            want.sort();
            have.sort();
            if (want != have)
                found << QStringLiteral("till %1: sale %2 holds [%3], planned [%4]")
                             .arg(till)
                             .arg(sale)
                             .arg(have.join(u' '), want.join(u' '));
        }
    }
    const auto products = database.productList();
    if (!products.ok)
        found << QStringLiteral("products could not be read");
    for (const Product &product : products.value) {
        // A product nobody bought counts as 0 sold. Whole quantities are exact in a double, so the
        // comparison needs no tolerance.
        const double expected = startingStock - soldPerBarcode.value(product.barkod);
        if (product.stok != expected)
            found << QStringLiteral("%1: stock %2, expected %3")
                         .arg(product.barkod)
                         .arg(product.stok)
                         .arg(expected);
    }
    return found;
}

}  // namespace TillSales
