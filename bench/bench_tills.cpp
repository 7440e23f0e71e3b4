// Several tills on one PostgreSQL server, beside libpq doing the same work directly:
//  - product by barcode: Database::productByBarcode against the same prepared statement sent
//    through libpq, its row turned into a Product;
//  - storing a 20-line sale: Database::storeSale against BEGIN, 20 prepared inserts, 20 prepared
//    stock updates and COMMIT through libpq;
//  - sales per second of 1 till and of 4 tills at once (tavo_till processes: each sale's lines
//    scanned by barcode, then stored).
// Every timed step is checked afterwards (the product was found, the rows are there), so a
// figure never comes from work that did not happen. Which side goes first alternates from round
// to round, so that neither always meets the server's cache as the other left it.
//
// It runs on the test server: tools/pg-test-cluster.sh start build/pg-test-server durable
// (durable: the server writes to disk at each commit, as a shop's server does).

#include "benchsupport.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "testdatabases.h"
#include "tillsales.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace {

// Barcodes are taken modulo this size, so the lookups and stored lines in this file ask for
// products that main has put in the catalogue.
constexpr int catalogueSize = 10000;
constexpr int lookups = 2000;
// Sales stored by each side: Database takes sale numbers 0 to 299 and libpq 300 to 599.
constexpr int sales = 300;
constexpr int tillSales = 300;

// Ends the whole process, so code after a failed check may rely on what was checked.
[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "bench_tills: %s %s\n", what, qPrintable(detail));
    std::exit(1);
}

// Hands back the same result when its status is the wanted one, so the call can be wrapped in
// place. The caller still owns the result and must PQclear it.
PGresult *checked(PGconn *connection, PGresult *result, ExecStatusType wanted)
{
    if (PQresultStatus(result) != wanted)
        fail("libpq:", QString::fromUtf8(PQerrorMessage(connection)));
    return result;
}

// Passes no parameter types, which leaves the server to infer them from the statement. The name
// belongs to this connection, so it must be prepared once here before runPrepared uses it.
void prepare(PGconn *connection, const char *name, const QString &sql)
{
    PQclear(checked(connection, PQprepare(connection, name, sql.toUtf8().constData(), 0, nullptr),
                    PGRES_COMMAND_OK));
}

// Sends all values as text and asks for text back. The result comes back unchecked, and the caller
// must check and clear it.
PGresult *runPrepared(PGconn *connection, const char *name, const std::vector<QByteArray> &values)
{
    // These pointers borrow the bytes held in values and carry no lengths, so each value must be
    // zero-terminated text that lives until the call returns.
    std::vector<const char *> pointers;
    for (const QByteArray &value : values)
        pointers.push_back(value.constData());
    return PQexecPrepared(connection, name, int(pointers.size()), pointers.data(), nullptr,
                          nullptr, 0);
}

// For statements that return no rows: a SELECT would answer PGRES_TUPLES_OK and end the run.
void command(PGconn *connection, const char *sql)
{
    PQclear(checked(connection, PQexec(connection, sql), PGRES_COMMAND_OK));
}

// Lowers the 26 ASCII letters and leaves others, Turkish ones included, as they are. Both sides of
// a comparison must be wrapped in it, or barcodes differing in case would not match.
const QString folded = QStringLiteral(
    "translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')");

// The sale number fixes both the moment and the barcodes. Sale 2 is at 08:00:02 and its lines take
// products 40, 77, 114 and so on. Within a sale the 20 barcodes differ, as the last offset, 19 *
// 37 = 703, is far below the catalogue size.
std::vector<SaleLine> twentyLines(int sale)
{
    std::vector<SaleLine> lines;
    const QDateTime moment = QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(sale);
    for (int i = 0; i < 20; ++i)
        lines.push_back({0, moment, TillSales::barcode((sale * 20 + i * 37) % catalogueSize),
                         QStringLiteral("ÜRÜN"), 1, 5, 4, 1, 5, 1});
    return lines;
}

// Medians in microseconds for the same operation through Database and through libpq.
struct Pair {
    double ours = 0;
    double raw = 0;
};

Pair productByBarcode(Database &ours, PGconn *raw)
{
    // ORDER BY with LIMIT 1 picks the lowest no when several products share a barcode, so the
    // answer has one row or none.
    prepare(raw, "lookup",
            QStringLiteral("SELECT no, barkod, urun, alis, satis, stok FROM urunler WHERE %1 = %2"
                           " ORDER BY no LIMIT 1")
                .arg(folded.arg(QStringLiteral("barkod")), folded.arg(QStringLiteral("$1"))));
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    QElapsedTimer timer;
    for (int i = 0; i < lookups; ++i) {
        // Jumps about the catalogue instead of walking it: 0, 7919, 5838, 3757. As 7919 shares no
        // factor with 10000, the 2000 lookups ask for 2000 different products.
        const QString barcode = TillSales::barcode((i * 7919) % catalogueSize);
        const auto throughOurs = [&] {
            timer.start();
            const auto found = ours.productByBarcode(barcode);
            // The time is taken before the result is checked, so the check costs nothing in the
            // figure.
            oursTimes.push_back(double(timer.nsecsElapsed()) / 1000);
            if (!found.ok || !found.value || found.value->barkod != barcode)
                fail("product not found through Database:", barcode);
        };
        const auto throughLibpq = [&] {
            timer.start();
            PGresult *result = runPrepared(raw, "lookup", {barcode.toUtf8()});
            if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1)
                fail("product not found through libpq:", barcode);
            // Building the Product and clearing the result stay inside the timing, since Database
            // also hands over a finished product. The fields follow the SELECT's column order, and
            // must be converted before PQclear frees the text they are read from.
            const Product product{QByteArray(PQgetvalue(result, 0, 0)).toLongLong(),
                                  QString::fromUtf8(PQgetvalue(result, 0, 1)),
                                  QString::fromUtf8(PQgetvalue(result, 0, 2)),
                                  QByteArray(PQgetvalue(result, 0, 3)).toDouble(),
                                  QByteArray(PQgetvalue(result, 0, 4)).toDouble(),
                                  QByteArray(PQgetvalue(result, 0, 5)).toDouble()};
            PQclear(result);
            rawTimes.push_back(double(timer.nsecsElapsed()) / 1000);
            if (product.barkod != barcode)
                fail("wrong product through libpq:", barcode);
        };
        inTurn(i, throughOurs, throughLibpq);
    }
    return {median(oursTimes), median(rawTimes)};
}

Pair twentyLineSale(Database &ours, PGconn *raw)
{
    // The nine parameters are filled by position, so their order must match the value list in the
    // loop below.
    prepare(raw, "line",
            QStringLiteral("INSERT INTO satislar (tarih, barkod, urun, adet, fiyat, alis, kar,"
                           " toplam, satis) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"));
    // A missing stock counts as 0, so selling 1 leaves -1. The inner SELECT limits the update to
    // one product even when a barcode occurs twice.
    prepare(raw, "stock",
            QStringLiteral("UPDATE urunler SET stok = coalesce(stok, 0) - $1 WHERE no ="
                           " (SELECT no FROM urunler WHERE %1 = %2 ORDER BY no LIMIT 1)")
                .arg(folded.arg(QStringLiteral("barkod")), folded.arg(QStringLiteral("$2"))));
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    QElapsedTimer timer;
    for (int sale = 0; sale < sales; ++sale) {
        const auto throughOurs = [&] {
            // Lines and payment are prepared before the clock starts, as the lines are on the
            // libpq side.
            const std::vector<SaleLine> lines = twentyLines(sale);
            const SalePayment cash = SalePayment::inCash(totalOf(lines));
            timer.start();
            if (ours.storeSale(lines, newSaleId(), cash) != SaleStoreOutcome::Stored)
                fail("sale not stored through Database");
            oursTimes.push_back(double(timer.nsecsElapsed()) / 1000);
        };
        const auto throughLibpq = [&] {
            // Starts at sale 300, so these rows have moments of their own, from 08:05:00 on.
            const std::vector<SaleLine> lines = twentyLines(sales + sale);
            timer.start();
            // One transaction holds all 40 statements. Without it each would commit by itself, and
            // the durable server would write to disk 40 times instead of once.
            command(raw, "BEGIN");
            for (const SaleLine &line : lines)
                PQclear(checked(raw,
                                runPrepared(raw, "line",
                                            {line.tarih.toString(u"yyyy-MM-dd HH:mm:ss").toUtf8(),
                                             line.barkod.toUtf8(), line.urun.toUtf8(),
                                             QByteArray::number(line.adet),
                                             QByteArray::number(line.fiyat),
                                             QByteArray::number(line.alis),
                                             QByteArray::number(line.kar),
                                             QByteArray::number(line.toplam),
                                             QByteArray::number(line.satis)}),
                                PGRES_COMMAND_OK));
            for (const SaleLine &line : lines)
                PQclear(checked(raw,
                                runPrepared(raw, "stock",
                                            {QByteArray::number(line.adet), line.barkod.toUtf8()}),
                                PGRES_COMMAND_OK));
            // The commit belongs inside the timing, because that is where the server makes the
            // sale durable.
            command(raw, "COMMIT");
            rawTimes.push_back(double(timer.nsecsElapsed()) / 1000);
        };
        inTurn(sale, throughOurs, throughLibpq);
    }
    // Counts the whole table and expects 2 * 300 * 20 = 12000 rows. This holds only if the table
    // was empty before and no till has stored anything yet.
    QSqlQuery count(ours.sql());
    if (!count.exec(QStringLiteral("SELECT count(*) FROM satislar")) || !count.next()
        || count.value(0).toInt() != 2 * sales * 20)
        fail("the sales are not all there");
    return {median(oursTimes), median(rawTimes)};
}

// Wall time of `tills` till processes storing `tillSales` sales each; the rows are counted after.
double salesPerSecond(const QString &folder, int tills, int firstTill, Database &check)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer timer;
    timer.start();
    for (int till = firstTill; till < firstTill + tills; ++till) {
        auto process = std::make_unique<QProcess>();
        // start does not wait for the till to finish, so the tills run side by side. The clock
        // already runs, so their start-up is part of the figure.
        process->start(ProgramFolder::siblingProgram(QStringLiteral("tavo_till")),
                       {folder, QString::number(till), QString::number(tillSales),
                        QStringLiteral("7")});
        processes.push_back(std::move(process));
    }
    // Waiting for them one after another still gives the time of the slowest till. Each wait may
    // last up to ten minutes.
    for (const auto &process : processes)
        if (!process->waitForFinished(600'000) || process->exitCode() != 0)
            fail("a till failed:", QString::fromUtf8(process->readAllStandardError()));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    for (int till = firstTill; till < firstTill + tills; ++till)
        if (TillSales::storedSales(check, till) != tillSales)
            fail("a till's sales are not all there");
    // Four tills make 4 * 300 = 1200 sales; if they took 6 seconds, the result would be 200 per
    // second.
    return tills * tillSales / seconds;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QString problem;
    const QString server = testServer(&problem);
    if (server.isEmpty())
        fail("no server:", problem);
    // The process id keeps the schemas of two runs at the same time apart.
    const QString schema = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    if (!onTestServer(QStringLiteral("CREATE SCHEMA ") + schema, &problem))
        fail("no schema:", problem);
    const QString connection = inSchema(server, schema);
    QTemporaryDir folder;
    // The till processes are handed this folder, so the server choice and connection are written
    // to its settings file before they start.
    ayaryaz(QStringLiteral("ayar"), QStringLiteral("veritabani"), QStringLiteral("PostgreSQL"),
            folder.filePath(QStringLiteral("Tavo.dll")));
    ayaryaz(QStringLiteral("ayar"), QStringLiteral("sunucu"), connection,
            folder.filePath(QStringLiteral("Tavo.dll")));

    // Declared outside the block below, so the figures outlast the database object that produced
    // them.
    Pair lookup;
    Pair sale;
    double oneTill = 0;
    double fourTills = 0;
    {
        Database ours(QStringLiteral("bench"), DatabasePlace::server(connection));
        // Insists on a newly created database, because rows from an earlier run would upset the
        // counts.
        if (ours.outcome() != OpenOutcome::Created)
            fail("database:", ours.problemMessage());
        // One transaction around the 10000 inserts spares a commit for each product.
        QSqlQuery(ours.sql()).exec(QStringLiteral("BEGIN"));
        for (const Product &product : TillSales::catalogue(catalogueSize))
            if (!ours.insertProduct(product))
                fail("catalogue");
        QSqlQuery(ours.sql()).exec(QStringLiteral("COMMIT"));
        // Refreshes the planner's statistics after the bulk load, before anything is timed.
        QSqlQuery(ours.sql()).exec(QStringLiteral("ANALYZE"));

        // Uses the same schema-bound connection text as Database, so both sides reach the same
        // tables. PQconnectdb reports a failed connection through its status, hence the check.
        PGconn *raw = PQconnectdb(connection.toUtf8().constData());
        if (PQstatus(raw) != CONNECTION_OK)
            fail("libpq:", QString::fromUtf8(PQerrorMessage(raw)));
        lookup = productByBarcode(ours, raw);
        // Must come before the tills, whose rows would break its count of the whole table.
        sale = twentyLineSale(ours, raw);
        PQfinish(raw);

        // Till 0 runs alone, then tills 1 to 4 together, so no till number is used twice.
        oneTill = salesPerSecond(folder.path(), 1, 0, ours);
        fourTills = salesPerSecond(folder.path(), 4, 1, ours);
    }
    // Comes after the block, when the Database object is gone and the libpq connection is
    // finished.
    onTestServer(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));

    // Ratios are Database time over libpq time: 1.50x means Database took half as long again.
    std::printf("\n%-30s %12s %12s %7s\n", "operation (median)", "Database", "libpq", "ratio");
    std::printf("%-30s %10.1f us %10.1f us %6.2fx\n", "product by barcode", lookup.ours,
                lookup.raw, lookup.ours / lookup.raw);
    std::printf("%-30s %10.1f us %10.1f us %6.2fx\n", "store a 20-line sale", sale.ours, sale.raw,
                sale.ours / sale.raw);
    std::printf("\n%-30s %12s\n", "tills at once", "sales/s");
    std::printf("%-30s %12.0f\n", "1 till", oneTill);
    std::printf("%-30s %12.0f\n", "4 tills", fourTills);
    return 0;
}
