// Speed of the data operations the screens use most, each beside the raw SQLite C API doing the
// same work on the same file in the same run. Prints each median and its ratio to raw.

#include "benchsupport.h"
#include "common/datetimes.h"
#include "data/database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Barcodes are built from an index below this count, so a barcode drawn at random in the lookups
// or the sales belongs to a product that fill() stored.
constexpr int productCount = 100'000;
constexpr int saleLineCount = 1'000'000;
// The counts from here on are runs per side, fewer where one run does more work. A lookup run is a
// single product, while a range run reads tens of thousands of rows.
constexpr int lookupCount = 10'000;
constexpr int saleCount = 50;
constexpr int linesPerSale = 20;
constexpr int rangeRuns = 15;
constexpr int totalsRuns = 30;

using Clock = std::chrono::steady_clock;

// Takes its time from a steady clock, so an adjustment of the system time during a run cannot
// distort a figure.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ends the whole benchmark with status 1. `db` may be null when the failure came through Database
// and there is no SQLite handle to ask for a message.
[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "no connection");
    std::exit(1);
}

// Three codes count as success because the same check serves all calls: SQLITE_OK from open,
// prepare and exec, SQLITE_DONE from a step that finished, and SQLITE_ROW from a step that
// produced a row. `what` labels the message on failure.
void check(sqlite3 *db, int rc, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(db, what);
}

// For statements without parameters whose rows are not wanted. The SQL text itself is the label if
// it fails.
void run(sqlite3 *db, const char *sql)
{
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

// The caller owns the statement and must finalize it before closing the connection, as
// sqlite3_close refuses while statements are left.
sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), sql);
    return statement;
}

// Index 42 gives 8690000000042: 13 digits for the indexes used here, and a different barcode for
// each. The LL suffix keeps the sum in 64 bits.
std::string barcodeOf(int index)
{
    return std::to_string(8690000000000LL + index);
}

// 2023-01-01 00:00:00 plus `seconds`, as the database stores it (calendar arithmetic only).
std::string storedTime(long long seconds)
{
    // Fields left at zero matter here: tm_mon 0 is January, and tm_year counts from 1900. timegm
    // and gmtime_r both work in UTC, so no daylight-saving change skips or repeats an hour,
    // whatever the machine's time zone.
    std::tm start{};
    start.tm_year = 2023 - 1900;
    start.tm_mday = 1;
    const std::time_t base = timegm(&start) + static_cast<std::time_t>(seconds);
    std::tm moment{};
    gmtime_r(&base, &moment);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &moment);
    return text;
}

// 63,072,000 seconds. It is long long so that multiplying it by a line index up to 999,999 does
// not overflow.
constexpr long long twoYears = 730LL * 24 * 3600;

// Needs the tables to exist already, so main() lets Database create the file first. The generator
// has a fixed seed and is drawn from in a fixed order, so the products and sale lines are the same
// from run to run.
void fill(const QString &file)
{
    sqlite3 *db = nullptr;
    check(db, sqlite3_open(file.toUtf8().constData(), &db), "open");
    // A negative cache size is in KiB, so this allows about 200 MB of pages for this connection
    // alone.
    run(db, "PRAGMA cache_size=-200000");
    // One transaction for all the rows: without it each of the 1.1 million inserts would be a
    // commit of its own.
    run(db, "BEGIN");
    std::mt19937 random(7);
    sqlite3_stmt *product = prepare(db, "INSERT INTO urunler (barkod, urun, alis, satis, stok)"
                                        " VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < productCount; ++i) {
        const std::string barkod = barcodeOf(i);
        const std::string urun = "ÜRÜN " + std::to_string(i) + " ŞEKERLİ 500 G";
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on strings
        // that end with this pass of the loop.
        sqlite3_bind_text(product, 1, barkod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(product, 2, urun.c_str(), -1, SQLITE_TRANSIENT);
        // The remainder is taken before the division, so the price runs from 1.00 to 100.99 in
        // steps of 0.01. The sale price below is drawn separately, from 2.00 to 101.99, and has no
        // fixed relation to this one.
        sqlite3_bind_double(product, 3, 1 + random() % 10000 / 100.0);
        sqlite3_bind_double(product, 4, 2 + random() % 10000 / 100.0);
        sqlite3_bind_double(product, 5, random() % 500);
        check(db, sqlite3_step(product), "insert product");
        // A statement has to be reset before it can be bound and stepped again.
        sqlite3_reset(product);
    }
    sqlite3_finalize(product);
    // Every product with its KDV rate, as a shop's file has them once the program opened it.
    run(db, "INSERT INTO urun_kdv (urun_no, kdv) SELECT no, 20 FROM urunler");
    sqlite3_stmt *line = prepare(db, "INSERT INTO satislar (tarih, barkod, urun, adet, fiyat,"
                                     " alis, kar, toplam, satis)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < saleLineCount; ++i) {
        const int index = static_cast<int>(random() % productCount);
        const std::string tarih = storedTime(twoYears * i / saleLineCount);
        const std::string barkod = barcodeOf(index);
        const std::string urun = "ÜRÜN " + std::to_string(index) + " ŞEKERLİ 500 G";
        const double adet = 1 + random() % 5;
        const double fiyat = 2 + random() % 10000 / 100.0;
        // Cost is 80% of the price. With adet 3 and fiyat 10, alis is 8, toplam 30, and both kar
        // and the satis column come to 6.
        const double alis = fiyat * 0.8;
        sqlite3_bind_text(line, 1, tarih.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, barkod.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 3, urun.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(line, 4, adet);
        sqlite3_bind_double(line, 5, fiyat);
        sqlite3_bind_double(line, 6, alis);
        sqlite3_bind_double(line, 7, adet * fiyat - adet * alis);
        sqlite3_bind_double(line, 8, adet * fiyat);
        sqlite3_bind_double(line, 9, adet * (fiyat - alis));
        check(db, sqlite3_step(line), "insert sale line");
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    run(db, "COMMIT");
    // Moves what the write-ahead log holds into the database file and empties the log, so the
    // timed work does not begin with the fill's pages still in it.
    run(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
}

// The raw engine doing what Database does, with the same connection settings.
class Raw {
public:
    // Filled by position from the columns of m_lookup, so the order of the fields must follow the
    // order of the SELECT.
    struct Product {
        long long no;
        std::string barkod, urun;
        double alis, satis, stok;
        int kdv;  // -1: none stored
    };
    // Its field order matches the columns of m_range, which fill it by position. storeSale() takes
    // the same type and ignores `no`, since the table numbers the new rows.
    struct SaleLine {
        long long no;
        std::string tarih, barkod, urun;
        double adet, fiyat, alis, kar, toplam, satis;
    };

    // Prepares each statement once, so the timed calls only bind, step and reset. The tables must
    // exist by now, or preparing fails and ends the program.
    explicit Raw(const QString &file)
    {
        check(m_db, sqlite3_open(file.toUtf8().constData(), &m_db), "open");
        // Database holds its own connection to the same file, so a lock is waited for up to 5
        // seconds before it becomes an error.
        sqlite3_busy_timeout(m_db, 5000);
        run(m_db, "PRAGMA journal_mode=WAL");
        // In WAL mode, FULL syncs the log at each commit, so a stored sale includes the cost of
        // reaching the disk.
        run(m_db, "PRAGMA synchronous=FULL");
        // A product with its KDV rate, as the program reads it.
        m_lookup = prepare(m_db, "SELECT no, barkod, urun, alis, satis, stok, kdv, set_on FROM"
                                 " urunler LEFT JOIN urun_kdv ON urun_no = no"
                                 " WHERE barkod = ? ORDER BY no LIMIT 1");
        m_insert = prepare(m_db, "INSERT INTO satislar (tarih, barkod, urun, adet, fiyat, alis,"
                                 " kar, toplam, satis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // An empty stock counts as 0, so selling 3 leaves -3. Where several products share a
        // barcode, the one with the lowest number is lowered, the same one the lookup returns. A
        // barcode with no product changes nothing and is not an error.
        m_lower = prepare(m_db, "UPDATE urunler SET stok = coalesce(stok, 0) - ? WHERE no ="
                                " (SELECT no FROM urunler WHERE barkod = ? ORDER BY no LIMIT 1)");
        m_range = prepare(m_db, "SELECT no, tarih, barkod, urun, adet, fiyat, alis, kar, toplam,"
                                " satis FROM satislar WHERE tarih BETWEEN ? AND ?"
                                " ORDER BY tarih DESC, no DESC");
        // A sum over no rows is NULL, not 0; the reader below relies on SQLite turning that into
        // 0.0.
        m_totals = prepare(m_db, "SELECT sum(adet), sum(toplam), sum(kar) FROM satislar"
                                 " WHERE tarih BETWEEN ? AND ?");
        // IMMEDIATE takes the write lock at the start, so any wait for another writer happens here
        // and not midway through the sale.
        m_begin = prepare(m_db, "BEGIN IMMEDIATE");
        m_commit = prepare(m_db, "COMMIT");
    }
    ~Raw()
    {
        // Statements go before the connection, which would not close while they exist.
        for (sqlite3_stmt *statement : {m_lookup, m_insert, m_lower, m_range, m_totals, m_begin,
                                        m_commit})
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }
    // A copy would finalize the same statements and close the same connection twice.
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    // Returns whether a row came; on a miss `found` keeps what it held before. SQLITE_STATIC
    // spares a copy of the barcode, which holds because the caller's string outlives the step and
    // the next call binds anew.
    bool productByBarcode(const std::string &barkod, Product &found)
    {
        sqlite3_bind_text(m_lookup, 1, barkod.c_str(), static_cast<int>(barkod.size()),
                          SQLITE_STATIC);
        const bool hit = sqlite3_step(m_lookup) == SQLITE_ROW;
        if (hit)
            found = {sqlite3_column_int64(m_lookup, 0), text(m_lookup, 1), text(m_lookup, 2),
                     sqlite3_column_double(m_lookup, 3), sqlite3_column_double(m_lookup, 4),
                     sqlite3_column_double(m_lookup, 5),
                     sqlite3_column_type(m_lookup, 6) == SQLITE_NULL
                         ? -1
                         : sqlite3_column_int(m_lookup, 6)};
        // Also ends the read, so this connection does not keep a snapshot open that would hold
        // back checkpoints.
        sqlite3_reset(m_lookup);
        return hit;
    }

    // One transaction per sale: first all its lines, then the stock of each line's product, then a
    // single commit. A step that fails ends the program, so there is no rollback path.
    void storeSale(const std::vector<SaleLine> &lines)
    {
        step(m_begin, "begin");
        for (const SaleLine &line : lines) {
            sqlite3_bind_text(m_insert, 1, line.tarih.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 2, line.barkod.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 3, line.urun.c_str(), -1, SQLITE_STATIC);
            const double numbers[] = {line.adet, line.fiyat, line.alis, line.kar, line.toplam,
                                      line.satis};
            // The six numbers go to parameters 4 to 9, after the three texts, in the column order
            // of the INSERT.
            for (int i = 0; i < 6; ++i)
                sqlite3_bind_double(m_insert, 4 + i, numbers[i]);
            step(m_insert, "insert");
        }
        for (const SaleLine &line : lines) {
            sqlite3_bind_double(m_lower, 1, line.adet);
            sqlite3_bind_text(m_lower, 2, line.barkod.c_str(), -1, SQLITE_STATIC);
            step(m_lower, "lower stock");
        }
        step(m_commit, "commit");
    }

    // Both ends are included. The stored form runs from year down to second with fixed widths, so
    // comparing the texts compares the moments. Newest lines come first, and lines of the same
    // second are ordered by falling number.
    std::vector<SaleLine> saleLinesInRange(const std::string &from, const std::string &to)
    {
        std::vector<SaleLine> lines;
        sqlite3_bind_text(m_range, 1, from.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_range, 2, to.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(m_range) == SQLITE_ROW)
            lines.push_back({sqlite3_column_int64(m_range, 0), text(m_range, 1),
                             text(m_range, 2), text(m_range, 3),
                             sqlite3_column_double(m_range, 4), sqlite3_column_double(m_range, 5),
                             sqlite3_column_double(m_range, 6), sqlite3_column_double(m_range, 7),
                             sqlite3_column_double(m_range, 8),
                             sqlite3_column_double(m_range, 9)});
        sqlite3_reset(m_range);
        return lines;
    }

    // The query computes three sums, as much work as a full totals read, but only the second,
    // toplam, is returned for comparison.
    double saleTotalsInRange(const std::string &from, const std::string &to)
    {
        sqlite3_bind_text(m_totals, 1, from.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(m_totals, 2, to.c_str(), -1, SQLITE_STATIC);
        double toplam = 0;
        if (sqlite3_step(m_totals) == SQLITE_ROW)
            toplam = sqlite3_column_double(m_totals, 1);
        sqlite3_reset(m_totals);
        return toplam;
    }

private:
    static std::string text(sqlite3_stmt *statement, int column)
    {
        // The text is asked for before its size, so that the size is that of the UTF-8 form just
        // returned. A NULL column gives a null pointer and becomes an empty string.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
        return bytes ? std::string(bytes, size) : std::string();
    }
    void step(sqlite3_stmt *statement, const char *what)
    {
        // Checked before the reset, while the connection still holds this step's error message.
        // The reset then readies the statement for its next binding.
        check(m_db, sqlite3_step(statement), what);
        sqlite3_reset(statement);
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_lookup = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_lower = nullptr;
    sqlite3_stmt *m_range = nullptr;
    sqlite3_stmt *m_totals = nullptr;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_commit = nullptr;
};

// Times `ours` and `raw` alternately, so that both meet the same cache and disk state; which
// side goes first alternates too, so that neither always profits from the other's warm-up.
struct Medians {
    // Both in seconds; report() turns them into microseconds.
    double ours;
    double raw;
};

// Both sides get the same run number, so run i looks up the same barcode or stores the same sale
// on each. Raw goes first in even runs, Database in odd ones.
Medians measure(int runs, const std::function<void(int)> &ours, const std::function<void(int)> &raw)
{
    std::vector<double> oursTimes;
    std::vector<double> rawTimes;
    const auto time = [](const std::function<void(int)> &work, int i, std::vector<double> &times) {
        const Clock::time_point start = Clock::now();
        work(i);
        times.push_back(secondsSince(start));
    };
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            time(raw, i, rawTimes);
            time(ours, i, oursTimes);
        } else {
            time(ours, i, oursTimes);
            time(raw, i, rawTimes);
        }
    }
    return {median(oursTimes), median(rawTimes)};
}

// `goal` is the limit for Database's time divided by raw's: 30 us against 20 us is 1.50x. The same
// figures go to goalFigure(), whose answer decides the word printed at the end.
void report(const char *name, Medians medians, double goal)
{
    const bool met = goalFigure(name, medians.ours * 1e6, "us", goal, medians.raw * 1e6);
    std::printf("%-34s %10.1f us %10.1f us %7.2fx  (goal %.0fx: %s)\n", name, medians.ours * 1e6,
                medians.raw * 1e6, medians.ours / medians.raw, goal, met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Declared before the connections, so it is destroyed after them and the folder is removed
    // once the file is closed.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("kelo.db"));
    {
        // Creates the tables and, by the end of this block, is gone again, so fill() works on the
        // file without a second connection open.
        const Database schema(QStringLiteral("schema"), file);
        if (schema.outcome() != OpenOutcome::Created)
            fail(nullptr, "creating the database");
    }
    Clock::time_point start = Clock::now();
    fill(file);
    std::printf("Filled %d products and %d sale lines over two years in %.1f s\n", productCount,
                saleLineCount, secondsSince(start));

    Database ours(QStringLiteral("bench"), file);
    Raw raw(file);
    if (!ours.isOpen())
        fail(nullptr, "opening through Database");

    // A fixed seed gives the same barcodes each time the benchmark runs. Repeats among them are
    // possible.
    std::mt19937 random(11);
    std::vector<std::string> barcodes;
    for (int i = 0; i < lookupCount; ++i)
        barcodes.push_back(barcodeOf(static_cast<int>(random() % productCount)));
    // Converted ahead of the timing, so that Database is not charged for turning std::string into
    // QString.
    std::vector<QString> qBarcodes;
    for (const std::string &barkod : barcodes)
        qBarcodes.push_back(QString::fromStdString(barkod));

    std::printf("\n%-34s %13s %13s %8s\n", "operation (median)", "Database", "raw SQLite",
                "ratio");

    Raw::Product rawProduct;
    report("Product by barcode",
           measure(
               lookupCount,
               [&](int i) {
                   if (!ours.productByBarcode(qBarcodes[size_t(i)]).value)
                       fail(nullptr, "lookup");
               },
               [&](int i) {
                   if (!raw.productByBarcode(barcodes[size_t(i)], rawProduct))
                       fail(nullptr, "raw lookup");
               }),
           2);

    // Read once, so all the sales carry the same moment on both sides.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<std::vector<::SaleLine>> oursSales(saleCount);
    std::vector<std::vector<Raw::SaleLine>> rawSales(saleCount);
    for (int sale = 0; sale < saleCount; ++sale) {
        for (int i = 0; i < linesPerSale; ++i) {
            const int index = static_cast<int>(random() % productCount);
            // Quantities go 1, 2, 3 and around again. At price 12.5 and cost 10, a quantity of 2
            // gives a total of 25 and a profit of 5.
            const double adet = 1 + i % 3;
            const ::SaleLine line{0, now, QString::fromStdString(barcodeOf(index)),
                                  QStringLiteral("ÜRÜN %1 ŞEKERLİ 500 G").arg(index), adet, 12.5,
                                  10, adet * 2.5, adet * 12.5, adet * 2.5};
            // The same line in both forms, built before the timing starts. Both sides then write
            // it to the same file, so each sale is stored twice and its stock lowered twice.
            oursSales[size_t(sale)].push_back(line);
            rawSales[size_t(sale)].push_back({0, DateTimes::stored(now).toStdString(),
                                              line.barkod.toStdString(), line.urun.toStdString(),
                                              line.adet, line.fiyat, line.alis, line.kar,
                                              line.toplam, line.satis});
        }
    }
    report("Store a 20-line sale",
           measure(
               saleCount,
               [&](int i) {
                   // The identity, the total and the payment are made inside the timed work, so
                   // Database's figure includes them; the raw side writes just the lines and the
                   // stock.
                   const std::vector<SaleLine> &lines = oursSales[size_t(i)];
                   if (ours.storeSale(lines, newSaleId(), SalePayment::inCash(totalOf(lines)))
                       != SaleStoreOutcome::Stored)
                       fail(nullptr, "storing a sale");
               },
               [&](int i) { raw.storeSale(rawSales[size_t(i)]); }),
           2);

    // Thirty full days, both ends included: at one line about every 63 seconds, some 41,000 of the
    // filled lines.
    const std::string from = "2024-03-01 00:00:00";
    const std::string to = "2024-03-30 23:59:59";
    const QDateTime qFrom = DateTimes::fromStored(QString::fromStdString(from));
    const QDateTime qTo = DateTimes::fromStored(QString::fromStdString(to));
    size_t oursRows = 0;
    size_t rawRows = 0;
    report("Sale lines in range (30 days)",
           measure(
               rangeRuns,
               [&](int) { oursRows = ours.saleLinesInRange(qFrom, qTo).value.size(); },
               [&](int) { rawRows = raw.saleLinesInRange(from, to).size(); }),
           3);
    // Compares the row counts of the last run of each side. A difference would mean the two did
    // not do the same work, and the ratio would say nothing.
    if (oursRows != rawRows)
        fail(nullptr, "the range reads differ");
    double oursTotal = 0;
    double rawTotal = 0;
    report("Sale totals in range (30 days)",
           measure(
               totalsRuns,
               [&](int) {
                   // An absent sum becomes 0, matching what the raw side returns for a range
                   // without lines.
                   oursTotal = ours.saleTotalsInRange(qFrom, qTo).value.toplam.value_or(0);
               },
               [&](int) { rawTotal = raw.saleTotalsInRange(from, to); }),
           3);
    // Compared exactly, with no tolerance: both sums have to come out as the same double.
    if (oursTotal != rawTotal)
        fail(nullptr, "the totals differ");
    std::printf("\n%zu sale lines in the 30-day range\n", oursRows);
    return 0;
}
