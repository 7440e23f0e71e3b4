// Data grid benchmarks at 100,000 product rows, beside the raw SQLite engine in the same run:
//  - open: the product list read through the data layer, loaded into the grid and painted,
//    against raw SQLite stepping through the same rows;
//  - one filter keystroke in the name column and in the stock column, until the list is
//    painted again (goal: under 20 ms median);
//  - a Turkish sort by a header tap on the name column, until painted (goal: under 150 ms);
//  - the list read again after a save, with a filter typed (goal: within 3 of raw);
//  - the product finder becoming active, with the table changed and unchanged since its read;
//  - the export of the whole list to its file.
// Every timed filter keystroke, header tap and changed finder read is checked afterwards against
// what the raw engine holds, so a figure never comes from work that did not happen.
#include "benchsupport.h"
#include "common/turkish.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "gridchecks.h"
#include "grids/datagrid.h"
#include "products/productexport.h"
#include "products/productgridvalues.h"
#include "products/urunbul.h"
#include "testenvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr int productCount = 100000;
constexpr int nameColumn = 2;
constexpr int stockColumn = 5;

// Names of many shapes: Turkish letters in every position, words shared by many products.
QString productName(int i)
{
    static const QStringList words{
        QStringLiteral("ŞEKER"), QStringLiteral("ÇAY"),   QStringLiteral("SÜT"),
        QStringLiteral("KOLA"),  QStringLiteral("İNCİ"),  QStringLiteral("ILIK"),
        QStringLiteral("ÖRGÜ"),  QStringLiteral("ÜZÜM"),  QStringLiteral("PEYNİR"),
        QStringLiteral("EKMEK"), QStringLiteral("GAZOZ"), QStringLiteral("BİSKÜVİ"),
        QStringLiteral("YAĞ"),   QStringLiteral("UN"),    QStringLiteral("DETERJAN"),
        QStringLiteral("SABUN"), QStringLiteral("MAKARNA")};
    return words[i % words.size()] + QLatin1Char(' ') + words[(i / 17) % words.size()]
           + QStringLiteral(" %1 GR").arg(50 + i % 950);
}

void fillCatalogue(const QString &file)
{
    { Database create(QStringLiteral("create"), file); }
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    exec(db, "BEGIN");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO urunler(barkod, urun, alis, satis, stok) VALUES(?,?,?,?,?)",
                       -1, &insert, nullptr);
    for (int i = 0; i < productCount; ++i) {
        const QByteArray barcode = QByteArray::number(8690000000000LL + i);
        const QByteArray name = productName(i).toUtf8();
        sqlite3_bind_text(insert, 1, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 3, 1 + (i % 400) * 0.25);
        sqlite3_bind_double(insert, 4, 2 + (i % 400) * 0.25);
        sqlite3_bind_double(insert, 5, i % 120);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// The engine alone: every row stepped through, every column read, on a connection kept open
// across rounds as the data layer keeps its own.
double rawReadMillis(sqlite3 *db)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *query = nullptr;
    sqlite3_prepare_v2(db, "SELECT no, barkod, urun, alis, satis, stok FROM urunler ORDER BY no",
                       -1, &query, nullptr);
    size_t bytes = 0;
    double sum = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
        sum += sqlite3_column_double(query, 0);
        bytes += strlen(reinterpret_cast<const char *>(sqlite3_column_text(query, 1)));
        bytes += strlen(reinterpret_cast<const char *>(sqlite3_column_text(query, 2)));
        sum += sqlite3_column_double(query, 3) + sqlite3_column_double(query, 4)
               + sqlite3_column_double(query, 5);
    }
    sqlite3_finalize(query);
    const double millis = timer.nsecsElapsed() / 1e6;
    if (bytes == 0 || sum == 0)
        qFatal("nothing read");
    return millis;
}

std::vector<DataGridColumn> productColumns()
{
    using Form = DataGridColumn::NumberForm;
    return {DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 40).hiddenColumn(),
            DataGridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("barkod"), 170),
            DataGridColumn::text(QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun"), 300),
            DataGridColumn::number(QStringLiteral("ALIŞ FİYAT"), QStringLiteral("alis"), 110,
                                   Form::Grouped),
            DataGridColumn::number(QStringLiteral("SATIŞ FİYATI"), QStringLiteral("satis"), 110,
                                   Form::Grouped),
            DataGridColumn::number(QStringLiteral("STOK"), QStringLiteral("stok"), 90)};
}

struct OpenTimes {
    double read, load, paint;
    double total() const { return read + load + paint; }
};

Product savedProduct(int round)
{
    return {0, QStringLiteral("99%1").arg(round), QStringLiteral("KOLA YENİ %1").arg(round), 1, 2, 3};
}

// The time from a tap elsewhere until the finder is active again and painted.
double finderActivationMillis(urunbul &finder, QWidget &elsewhere)
{
    QApplication::setActiveWindow(&elsewhere);
    QElapsedTimer timer;
    timer.start();
    QApplication::setActiveWindow(&finder);
    finder.repaint();
    return timer.nsecsElapsed() / 1e6;
}

OpenTimes openList(Database &database, DataGrid &grid)
{
    OpenTimes times{};
    QElapsedTimer timer;
    timer.start();
    auto products = database.productList();
    if (!products.ok || products.value.size() < size_t(productCount))
        qFatal("product list not read");
    times.read = timer.nsecsElapsed() / 1e6;
    timer.restart();
    grid.setColumnValues(productGridValues(products.value, productColumns()));
    times.load = timer.nsecsElapsed() / 1e6;
    timer.restart();
    grid.repaint();
    times.paint = timer.nsecsElapsed() / 1e6;
    return times;
}

// One key into a filter cell (a letter, or Backspace for 0) until the grid is painted again.
double keystrokeMillis(DataGrid &grid, QLineEdit *cell, char letter)
{
    QElapsedTimer timer;
    timer.start();
    if (letter)
        cell->insert(QString(QLatin1Char(letter)));
    else
        cell->backspace();
    grid.repaint();
    return timer.nsecsElapsed() / 1e6;
}

// The rows a filter text should leave, counted by the raw engine: every product name is in
// capitals, so a name holds the typed text when it holds the text's Turkish capitals; the stock
// filter wants the typed number.
qint64 rawFilteredCount(sqlite3 *db, int column, const QString &typed)
{
    if (typed.isEmpty())
        return rawCount(db, "SELECT count(*) FROM urunler");
    if (column == nameColumn)
        return rawCount(db, "SELECT count(*) FROM urunler WHERE instr(urun, ?) > 0",
                        {turkishUpper(typed).toUtf8()});
    return rawCount(db, "SELECT count(*) FROM urunler WHERE stok = ?", {typed.toUtf8()});
}

// Each key is followed by a check that the grid shows the rows the filter text leaves.
std::vector<double> keystrokes(DataGrid &grid, int column, const QByteArray &typed, sqlite3 *raw)
{
    QLineEdit *cell = grid.filterCell(column);
    cell->setFocus();
    std::vector<qint64> leftAtLength;  // counted once for each length of the typed text
    for (qsizetype length = 0; length <= typed.size(); ++length)
        leftAtLength.push_back(
            rawFilteredCount(raw, column, QString::fromLatin1(typed.left(length))));
    std::vector<double> times;
    const auto key = [&](char letter) {
        times.push_back(keystrokeMillis(grid, cell, letter));
        requireShownRows(grid, leftAtLength[size_t(cell->text().size())], "filter keystroke");
    };
    for (int round = 0; round < 5; ++round) {
        for (char c : typed)
            key(c);
        for (int i = 0; i < typed.size(); ++i)
            key(0);
    }
    return times;
}

// Afterwards the grid must be sorted by the column, in the direction opposite to the last tap's
// (the first tap sorts ascending).
double headerTapMillis(DataGrid &grid, int column, const CellOrder &order)
{
    const Qt::SortOrder direction = grid.lastTapDirection() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
    QHeaderView *header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->fontMetrics().height() / 2 + 2);
    const QPointF global = header->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QElapsedTimer timer;
    timer.start();
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    grid.repaint();
    const double millis = timer.nsecsElapsed() / 1e6;
    if (grid.lastTapDirection() != direction)
        qFatal("header tap: the direction did not turn");
    requireSorted(grid, column, direction, order, "header tap");
    return millis;
}

bool showsInColumn(const DataGrid &grid, int column, const QString &text)
{
    for (int row = 0; row < grid.shownRowCount(); ++row)
        if (grid.shownText(row, column) == text)
            return true;
    return false;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TestEnvironment environment;  // temporary program folder, recording platform, fresh session
    const QString file = ProgramFolder::databaseFile();
    fillCatalogue(file);
    Database database(QStringLiteral("bench"), file);
    sqlite3 *raw = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &raw) != SQLITE_OK)
        qFatal("raw connection not opened");

    DataGrid grid;
    grid.setColumns(productColumns());
    grid.setFilterRowShown(true);
    grid.resize(1920, 1000);
    grid.show();
    QApplication::processEvents();

    std::vector<double> rawReads, read, load, paint, open;
    for (int round = 0; round < 5; ++round) {
        rawReads.push_back(rawReadMillis(raw));
        const OpenTimes times = openList(database, grid);
        read.push_back(times.read);
        load.push_back(times.load);
        paint.push_back(times.paint);
        open.push_back(times.total());
    }
    printf("open (%d products): median %.1f ms = data layer read %.1f + grid load %.1f + first "
           "paint %.1f; raw SQLite read %.1f ms; ratio %.2f (goal: within 3)\n",
           productCount, median(open), median(read), median(load), median(paint),
           median(rawReads), median(open) / median(rawReads));
    goalFigure("open", median(open), "ms", 3, median(rawReads));

    const std::vector<double> names = keystrokes(grid, nameColumn, "kola", raw);
    printf("filter keystroke, name column: median %.2f ms, slowest %.2f ms, ratio to goal %.2f "
           "(goal: under 20 ms)\n",
           median(names), *std::max_element(names.begin(), names.end()), median(names) / 20);
    goalFigure("filter keystroke, name column", median(names), "ms", 20);
    const std::vector<double> stock = keystrokes(grid, stockColumn, "15", raw);
    printf("filter keystroke, stock column: median %.2f ms, slowest %.2f ms, ratio to goal %.2f "
           "(goal: under 20 ms)\n",
           median(stock), *std::max_element(stock.begin(), stock.end()), median(stock) / 20);
    goalFigure("filter keystroke, stock column", median(stock), "ms", 20);

    const double firstSort = headerTapMillis(grid, nameColumn, byTurkishText);
    std::vector<double> sorts;
    for (int i = 0; i < 5; ++i)
        sorts.push_back(headerTapMillis(grid, nameColumn, byTurkishText));
    const double numberSort = headerTapMillis(grid, stockColumn, byNumber);
    printf("Turkish sort by a header tap (%d rows): first %.1f ms (ratio to goal %.2f), later "
           "median %.1f ms, raw SQLite read %.1f ms (ratio %.2f); number column %.1f ms "
           "(goal: under 150 ms)\n",
           productCount, firstSort, firstSort / 150, median(sorts), median(rawReads),
           median(sorts) / median(rawReads), numberSort);
    goalFigure("Turkish sort by a header tap, first", firstSort, "ms", 150);
    goalFigure("Turkish sort by a header tap, later", median(sorts), "ms", 150);

    // listeyiyenile: a product saved, the list read again under the typed filter.
    grid.filterCell(nameColumn)->setText(QStringLiteral("kola"));
    std::vector<double> rereads;
    for (int round = 0; round < 5; ++round) {
        if (!database.insertProduct(savedProduct(round)))
            qFatal("product not saved");
        rereads.push_back(openList(database, grid).total());
    }
    printf("re-read after a save, filtered: median %.1f ms; raw SQLite read %.1f ms; ratio %.2f "
           "(goal: within 3)\n",
           median(rereads), median(rawReads), median(rereads) / median(rawReads));
    goalFigure("re-read after a save, filtered", median(rereads), "ms", 3, median(rawReads));
    grid.filterCell(nameColumn)->clear();

    urunbul &finder = windows().get<urunbul>();
    finder.openFor(urunbul::Pick::SellOnSalesScreen);
    finder.setWindowState(Qt::WindowNoState);
    finder.resize(1920, 1000);
    const DataGrid &finderRows = *finder.findChild<DataGrid *>(QStringLiteral("TDBGrid1"));
    QWidget elsewhere;
    elsewhere.show();
    std::vector<double> unchanged, changed;
    for (int round = 0; round < 5; ++round)
        unchanged.push_back(finderActivationMillis(finder, elsewhere));
    for (int round = 0; round < 5; ++round) {
        const Product added = savedProduct(10 + round);
        if (!database.insertProduct(added))
            qFatal("product not saved");
        changed.push_back(finderActivationMillis(finder, elsewhere));
        if (!showsInColumn(finderRows, 1, added.barkod))
            qFatal("finder: the product just saved is not listed");
    }
    printf("finder becoming active: table unchanged median %.2f ms (ratio to raw %.3f), changed "
           "median %.1f ms (ratio to raw %.2f); raw SQLite read %.1f ms\n",
           median(unchanged), median(unchanged) / median(rawReads), median(changed),
           median(changed) / median(rawReads), median(rawReads));

    const ExportFolders folders{QString(), environment.filePath(QStringLiteral("Belgeler"))};
    std::vector<double> exports;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!exportProductList(grid, folders))
            qFatal("export failed");
        exports.push_back(timer.nsecsElapsed() / 1e6);
    }
    printf("export of %d rows: median %.1f ms; raw SQLite read %.1f ms; ratio %.2f\n",
           grid.shownRowCount(), median(exports), median(rawReads),
           median(exports) / median(rawReads));
    sqlite3_close(raw);
    return 0;
}
