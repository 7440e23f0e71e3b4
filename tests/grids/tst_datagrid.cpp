/*
 * Drives a product grid as a user would, with typed filters, header taps, row taps and drags, and
 * compares what it then shows. Catalogue products become rows of values, a helper window puts them
 * into a live grid, and the rows left on show are read back as one comma-joined string of their
 * `no` values, such as "1,14". Column positions tie everything together: the row values, the
 * column list and the column indexes used by the tests must keep one order. The window has to be
 * exposed and active before keys and focus mean anything. Sorting is held against Qt's Turkish
 * collator, exports are parsed back from HTML, and the bare model and file saving are also tested
 * without a window.
 */
#include "common/turkish.h"
#include "finger.h"
#include "gridcases.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "grids/datagridmodel.h"
#include "grids/turkishorder.h"
#include "htmltable.h"
#include "platform/savefile.h"
#include "testenvironment.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using namespace GridCases;

// The values must stand in the order of productColumns(), since a grid cell is found by its
// position alone. `no` goes in as a double like the other numbers, and the barcode as text, so
// that leading zeros survive.
std::vector<QVariantList> rowsOf(const QList<ProductRow> &products)
{
    std::vector<QVariantList> rows;
    for (const ProductRow &p : products)
        rows.push_back({double(p.no), QString::fromLatin1(p.barkod), p.urun, p.alis, p.satis,
                        p.stok});
    return rows;
}

// The suffix reaches the SATIŞ FİYATI column alone. The design widths matter to the layout tests:
// the five columns shown by default add up to 780, and the hidden first one would bring that to
// 820.
std::vector<DataGridColumn> productColumns(const QString &satisSuffix = {})
{
    using Form = DataGridColumn::NumberForm;
    return {
        DataGridColumn::number(QStringLiteral("NO"), QStringLiteral("no"), 40).hiddenColumn(),
        DataGridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("barkod"), 170),
        DataGridColumn::text(QStringLiteral("ÜRÜN ADI"), QStringLiteral("urun"), 300),
        DataGridColumn::number(QStringLiteral("ALIŞ FİYAT"), QStringLiteral("alis"), 110,
                               Form::Grouped),
        DataGridColumn::number(QStringLiteral("SATIŞ FİYATI"), QStringLiteral("satis"), 110,
                               Form::Grouped, satisSuffix),
        DataGridColumn::number(QStringLiteral("STOK"), QStringLiteral("stok"), 90),
    };
}

// A window holding one grid, laid out as the list screens do.
struct GridWindow {
    // Must stay declared before `grid`: members are initialised in declaration order, and the grid
    // takes this window as its parent. As the parent it also deletes the grid, so nothing here
    // frees it.
    QWidget window;
    DataGrid *grid;

    explicit GridWindow(const QList<ProductRow> &products = catalogue(), bool filterRow = true)
        : grid(new DataGrid(&window))
    {
        grid->setObjectName(QStringLiteral("TDBGrid1"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->setColumns(productColumns());
        grid->setFilterRowShown(filterRow);
        grid->setRows(rowsOf(products));
        window.resize(1024, 768);
        window.show();
        // Focus goes to a widget in the active window, so the hasFocus() checks depend on this.
        QApplication::setActiveWindow(&window);
        // A window that is not exposed in time gives a warning, and the test still runs on; the
        // checks that follow decide whether it passes.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("grid window not exposed");
    }

    // The `no` of every shown row, top to bottom.
    QString shownNumbers() const
    {
        QStringList numbers;
        // Reads `no` through the model, which works although its column is hidden. With no row on
        // show the result is an empty string, and filterCells() relies on that to tell whether a
        // current row is expected.
        for (int row = 0; row < grid->shownRowCount(); ++row)
            numbers.append(QString::number(
                grid->model()->index(row, No).data().toString().toInt()));
        return numbers.join(QLatin1Char(','));
    }

    // The point is in viewport coordinates and lies in the Urun column, which is wide and on show.
    // `shownRow` counts the rows after filtering and sorting, so it is not the `no` of a product.
    QPoint rowCentre(int shownRow) const
    {
        return grid->visualRect(grid->model()->index(shownRow, Urun)).center();
    }
    [[nodiscard]] bool tapRow(int shownRow) { return tapAt(grid->viewport(), rowCentre(shownRow)); }
};

}  // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in `_data` fills
// the table for the slot of the same name, which then runs once for each row of it.
class DataGridTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelKeepsQtsRulesThroughLoadFilterSortReload();
    void filterCells_data();
    void filterCells();
    void clearingACellWidensAtOnce();
    void filterCellsSitUnderTheirShownColumns();

    void headerTapsSort_data();
    void headerTapsSort();
    void sortedListStaysFilteredAndReloadReturnsToGivenOrder();
    void headerTapGivesTheGridTheFocus();
    void quickTurkishOrderAgreesWithCollator();
    void sortAgreesWithCollatorBeyondASharedStart();
    void sortPutsEmptyNumbersFirst();

    void currentRowFollowsTouchedRow();
    void doubleTapOnlyOnARow();

    void columnTexts_data();
    void columnTexts();
    void resizeShareGoesToColumnsAfterTheFirst_data();
    void resizeShareGoesToColumnsAfterTheFirst();
    void roomToSpareGoesToTheColumnThatTakesIt_data();
    void roomToSpareGoesToTheColumnThatTakesIt();
    void rowsAreTallEnoughForAFingerAndDragScrolls();

    void exportWritesShownRowsAsTheyAppear();
    void exportOfAnEmptyListHasTheHeaderOnly();
    void failedSaveGivesTheReason();
};

void DataGridTest::filterCells_data()
{
    addFilterCases();
}

void DataGridTest::filterCells()
{
    QFETCH(QStringList, filters);
    QFETCH(QString, shown);
    GridWindow list;
    QSignalSpy changes(list.grid, &DataGrid::filterChanged);
    // The position in `filters` is the column. An empty entry types nothing, which suits the
    // hidden No column, as it has no filter cell.
    for (int column = 0; column < filters.size(); ++column) {
        if (!filters[column].isEmpty())
            QVERIFY(typeFilter(list.grid, column, filters[column]));
    }
    QCOMPARE(list.shownNumbers(), shown);
    // A current row is expected exactly when some row passes the filters.
    QCOMPARE(list.grid->hasCurrentRow(), !shown.isEmpty());
    // A case in which every text is empty types nothing, so it cannot demand a signal.
    if (!filters.join(QString()).isEmpty())
        QVERIFY(changes.count() > 0);
}

void DataGridTest::clearingACellWidensAtOnce()
{
    GridWindow list;
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("KOLA")));
    // Filters on two columns must both hold: KOLA leaves 1 and 14, and of these the stock filter 7
    // leaves 14.
    QVERIFY(typeFilter(list.grid, Stok, QStringLiteral("7")));
    QCOMPARE(list.shownNumbers(), QStringLiteral("14"));
    // Clearing one cell must lift that filter alone. Row 1 comes back while KOLA goes on holding
    // the rest out.
    QVERIFY(clearFilter(list.grid, Stok));
    QCOMPARE(list.shownNumbers(), QStringLiteral("1,14"));
    QCOMPARE(list.grid->filterText(Urun), QStringLiteral("KOLA"));
    // Typing goes on in the cell that was being typed into.
    QVERIFY(list.grid->filterCell(Stok)->hasFocus());
}

void DataGridTest::filterCellsSitUnderTheirShownColumns()
{
    GridWindow list;
    QVERIFY(!list.grid->filterCell(No));  // hidden column: nothing to type into
    QHeaderView *header = list.grid->horizontalHeader();
    for (int column = Barkod; column <= Stok; ++column) {
        QLineEdit *cell = list.grid->filterCell(column);
        QVERIFY(cell && cell->isVisible());
        // The name carries the column index as the grid counts it, hidden column included, so the
        // first visible cell is `filtre_1`.
        QCOMPARE(cell->objectName(), QStringLiteral("filtre_%1").arg(column));
        QCOMPARE(cell->x(), header->sectionViewportPosition(column));
        QCOMPARE(cell->width(), header->sectionSize(column) - 1);  // a line between cells
        QVERIFY(cell->y() > 0);  // under the header's label
        // Paints the cell into an image and takes a pixel near its top right corner. The limits
        // ask for a clear red and leave room for small differences in shade.
        const QColor red = cell->grab().toImage().pixelColor(cell->width() - 3, 3);
        QVERIFY2(red.red() > 200 && red.green() < 60 && red.blue() < 60,
                 qPrintable(red.name()));
    }
    // Without a filter row there must be no cell for the shown columns either.
    GridWindow users(catalogue(), false);
    for (int column = No; column <= Stok; ++column)
        QVERIFY(!users.grid->filterCell(column));
}

void DataGridTest::headerTapsSort_data()
{
    addSortCases();
}

void DataGridTest::headerTapsSort()
{
    QFETCH(QList<int>, taps);
    QFETCH(QString, shown);
    GridWindow list;
    QSignalSpy tapped(list.grid, &DataGrid::headerTapped);
    for (int column : taps)
        QVERIFY(tapHeader(list.grid, column));
    QCOMPARE(list.shownNumbers(), shown);
    // Each tap has to give one signal. The last signal must name the last tapped column, so a case
    // needs at least one tap.
    QCOMPARE(tapped.count(), taps.size());
    QCOMPARE(tapped.last().at(0).toInt(), taps.last());
}

void DataGridTest::sortedListStaysFilteredAndReloadReturnsToGivenOrder()
{
    GridWindow list;
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("KO")));
    QVERIFY(tapHeader(list.grid, Urun));
    QCOMPARE(list.shownNumbers(), QStringLiteral("15,1,14,16"));
    // The second tap turns the order round, yet 1 stays ahead of 14 as it did in the first. Rows
    // with equal names keep the order they were given in, so a descending sort is not simply the
    // ascending list read backwards.
    QVERIFY(tapHeader(list.grid, Urun));
    QCOMPARE(list.shownNumbers(), QStringLiteral("16,1,14,15"));
    // A reload keeps the typed filter, drops the sort and not the alternation.
    QList<ProductRow> more = catalogue();
    // The new name contains KO, so it must pass the filter that is already typed and show up
    // without further input.
    more.append({17, "8690000000165", QStringLiteral("ŞOKOLA"), 1, 2, 3});
    list.grid->setRows(rowsOf(more));
    QCOMPARE(list.shownNumbers(), QStringLiteral("1,14,15,16,17"));
    QCOMPARE(list.grid->filterText(Urun), QStringLiteral("KO"));
    // The last sort before the reload was descending, so this tap sorts ascending. Row 17 falls
    // between KOLA and row 16, which makes the result differ from the first ascending order by
    // that one row.
    QVERIFY(tapHeader(list.grid, Urun));
    QCOMPARE(list.shownNumbers(), QStringLiteral("15,1,14,17,16"));
}

void DataGridTest::headerTapGivesTheGridTheFocus()
{
    GridWindow list;
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("KOLA")));
    // Typing left the focus in the filter cell, and the tap has to take it from there. By stock
    // the order stays 1, 14, so the next step starts from a known list.
    QVERIFY(tapHeader(list.grid, Stok));
    QVERIFY(list.grid->hasFocus());
    QCOMPARE(list.shownNumbers(), QStringLiteral("1,14"));
    // Arrow keys then move through the sorted rows.
    QTest::keyClick(list.grid, Qt::Key_Down);
    // Row 1 was current after the sort, so one step down lands on 14.
    QCOMPARE(list.grid->currentValue(No).toInt(), 14);
}

void DataGridTest::quickTurkishOrderAgreesWithCollator()
{
    // Random texts over letters of both cases, digits, blanks and signs, compared pairwise.
    const QString letters = QStringLiteral("aAbcCçÇdgğĞhıIiİoOöÖsSşŞuüÜz09 .-/%'_é");
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    TurkishOrder order;
    // A fixed seed gives the same pairs on every run, so a failure can be repeated.
    QRandomGenerator random(12);
    for (int pair = 0; pair < 20000; ++pair) {
        QString texts[2];
        for (QString &text : texts) {
            // The bound is exclusive: lengths run from 0 to 5. Such short texts bring up empty
            // strings, equal pairs and pairs that differ in case or a sign alone, where a quick
            // comparison is most easily wrong.
            const int length = random.bounded(6);
            for (int i = 0; i < length; ++i)
                text.append(letters.at(random.bounded(int(letters.size()))));
        }
        const int expected = collator.compare(texts[0], texts[1]);
        // The quick key is built from the search key of a text, while the text itself is passed
        // beside it. Both are needed here, as the order under test works from the pair.
        const int actual = order.compare(texts[0], TurkishOrder::quickKey(turkishSearchKey(texts[0])),
                                         texts[1], TurkishOrder::quickKey(turkishSearchKey(texts[1])));
        // Compares signs and not values, since a comparison promises no particular size. If
        // neither side is below or above zero in one result, the same must hold for the other, so
        // ties are covered too.
        QVERIFY2((expected < 0) == (actual < 0) && (expected > 0) == (actual > 0),
                 qPrintable(texts[0] + QStringLiteral(" | ") + texts[1]));
    }
}

void DataGridTest::sortAgreesWithCollatorBeyondASharedStart()
{
    // Names alike in their first sixteen letters and beyond, in both cases, one with a letter
    // outside the Turkish alphabet, one twice.
    const QStringList names{
        QStringLiteral("ÇİKOLATALI GOFRET KAKAOLU"), QStringLiteral("ÇİKOLATALI GOFRET FINDIKLI"),
        QStringLiteral("ÇİKOLATALI GOFRET ÇİLEKLİ"), QStringLiteral("çikolatali gofret ılık"),
        QStringLiteral("ÇİKOLATALI GOFRET ÇİLEKLİ"), QStringLiteral("ÇİKOLATALI GOFRET É"),
        QStringLiteral("ÇİKOLATALI GOFRET"),         QStringLiteral("ÇİKOLATALI GOFRET İNCE"),
        QStringLiteral("CIKOLATALI GOFRET"),         QStringLiteral("ÇİKOLATALI GOFRET IŞIK")};
    QList<ProductRow> products;
    // `no` is the place in the list plus one, so the numbers also record the given order.
    for (int i = 0; i < names.size(); ++i)
        products.append({i + 1, "1", names[i], 1, 1, 1});
    QList<ProductRow> expected = products;
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    // The sort has to be stable because names 3 and 5 are the same. The grid is expected to leave
    // 3 ahead of 5, and an unstable sort could swap them in the expected list.
    std::stable_sort(expected.begin(), expected.end(), [&](const ProductRow &a, const ProductRow &b) {
        return collator.compare(a.urun, b.urun) < 0;
    });
    // Put into the same comma-joined form that shownNumbers() returns, so the two orders compare
    // as plain strings.
    QStringList order;
    for (const ProductRow &p : expected)
        order.append(QString::number(p.no));

    GridWindow list(products);
    QVERIFY(tapHeader(list.grid, Urun));
    QCOMPARE(list.shownNumbers(), order.join(QLatin1Char(',')));
}

void DataGridTest::sortPutsEmptyNumbersFirst()
{
    GridWindow list(QList<ProductRow>{});
    std::vector<QVariantList> rows;
    // Two stocks are empty, which must differ from zero, and 0.0 and -0.0 must count as equal. Row
    // `no` is the position plus one, so the empty ones are 2 and 7 and the zeros 4 and 5.
    const QList<QVariant> stocks{10.0, QVariant(), -1.5, 0.0, -0.0, 2.0, QVariant()};
    for (int i = 0; i < stocks.size(); ++i)
        rows.push_back({double(i + 1), QStringLiteral("1"), QStringLiteral("A"), 1.0, 1.0,
                        stocks[i]});
    list.grid->setRows(std::move(rows));
    // Shown row 1 is `no` 2, whose stock is empty: it must show as blank text and not as 0.
    QCOMPARE(list.grid->shownText(1, Stok), QString());
    QVERIFY(tapHeader(list.grid, Stok));
    // Ascending gives the empties 2 and 7, then -1.5 (3), the zeros (4, 5), 2 (6) and 10 (1).
    QCOMPARE(list.shownNumbers(), QStringLiteral("2,7,3,4,5,6,1"));
    QVERIFY(tapHeader(list.grid, Stok));
    // Descending moves the empties to the end, but the pairs 4, 5 and 2, 7 keep their given order.
    QCOMPARE(list.shownNumbers(), QStringLiteral("1,6,4,5,3,2,7"));
}

void DataGridTest::currentRowFollowsTouchedRow()
{
    GridWindow list;
    QSignalSpy touched(list.grid, &DataGrid::rowTouched);
    QVERIFY(list.tapRow(2));
    QCOMPARE(touched.count(), 1);
    // Shown rows count from 0, so tapping row 2 records the key 3.
    QCOMPARE(list.grid->recordedKey().toInt(), 3);
    QTest::keyClick(list.grid, Qt::Key_Down);
    QCOMPARE(list.grid->currentValue(Barkod).toString(), QStringLiteral("8690000000035"));
    // The arrow key moves the current row to the next one without touching the recorded key. The
    // two are separate states, and the steps below depend on the difference.
    QCOMPARE(list.grid->recordedKey().toInt(), 3);

    // A filter that hides the touched row makes the first shown row current; widening it
    // brings the touched row back.
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("KOLA")));
    QCOMPARE(list.grid->currentValue(No).toInt(), 1);
    QVERIFY(clearFilter(list.grid, Urun));
    // The current row returns to 3, the recorded key, and not to the row the arrow key had
    // reached.
    QCOMPARE(list.grid->currentValue(No).toInt(), 3);

    // No product passes this text. The grid then has no current row and gives an invalid value,
    // yet the recorded key must outlast the empty list.
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("YOK BÖYLE")));
    QVERIFY(!list.grid->hasCurrentRow());
    QVERIFY(!list.grid->currentValue(Barkod).isValid());
    QCOMPARE(list.grid->recordedKey().toInt(), 3);
    QVERIFY(clearFilter(list.grid, Urun));

    // A sort keeps the current row; a reload goes back to the touched row.
    QVERIFY(list.tapRow(5));
    QTest::keyClick(list.grid, Qt::Key_Down);
    QVERIFY(tapHeader(list.grid, Stok));
    QCOMPARE(list.grid->currentValue(No).toInt(), 7);
    list.grid->setRows(rowsOf(catalogue()));
    QCOMPARE(list.grid->currentValue(No).toInt(), 6);
    // With no recorded key to return to, a reload makes the first row current.
    list.grid->clearRecordedKey();
    list.grid->setRows(rowsOf(catalogue()));
    QCOMPARE(list.grid->currentValue(No).toInt(), 1);
}

void DataGridTest::doubleTapOnlyOnARow()
{
    GridWindow list;
    QSignalSpy chosen(list.grid, &DataGrid::rowDoubleTapped);
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("KOLA")));
    // KOLA leaves 1 and 14, so shown row 1 is product 14. The double tap must both choose it and
    // record its key.
    QVERIFY(doubleTapAt(list.grid->viewport(), list.rowCentre(1)));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(list.grid->currentValue(No).toInt(), 14);
    QCOMPARE(list.grid->recordedKey().toInt(), 14);
    // Below the last row there is nothing to choose.
    QVERIFY(doubleTapAt(list.grid->viewport(), list.rowCentre(1) + QPoint(0, 200)));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(list.grid->recordedKey().toInt(), 14);
}

void DataGridTest::columnTexts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("shown");  // row of no 2
    QTest::newRow("as stored") << int(Urun) << QString() << QStringLiteral("ILIK SÜT");
    QTest::newRow("barcode keeps its zeros") << int(Barkod) << QString() << "0012345678905";
    QTest::newRow("grouped") << int(Alis) << QString() << "1.234,50";
    // The suffix is appended exactly as given, so a lone blank must remain at the end of the text.
    QTest::newRow("grouped with a trailing blank") << int(Satis) << " " << "1.500,00 ";
    QTest::newRow("grouped with a unit") << int(Satis) << " TL." << "1.500,00 TL.";
    QTest::newRow("plain") << int(Stok) << QString() << "15";
}

void DataGridTest::columnTexts()
{
    QFETCH(int, column);
    QFETCH(QString, suffix);
    QFETCH(QString, shown);
    GridWindow list;
    // The window already holds columns and rows, so this also sets up a grid a second time. Rows
    // follow the columns, as in the constructor.
    list.grid->setColumns(productColumns(suffix));
    list.grid->setFilterRowShown(true);
    list.grid->setRows(rowsOf(catalogue()));
    // In the given order shown row 1 is `no` 2. The grid's own text and the model's display text
    // must agree, because other code may read either one.
    QCOMPARE(list.grid->shownText(1, column), shown);
    QCOMPARE(list.grid->model()->index(1, column).data().toString(), shown);
}

void DataGridTest::resizeShareGoesToColumnsAfterTheFirst_data()
{
    QTest::addColumn<bool>("firstShown");
    QTest::addColumn<int>("windowWidth");
    // The widths are chosen around the design totals: 1400 and 700 lie on either side of 780, and
    // 1200 and 760 on either side of 820, the total with the first column shown.
    QTest::newRow("list, wider than designed") << false << 1400;
    QTest::newRow("list, narrower than designed") << false << 700;
    QTest::newRow("report, first column shown, wider") << true << 1200;
    QTest::newRow("report, first column shown, narrower") << true << 760;
}

void DataGridTest::resizeShareGoesToColumnsAfterTheFirst()
{
    QFETCH(bool, firstShown);
    QFETCH(int, windowWidth);
    GridWindow list(catalogue().mid(0, 2));
    std::vector<DataGridColumn> columns = productColumns();
    if (firstShown)
        columns[No].hidden = false;
    list.grid->setColumns(columns);
    list.grid->setRows(rowsOf(catalogue().mid(0, 2)));
    list.window.resize(windowWidth, 600);
    // Lets pending resize and layout events run before any width is read.
    QApplication::processEvents();

    int designed = 0, shownWidth = 0, sharing = 0;
    for (int column = No; column <= Stok; ++column) {
        if (columns[column].hidden)
            continue;
        designed += columns[column].width;
        shownWidth += list.grid->columnWidth(column);
        // Adds 1 for every shown column after the first. No counts towards the designed width but
        // takes no share, so `sharing` ends at 5 in both layouts.
        sharing += column > No;
    }
    const int available = list.grid->viewport()->width();
    QCOMPARE(shownWidth, available);  // the shown columns fill the grid exactly
    if (firstShown)
        QCOMPARE(list.grid->columnWidth(No), columns[No].width);
    for (int column = Barkod; column <= Stok; ++column) {
        // The share is the same number of pixels for every column, whatever its width. With 880
        // available and 780 designed it is 100 / 5 = 20, so Barkod goes from 170 to 190. In a
        // narrow grid the share is negative.
        const double expected = columns[column].width + double(available - designed) / sharing;
        // Widths are whole pixels and the share may not be, so a column may be off by less than
        // one. The sum has no such leeway, as checked above.
        QVERIFY2(qAbs(list.grid->columnWidth(column) - expected) < 1.0,
                 qPrintable(QStringLiteral("column %1: %2 instead of %3")
                                .arg(column)
                                .arg(list.grid->columnWidth(column))
                                .arg(expected)));
    }
    // Filtering keeps the layout.
    QList<int> widths;
    for (int column = No; column <= Stok; ++column)
        widths.append(list.grid->columnWidth(column));
    // Of the two products loaded, the filter leaves one. The widths must not react to the change
    // in rows.
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("KOLA")));
    QCOMPARE(list.shownNumbers(), QStringLiteral("1"));
    for (int column = No; column <= Stok; ++column)
        QCOMPARE(list.grid->columnWidth(column), widths[column]);
}

void DataGridTest::roomToSpareGoesToTheColumnThatTakesIt_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("wider than designed") << 1400;
    QTest::newRow("narrower than designed") << 700;
}

// A note column takes every pixel beyond the design widths, and the others keep theirs; a grid
// narrower than designed shares the loss among them all as before.
void DataGridTest::roomToSpareGoesToTheColumnThatTakesIt()
{
    QFETCH(int, windowWidth);
    GridWindow list(catalogue().mid(0, 2));
    std::vector<DataGridColumn> columns = productColumns();
    // takingRoom() hands back a column, so the result has to be stored again.
    columns[Urun] = columns[Urun].takingRoom();
    list.grid->setColumns(columns);
    list.grid->setRows(rowsOf(catalogue().mid(0, 2)));
    list.window.resize(windowWidth, 600);
    QApplication::processEvents();

    int designed = 0, sharing = 0;
    // Starts at Barkod because No stays hidden in this test and has no part in the width.
    for (int column = Barkod; column <= Stok; ++column) {
        designed += columns[column].width;
        ++sharing;
    }
    const int available = list.grid->viewport()->width();
    int shownWidth = 0;
    for (int column = Barkod; column <= Stok; ++column) {
        shownWidth += list.grid->columnWidth(column);
        const double share = double(available - designed) / sharing;
        // With 1380 available and 780 designed, Urun gets the whole 600 and becomes 900, and the
        // others stay as designed. With 680 available, each of the five gives up 20 and Urun drops
        // to 280.
        const double expected =
            available > designed
                ? columns[column].width + (column == Urun ? available - designed : 0)
                : columns[column].width + share;
        QVERIFY2(qAbs(list.grid->columnWidth(column) - expected) < 1.0,
                 qPrintable(QStringLiteral("column %1: %2 instead of %3")
                                .arg(column)
                                .arg(list.grid->columnWidth(column))
                                .arg(expected)));
    }
    QCOMPARE(shownWidth, available);
}

void DataGridTest::rowsAreTallEnoughForAFingerAndDragScrolls()
{
    QList<ProductRow> many;
    // Enough rows to overflow the viewport many times, so the drag cannot run into the end of the
    // list.
    for (int i = 1; i <= 300; ++i)
        many.append({i, "1", QStringLiteral("ÜRÜN %1").arg(i), 1, 1, 1});
    GridWindow list(many);
    QVERIFY(list.grid->rowHeight(0) >= 40);
    QVERIFY(list.grid->filterCell(Urun)->height() >= 40);

    QWidget *viewport = list.grid->viewport();
    // Starts near the bottom edge to leave room for 400 pixels of upward movement.
    const QPoint start(viewport->width() / 2, viewport->height() - 40);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Ten moves of 40 pixels with short waits between them look like a finger in motion and not
    // one jump. The release comes at the point of the last move.
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(15);
        QTest::mouseMove(viewport, start - QPoint(0, step * 40));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, 400));
    // Scrolling may go on after the release, so the check is retried for a while. Asking for 300
    // of the 400 pixels leaves some for the distance it takes before a press counts as a drag.
    QTRY_VERIFY(list.grid->verticalScrollBar()->value() >= 300);
    // A drag is not a touch of the row it started on.
    QVERIFY(!list.grid->recordedKey().isValid());
}

void DataGridTest::exportWritesShownRowsAsTheyAppear()
{
    GridWindow list;
    // Footers are set from the start so that the exports under a filter can show that they are
    // left out.
    list.grid->setFootersShown(true);
    list.grid->setFooterText(Urun, QStringLiteral("SATIŞ TOPLAMI"));
    list.grid->setFooterText(Stok, QStringLiteral("12 Adet"));
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("A")));
    QVERIFY(typeFilter(list.grid, Alis, QStringLiteral("2,5")));
    QVERIFY(tapHeader(list.grid, Stok));
    QVERIFY(tapHeader(list.grid, Stok));  // descending: 14 (7), 1 (5), 5 (0)

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Ürün raporu.xls"));
    QString reason;
    // The file name has a non-ASCII letter and a blank, so the save has to cope with both.
    QVERIFY(saveFileAtomically(path, list.grid->htmlTable().toUtf8(), &reason));
    // A second export replaces the first.
    QVERIFY(clearFilter(list.grid, Alis));
    QVERIFY(typeFilter(list.grid, Alis, QStringLiteral("2.5")));
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("<")));
    QVERIFY(saveFileAtomically(path, list.grid->htmlTable().toUtf8(), &reason));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    // In a spreadsheet the format `\@` marks a cell as text, which keeps a barcode from being
    // turned into a number and losing its leading zeros.
    QVERIFY(html.contains(QStringLiteral("mso-number-format:\"\\@\"")));
    const QStringList headers{QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                              QStringLiteral("ALIŞ FİYAT"), QStringLiteral("SATIŞ FİYATI"),
                              QStringLiteral("STOK")};
    // One header row is expected, with the shown columns in their order.
    QCOMPARE(tableRows(html, QStringLiteral("th")), QList<QStringList>{headers});
    // No row passes, and the footers stay out while a filter is active.
    QCOMPARE(tableRows(html, QStringLiteral("td")), QList<QStringList>{});
    QVERIFY(!html.contains(QStringLiteral("<th>NO</th>")));

    // The price filter 2.5 stays. It finds prices shown as 2,50, so a typed dot serves as well as
    // a comma. The stock sort from the two taps is also still in force.
    QVERIFY(clearFilter(list.grid, Urun));
    QVERIFY(saveFileAtomically(path, list.grid->htmlTable().toUtf8(), &reason));
    // Closed and opened again so that reading starts at the top of the newly saved content.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString second = QString::fromUtf8(file.readAll());
    const QList<QStringList> rows = tableRows(second, QStringLiteral("td"));
    QCOMPARE(rows.size(), 3);
    // The order is by falling stock, 7 first and 0 last, and the cells hold the formatted texts
    // such as 2,50 rather than the stored numbers.
    QCOMPARE(rows[0], (QStringList{u"8690000000134"_s, u"KOLA 1 LT"_s, u"2,50"_s, u"3,75"_s, u"7"_s}));
    QCOMPARE(rows[1][0], QStringLiteral("8690000000011"));
    QCOMPARE(rows[2], (QStringList{u"8690000000042"_s, u"CAM BARDAK"_s, u"2,50"_s, u"2,50"_s, u"0"_s}));
    QVERIFY(second.contains(QStringLiteral("<td class=\"metin\">8690000000134</td>")));

    // Without a filter the footers close the table.
    QVERIFY(clearFilter(list.grid, Alis));
    const QList<QStringList> all = tableRows(list.grid->htmlTable(), QStringLiteral("td"));
    // One footer cell for each shown column, blank where no text was set. The hidden column gets
    // none, so Urun's text stands second.
    const QStringList footers{u""_s, QStringLiteral("SATIŞ TOPLAMI"), u""_s, u""_s, u"12 Adet"_s};
    QCOMPARE(all.last(), footers);

    // Cells are escaped; Turkish letters arrive intact.
    QVERIFY(typeFilter(list.grid, Urun, QStringLiteral("TAM")));
    // The product name holds angle brackets, an ampersand and quotes, so each must come out as an
    // entity for the table to stay well formed.
    const QString escaped = list.grid->htmlTable();
    QVERIFY(escaped.contains(
        QStringLiteral("50% YAĞLI &lt;PEYNİR&gt; &amp; &quot;TAM&quot;")));
}

void DataGridTest::exportOfAnEmptyListHasTheHeaderOnly()
{
    GridWindow list(QList<ProductRow>{});
    // The argument becomes the width attribute of the table.
    const QString html = list.grid->htmlTable(QStringLiteral("100%"));
    QVERIFY(html.contains(QStringLiteral("<table border=\"1\" width=\"100%\">")));
    QCOMPARE(tableRows(html, QStringLiteral("th")).size(), 1);
    QCOMPARE(tableRows(html, QStringLiteral("td")).size(), 0);
    QVERIFY(!list.grid->hasCurrentRow());
}

void DataGridTest::failedSaveGivesTheReason()
{
    QTemporaryDir folder;
    // A plain file takes the place where the target path needs a folder, so the save has to fail
    // whatever the user's rights are.
    const QString blocker = folder.filePath(QStringLiteral("dadezeder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a file where a folder should be");
    file.close();
    QString reason;
    QVERIFY(!saveFileAtomically(blocker + QStringLiteral("/rapor.xls"), "x", &reason));
    QVERIFY(!reason.isEmpty());
    // A failed save must leave what was in its way as it was.
    QFile kept(blocker);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("a file where a folder should be"));
}

// Qt's own checker of models watches the grid's model through everything a list does: a load,
// a filter that narrows and widens, a sort both ways and back, and a reload of other rows.
void DataGridTest::modelKeepsQtsRulesThroughLoadFilterSortReload()
{
    DataGridModel model;
    // Broken model rules are reported as test failures. The tester is declared after the model, so
    // it goes first and does not watch a model being destroyed.
    const QAbstractItemModelTester tester(&model,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setColumns(productColumns());
    // Column 0 holds `no`, the value by which a row is recognised.
    model.setKeyColumn(0);
    model.setRows(rowsOf(catalogue()));
    QVERIFY(model.rowCount() > 1);
    // Texts are matched to columns by position, so the third one filters Urun.
    model.setFilterTexts({QString(), QString(), QStringLiteral("a")});
    model.setFilterTexts({});
    // Goes from one sorted column straight to another with the direction changed, and only then
    // back to the given order.
    model.sortRows(2, Qt::DescendingOrder);
    model.sortRows(4, Qt::AscendingOrder);
    model.unsort();
    // Reloads with fewer rows and then with none, where stale row counts or indexes would show.
    model.setRows(rowsOf(catalogue().mid(0, 1)));
    QCOMPARE(model.rowCount(), 1);
    model.setRows({});
    QCOMPARE(model.rowCount(), 0);
}

// Creates the application object that widgets need before the tests run. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DataGridTest)
#include "tst_datagrid.moc"
