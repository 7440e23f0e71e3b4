// Sales screen benchmarks, each beside the raw SQLite engine doing the database part of the same
// work on the same file:
//  - scan to line: Enter in the barcode box until the new line and total are in the widgets,
//    with 100,000 products in the catalogue and 200 or 2,000 lines already in the cart (the cost
//    of a scan must not grow with the cart);
//  - a scan as the cashier feels it: 13 key events into the barcode box, Enter, and the repaint
//    of the cart and the total on the (offscreen) window;
//  - storing a 50-line sale: KAYDET until the cleared screen, beside the raw inserts and stock
//    changes plus the reset of a 50-line screen.
// Every timed step is checked afterwards (a line was added, 50 rows were stored), so a figure
// never comes from work that did not happen.
#include "benchsupport.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "grids/cartgrid.h"
#include "till/salecart.h"
#include "sales/satisekrani.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <random>
#include <sqlite3.h>

namespace {

constexpr int productCount = 100000;

QString barcodeOf(int i)
{
    return QString::number(8690000000000LL + i);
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

// The raw side of storing a sale, with its statements prepared once, as our data layer keeps
// its own.
class RawSale {
public:
    explicit RawSale(sqlite3 *db) : m_db(db)
    {
        sqlite3_prepare_v2(db, "INSERT INTO satislar(tarih, barkod, urun, adet, fiyat, alis, kar, toplam, "
                               "satis) VALUES(?,?,?,?,?,?,?,?,?)", -1, &m_insert, nullptr);
        sqlite3_prepare_v2(db, "UPDATE urunler SET stok = stok - ? WHERE no = (SELECT no FROM urunler "
                               "WHERE barkod = ? ORDER BY no LIMIT 1)", -1, &m_lower, nullptr);
        // Each line's KDV rate, with the sale's identity, as the program keeps it.
        sqlite3_prepare_v2(db, "INSERT INTO sale_kdv (line_no, sale_id, kdv) VALUES (?, 'raw', 20)",
                           -1, &m_rate, nullptr);
    }
    ~RawSale()
    {
        sqlite3_finalize(m_insert);
        sqlite3_finalize(m_lower);
        sqlite3_finalize(m_rate);
    }
    RawSale(const RawSale &) = delete;
    RawSale &operator=(const RawSale &) = delete;

    double storeMicros(const std::vector<QString> &barcodes)
    {
        QElapsedTimer timer;
        timer.start();
        exec(m_db, "BEGIN IMMEDIATE");
        for (const QString &barcode : barcodes) {
            const QByteArray text = barcode.toUtf8();
            sqlite3_bind_text(m_insert, 1, "2026-12-13 14:05:09", -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 2, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(m_insert, 3, "URUN", -1, SQLITE_STATIC);
            for (int c = 4; c <= 9; ++c)
                sqlite3_bind_double(m_insert, c, 1.0);
            sqlite3_step(m_insert);
            sqlite3_reset(m_insert);
            sqlite3_bind_int64(m_rate, 1, sqlite3_last_insert_rowid(m_db));
            sqlite3_step(m_rate);
            sqlite3_reset(m_rate);
            sqlite3_bind_double(m_lower, 1, 1.0);
            sqlite3_bind_text(m_lower, 2, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(m_lower);
            sqlite3_reset(m_lower);
        }
        exec(m_db, "COMMIT");
        return timer.nsecsElapsed() / 1000.0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_lower = nullptr;
    sqlite3_stmt *m_rate = nullptr;
};

int saleRows(sqlite3 *db)
{
    sqlite3_stmt *count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM satislar", -1, &count, nullptr);
    const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
    sqlite3_finalize(count);
    return rows;
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void sendKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void scan(satisekrani &screen, const QString &barcode)
{
    screen.scanBarcode(barcode);
}

int cartLines(const satisekrani &screen)
{
    return screen.till().cart().lineCount();
}

// SATIŞ İPTAL, answered yes: the screen as after a sale.
void clearSale(satisekrani &screen, FakePlatform &platform)
{
    if (cartLines(screen) == 0)
        return;
    platform.answers.enqueue(Platform::Button::Yes);
    screen.findChild<GradientButton *>(QStringLiteral("satisiptal"))->click();
}

void removeLastLine(satisekrani &screen)
{
    screen.till().removeLine(screen.till().cart().lineCount() - 1);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestEnvironment environment;  // temporary program folder, recording platform, fresh session
    fillCatalogue(ProgramFolder::databaseFile());
    sqlite3 *raw = openRaw(ProgramFolder::databaseFile());

    auto &screen = windows().get<satisekrani>();
    // The screen opens maximised, and the offscreen platform would fit it to its own small
    // display: the cashier's 1920 x 1080 is set by hand.
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(1920, 1080);
    screen.show();
    QApplication::processEvents();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, productCount - 1);

    // Scan to line.
    sqlite3_stmt *lookup = nullptr;
    sqlite3_prepare_v2(raw, "SELECT no, barkod, urun, alis, satis, stok FROM urunler WHERE barkod = ? "
                            "ORDER BY no LIMIT 1", -1, &lookup, nullptr);
    std::vector<double> medians;
    for (const int lines : {200, 2000}) {
        clearSale(screen, environment.platform);
        for (int i = 0; i < lines; ++i)
            scan(screen, barcodeOf(i));
        std::vector<double> app, engine;
        for (int i = 0; i < 300; ++i) {
            const QString barcode = barcodeOf(5000 + pick(random) % (productCount - 5000));
            engine.push_back(rawLookupMicros(lookup, barcode));
            const int linesBefore = cartLines(screen);
            QElapsedTimer timer;
            timer.start();
            scan(screen, barcode);
            app.push_back(timer.nsecsElapsed() / 1000.0);
            if (cartLines(screen) != linesBefore + 1)
                qFatal("scan to line: %s added no line", qPrintable(barcode));
            removeLastLine(screen);  // keep the cart at the same length
        }
        medians.push_back(median(app));
        printf("scan to line (%d lines in cart, %d products): median %.1f us, raw look-up %.1f us, "
               "ratio %.1f (goal: under 1000 us)\n",
               lines, productCount, median(app), median(engine), median(app) / median(engine));
        const QByteArray figure = "scan to line, " + QByteArray::number(lines) + " lines in cart";
        goalFigure(figure.constData(), median(app), "us", 1000);
    }
    sqlite3_finalize(lookup);
    printf("scan to line, 2000 lines against 200: ratio %.2f (goal: under 1.2)\n",
           medians[1] / medians[0]);
    goalFigure("scan to line, 2000 lines against 200", medians[1] / medians[0], "", 1.2);

    // A scan as the cashier feels it, on the same 200-line cart: the scanner's 13 key events
    // and Enter, then the repaint of the cart and the total.
    PaintCounter painted;
    // The benchmark drives the window as a scanner would, through its widgets.
    auto *grid = screen.findChild<CartGrid *>(QStringLiteral("satisekrani1"));
    auto *total = screen.findChild<DisplayButton *>(QStringLiteral("toplam"));
    auto *barcodeBox = screen.findChild<QLineEdit *>(QStringLiteral("barkod"));
    clearSale(screen, environment.platform);
    for (int i = 0; i < 200; ++i)
        scan(screen, barcodeOf(i));
    grid->viewport()->installEventFilter(&painted);
    total->installEventFilter(&painted);
    screen.activateWindow();
    screen.focusBarcode();
    QApplication::processEvents();
    lookup = nullptr;
    sqlite3_prepare_v2(raw, "SELECT no, barkod, urun, alis, satis, stok FROM urunler WHERE barkod = ? "
                            "ORDER BY no LIMIT 1", -1, &lookup, nullptr);
    std::vector<double> felt, feltEngine;
    for (int i = 0; i < 300; ++i) {
        const QString barcode = barcodeOf(1000 + pick(random) % (productCount - 1000));
        feltEngine.push_back(rawLookupMicros(lookup, barcode));
        const int linesBefore = cartLines(screen);
        painted.paints = 0;
        QElapsedTimer timer;
        timer.start();
        for (QChar digit : barcode)
            sendKey(barcodeBox, Qt::Key_0 + digit.digitValue(), QString(digit));
        sendKey(barcodeBox, Qt::Key_Return, QStringLiteral("\r"));
        QApplication::processEvents();
        felt.push_back(timer.nsecsElapsed() / 1000.0);
        if (cartLines(screen) != linesBefore + 1)
            qFatal("cashier scan: %s added no line", qPrintable(barcode));
        if (painted.paints < 2)
            qFatal("cashier scan: the cart and the total were not repainted");
        removeLastLine(screen);
    }
    sqlite3_finalize(lookup);
    grid->viewport()->removeEventFilter(&painted);
    total->removeEventFilter(&painted);
    printf("cashier scan (13 keys, Enter, repaint; 200 lines in cart): median %.1f us, raw look-up "
           "%.1f us, ratio %.1f (goal: under 2000 us)\n",
           median(felt), median(feltEngine), median(felt) / median(feltEngine));
    goalFigure("cashier scan", median(felt), "us", 2000);

    // Storing a 50-line sale, KAYDET until the cleared screen.
    clearSale(screen, environment.platform);
    RawSale rawSale(raw);
    std::vector<double> saves, rawSaves;
    for (int sale = 0; sale < 20; ++sale) {
        std::vector<QString> barcodes;  // 50 different products, so 50 lines
        while (barcodes.size() < 50) {
            const QString barcode = barcodeOf(pick(random));
            if (std::find(barcodes.begin(), barcodes.end(), barcode) == barcodes.end())
                barcodes.push_back(barcode);
        }
        int rows = saleRows(raw);
        rawSaves.push_back(rawSale.storeMicros(barcodes));
        if (saleRows(raw) != rows + 50)
            qFatal("raw sale: 50 rows were not stored");
        for (const QString &barcode : barcodes)
            scan(screen, barcode);
        rows = saleRows(raw);
        QElapsedTimer timer;
        timer.start();
        screen.findChild<GradientButton *>(QStringLiteral("kaydet"))->click();
        saves.push_back(timer.nsecsElapsed() / 1000.0);
        if (saleRows(raw) != rows + 50 || cartLines(screen) != 0)
            qFatal("KAYDET: 50 rows were not stored");
    }
    // The screen reset on a cart as full as the stored sales.
    std::vector<double> resets;
    for (int i = 0; i < 20; ++i) {
        for (int line = 0; line < 50; ++line)
            scan(screen, barcodeOf(2000 + line));
        if (cartLines(screen) != 50)
            qFatal("screen reset: the cart does not hold 50 lines");
        QElapsedTimer timer;
        timer.start();
        clearSale(screen, environment.platform);
        resets.push_back(timer.nsecsElapsed() / 1000.0);
    }
    printf("store a 50-line sale: median %.0f us, raw engine %.0f us + screen reset (50 lines) "
           "%.0f us, ratio %.2f (goal: 1.5)\n",
           median(saves), median(rawSaves), median(resets),
           median(saves) / (median(rawSaves) + median(resets)));
    goalFigure("store a 50-line sale", median(saves), "us", 1.5,
               median(rawSaves) + median(resets));
    sqlite3_close(raw);
    windows().closeAll();
    return 0;
}
