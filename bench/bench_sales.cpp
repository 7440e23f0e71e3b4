// Sales screen benchmarks, each beside the raw SQLite engine doing the database part of the same
// work on the same file:
//  - scan to line: Enter in the barcode box until the new line and total are in the widgets,
//    with 100,000 products in the catalogue and 200 or 2,000 lines already in the cart;
//  - storing a 50-line sale: KAYDET until the cleared screen.
#include "data/database.h"
#include "data/programfolder.h"
#include "platform/cartgrid.h"
#include "platform/fakeplatform.h"
#include "sales/salecart.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int productCount = 100000;

QString barcodeOf(int i)
{
    return QString::number(8690000000000LL + i);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        qFatal("%s: %s", sql, error);
    }
}

sqlite3 *openRaw(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=FULL");
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void fillCatalogue(const QString &file)
{
    { Database create(QStringLiteral("create"), file); }
    sqlite3 *db = openRaw(file);
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urunler(barkod, urun, alis, satis, stok) VALUES(?,?,?,?,?)", -1,
                       &insert, nullptr);
    for (int i = 0; i < productCount; ++i) {
        const QByteArray barcode = barcodeOf(i).toUtf8();
        const QByteArray name = QStringLiteral("ÜRÜN %1").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, 1 + i % 100);
        sqlite3_bind_double(insert, 4, 2 + i % 100);
        sqlite3_bind_double(insert, 5, 100);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The raw look-up keeps one prepared statement, as the program's data layer does.
double rawLookupMicros(sqlite3_stmt *query, const QString &barcode)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray text = barcode.toUtf8();
    sqlite3_bind_text(query, 1, text.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(query) == SQLITE_ROW) {
        volatile double satis = sqlite3_column_double(query, 4);
        (void)satis;
    }
    sqlite3_reset(query);
    return timer.nsecsElapsed() / 1000.0;
}

double rawSaleMicros(sqlite3 *db, const std::vector<QString> &barcodes)
{
    QElapsedTimer timer;
    timer.start();
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *lower = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO satislar(tarih, barkod, urun, adet, fiyat, alis, kar, toplam, satis) "
                           "VALUES(?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "UPDATE urunler SET stok = stok - ? WHERE no = (SELECT no FROM urunler WHERE "
                           "barkod = ? ORDER BY no LIMIT 1)", -1, &lower, nullptr);
    for (const QString &barcode : barcodes) {
        const QByteArray text = barcode.toUtf8();
        sqlite3_bind_text(insert, 1, "2026-12-13 14:05:09", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, "URUN", -1, SQLITE_STATIC);
        for (int c = 4; c <= 9; ++c)
            sqlite3_bind_double(insert, c, 1.0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_bind_double(lower, 1, 1.0);
        sqlite3_bind_text(lower, 2, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(lower);
        sqlite3_reset(lower);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(lower);
    exec(db, "COMMIT");
    return timer.nsecsElapsed() / 1000.0;
}

void scan(satisekrani &screen, const QString &barcode)
{
    screen.scanBarcode(barcode);
}

void removeLastLine(satisekrani &screen)
{
    auto *cart = qobject_cast<SaleCart *>(
        screen.findChild<CartGrid *>(QStringLiteral("satisekrani1"))->model());
    cart->removeLine(cart->lineCount() - 1);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    ProgramFolder::set(folder.path());
    FakePlatform fake;
    setPlatform(&fake);
    fillCatalogue(ProgramFolder::databaseFile());
    sqlite3 *raw = openRaw(ProgramFolder::databaseFile());

    auto &screen = windows().get<satisekrani>();
    screen.resize(1920, 1080);
    screen.show();
    QApplication::processEvents();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, productCount - 1);

    // Scan to line, with a short and a long cart: the cost of a scan must not grow with the cart.
    sqlite3_stmt *lookup = nullptr;
    sqlite3_prepare_v2(raw, "SELECT no, barkod, urun, alis, satis, stok FROM urunler WHERE barkod = ? "
                            "ORDER BY no LIMIT 1", -1, &lookup, nullptr);
    std::vector<double> medians;
    for (const int cartLines : {200, 2000}) {
        screen.satistemizle();
        for (int i = 0; i < cartLines; ++i)
            scan(screen, barcodeOf(i));
        std::vector<double> app, engine;
        for (int i = 0; i < 300; ++i) {
            const QString barcode = barcodeOf(5000 + pick(random) % (productCount - 5000));
            engine.push_back(rawLookupMicros(lookup, barcode));
            QElapsedTimer timer;
            timer.start();
            scan(screen, barcode);
            app.push_back(timer.nsecsElapsed() / 1000.0);
            removeLastLine(screen);  // keep the cart at the same length
        }
        medians.push_back(median(app));
        printf("scan to line (%d lines in cart, %d products): median %.1f us, raw look-up %.1f us, "
               "ratio %.1f (goal: under 1000 us)\n",
               cartLines, productCount, median(app), median(engine), median(app) / median(engine));
    }
    sqlite3_finalize(lookup);
    printf("scan to line, 2000 lines against 200: ratio %.2f (goal: under 1.2)\n",
           medians[1] / medians[0]);

    // Storing a 50-line sale, KAYDET until the cleared screen.
    screen.satistemizle();
    std::vector<double> saves, rawSaves;
    for (int sale = 0; sale < 20; ++sale) {
        std::vector<QString> barcodes;
        for (int i = 0; i < 50; ++i)
            barcodes.push_back(barcodeOf(pick(random)));
        rawSaves.push_back(rawSaleMicros(raw, barcodes));
        for (const QString &barcode : barcodes)
            scan(screen, barcode);
        QElapsedTimer timer;
        timer.start();
        screen.kaydet();
        saves.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::vector<double> resets;
    for (int i = 0; i < 20; ++i) {
        scan(screen, barcodeOf(1));
        QElapsedTimer timer;
        timer.start();
        screen.satistemizle();
        resets.push_back(timer.nsecsElapsed() / 1000.0);
    }
    printf("store a 50-line sale: median %.0f us, raw engine %.0f us + screen reset %.0f us, "
           "ratio %.2f (goal: 1.5)\n",
           median(saves), median(rawSaves), median(resets),
           median(saves) / (median(rawSaves) + median(resets)));
    sqlite3_close(raw);
    windows().closeAll();
    return 0;
}
