// A till that sold through a server outage, sending what it kept once the server answers again:
//  - ours: 1,000 sales of 5 lines kept in the till's copy (yerelkopya.db) while the server was
//    cut off, then TillStore::catchUp() timed until none waits: each sale read from the copy,
//    stored on the server with its identity and taken off the copy;
//  - raw: the same 1,000 sales (identities of their own) stored straight on the server with
//    Database::storeSale, one after the other.
// And the copy of a 100,000-product catalogue that a till takes after a price changed on the
// server (TillStore::refreshCatalogue: read from the server, compared with yerelkopya.db, the
// changed row written), beside reading the same catalogue alone (Database::productList), the
// least any copy costs.
// Both go through the same relay to the same schema, so the relay's cost is on both sides. The
// server's stored_sales and satislar are counted after every timed run, so a figure never comes
// from work that did not happen. Which side goes first alternates from round to round.
//
// It runs on the test server: tools/pg-test-cluster.sh start build-bench/pg-test-server durable
// (durable: the server writes to disk at each commit, as a shop's server does).

#include "benchsupport.h"
#include "data/database.h"
#include "data/tillcopy.h"
#include "data/tillstore.h"
#include "till/salecart.h"
#include "serverrelay.h"
#include "testdatabases.h"
#include "tillsales.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int catalogueSize = 1000;
constexpr int largeCatalogue = 100000;
constexpr int sales = 1000;
constexpr int linesPerSale = 5;
constexpr int rounds = 3;
// Longer than any catch-up of these sales should take; a catch-up that does not end fails.
constexpr int catchUpLimitMs = 600'000;

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "bench_catchup: %s %s\n", what, qPrintable(detail));
    std::exit(1);
}

qint64 rowsIn(Database &database, const QString &table)
{
    QSqlQuery count(database.sql());
    if (!count.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !count.next())
        fail("cannot count", table);
    return count.value(0).toLongLong();
}

// What the server holds of all sales, read before and after a timed run.
struct Stored {
    qint64 sales = 0;
    qint64 lines = 0;
};

Stored storedOn(Database &database)
{
    return {rowsIn(database, QStringLiteral("stored_sales")),
            rowsIn(database, QStringLiteral("satislar"))};
}

void expectStored(const char *side, const Stored &before, const Stored &after)
{
    if (after.sales - before.sales != sales || after.lines - before.lines != sales * linesPerSale)
        fail(side, QStringLiteral("stored %1 sales with %2 lines, not %3 with %4")
                       .arg(after.sales - before.sales)
                       .arg(after.lines - before.lines)
                       .arg(sales)
                       .arg(sales * linesPerSale));
}

// Each sale's lines scanned into a cart as at the till, every line stamped with the sale's own
// moment.
std::vector<std::vector<SaleLine>> plannedSales(const std::vector<Product> &products)
{
    std::vector<std::vector<SaleLine>> planned;
    const QDateTime opening(QDate(2025, 3, 1), QTime(9, 0));
    for (int sale = 0; sale < sales; ++sale) {
        SaleCart cart;
        for (int line = 0; line < linesPerSale; ++line)
            cart.add(products[size_t((sale * linesPerSale + line * 197) % catalogueSize)],
                     Quantity::units(1 + (sale + line) % 3));
        const QDateTime moment = opening.addSecs(sale * 30);
        planned.push_back(cart.linesForSale([&moment] { return moment; }));
    }
    return planned;
}

// The server cut off, the sales kept at the till, the server back: seconds until none waits.
double catchUpSeconds(ServerRelay &relay, TillStore &store, Database &check,
                      const std::vector<std::vector<SaleLine>> &planned)
{
    relay.setServerReachable(false);
    for (const std::vector<SaleLine> &lines : planned)
        if (store.storeSale(lines, newSaleId(), SalePayment::inCash(totalOf(lines)))
            != SaleStoreOutcome::Stored)
            fail("a sale was not kept at the till");
    if (!store.isOffline() || store.waitingSales() != sales)
        fail("the sales are not waiting at the till:",
             QStringLiteral("%1 wait").arg(store.waitingSales()));
    relay.setServerReachable(true);
    const Stored before = storedOn(check);

    QElapsedTimer timer;
    timer.start();
    const QDeadlineTimer limit(catchUpLimitMs);
    while (store.waitingSales() > 0 || store.isOffline()) {
        if (limit.hasExpired())
            fail("the till did not catch up:", QStringLiteral("%1 wait").arg(store.waitingSales()));
        store.catchUp();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    expectStored("catch-up", before, storedOn(check));
    return seconds;
}

// A connection of its own, opened after the server is back, as the catch-up opens one.
double directSeconds(const DatabasePlace &place, Database &check,
                     const std::vector<std::vector<SaleLine>> &planned)
{
    Database direct(QStringLiteral("direct"), place);
    if (!direct.isOpen())
        fail("database:", direct.problemMessage());
    const Stored before = storedOn(check);

    QElapsedTimer timer;
    timer.start();
    for (const std::vector<SaleLine> &lines : planned)
        if (direct.storeSale(lines, newSaleId(), SalePayment::inCash(totalOf(lines)))
            != SaleStoreOutcome::Stored)
            fail("a sale was not stored directly:", direct.problemMessage());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    expectStored("direct", before, storedOn(check));
    return seconds;
}

// Each round changes one price, so that the till takes the whole catalogue again.
void figureCatalogueCopy(const DatabasePlace &place, const QString &folder)
{
    Database till(QStringLiteral("large"), place);
    std::vector<Product> added = TillSales::catalogue(largeCatalogue);
    added.erase(added.begin(), added.begin() + catalogueSize);
    if (till.importProducts(added, {}) != Database::ImportOutcome::Stored)
        fail("the large catalogue was not stored");
    TillStore store(till, QDir(folder).filePath(QStringLiteral("large.db")));
    std::vector<double> copyTimes;
    std::vector<double> readTimes;
    for (int round = 0; round < rounds; ++round) {
        const auto first = till.productByBarcode(TillSales::barcode(0));
        if (!first.ok || !first.value
            || !till.changeProduct(first.value->no,
                                   {std::nullopt, std::nullopt, 1.0 + round, std::nullopt, 0, std::nullopt})
                    .ok)
            fail("the price was not changed");
        QElapsedTimer timer;
        timer.start();
        if (!store.refreshCatalogue())
            fail("the catalogue was not copied");
        copyTimes.push_back(double(timer.nsecsElapsed()) / 1e9);
        timer.restart();
        const auto read = till.productList();
        readTimes.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (!read.ok || read.value.size() != size_t(largeCatalogue))
            fail("the catalogue was not read whole");
        const auto copied = TillCopy(QStringLiteral("copied"),
                                     QDir(folder).filePath(QStringLiteral("large.db")))
                                .productByBarcode(TillSales::barcode(0));
        if (!copied.ok || !copied.value || copied.value->satis != 1.0 + round)
            fail("the copy does not hold the new price");
    }
    std::printf("%-36s %8.2f s %8.2f s %6.2fx\n", "copy of 100000 products (read alone)",
                median(copyTimes), median(readTimes), median(copyTimes) / median(readTimes));
    goalFigure("copy of a 100000-product catalogue", median(copyTimes), "s", 3,
               median(readTimes));
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const TestDatabase shop(QStringLiteral("PostgreSQL"), folder.path());
    if (!shop.problem().isEmpty())
        fail("no server:", shop.problem());
    ServerRelay relay(testServer());
    if (!relay.problem().isEmpty())
        fail("no relay:", relay.problem());
    const DatabasePlace throughRelay =
        DatabasePlace::server(inSchema(relay.connection(), shop.schema()));

    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    {
        Database till(QStringLiteral("till"), throughRelay);
        if (till.outcome() != OpenOutcome::Created)
            fail("database:", till.problemMessage());
        QSqlQuery(till.sql()).exec(QStringLiteral("BEGIN"));
        for (const Product &product : TillSales::catalogue(catalogueSize))
            if (!till.insertProduct(product))
                fail("catalogue");
        QSqlQuery(till.sql()).exec(QStringLiteral("COMMIT"));
        QSqlQuery(till.sql()).exec(QStringLiteral("ANALYZE"));
        const auto products = till.productList();
        if (!products.ok || products.value.size() != size_t(catalogueSize))
            fail("the catalogue is not all there");
        const std::vector<std::vector<SaleLine>> planned = plannedSales(products.value);

        // Made while the server answers: it takes its copy of the catalogue now.
        TillStore store(till, QDir(folder.path()).filePath(QStringLiteral("yerelkopya.db")));
        if (!store.canSellOffline())
            fail("the till took no copy of the catalogue");
        // Counts on the server itself, past the relay, which cuts the till's connections.
        Database check(QStringLiteral("check"),
                       DatabasePlace::server(inSchema(testServer(), shop.schema())));
        if (!check.isOpen())
            fail("database:", check.problemMessage());

        for (int round = 0; round < rounds; ++round) {
            inTurn(
                round,
                [&] { oursTimes.push_back(catchUpSeconds(relay, store, check, planned)); },
                [&] { rawTimes.push_back(directSeconds(throughRelay, check, planned)); });
            std::printf("round %d: catch-up %.2f s, direct %.2f s\n", round + 1, oursTimes.back(),
                        rawTimes.back());
        }
    }

    const double ours = median(oursTimes);
    const double raw = median(rawTimes);
    std::printf("\n%-36s %10s %10s %7s\n", "operation (median)", "catch-up", "direct", "ratio");
    std::printf("%-36s %8.2f s %8.2f s %6.2fx\n", "1000 sales of 5 lines to the server", ours, raw,
                ours / raw);
    goalFigure("catch-up of 1000 waiting sales", ours, "s", 1.5, raw);
    figureCatalogueCopy(throughRelay, folder.path());
    return 0;
}
