/*
 * Drives the touch widgets with synthetic mouse and key events, then checks the signals they emit,
 * the pixels they draw and the geometry they report. Qt Test runs the private slots in the order
 * they are declared and calls a slot once for each row of its matching _data slot. Every test
 * builds its own widgets, so no state passes from one to the next. The grid tests start from
 * prepareCart() and address cells through helpers that count the heading as row 0, one more than
 * the model's own rows. Colour tests grab a widget into an image and compare single pixels within
 * a tolerance.
 */
#include "common/colors.h"
#include "grids/cartgrid.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"
#include "widgets/moneypicture.h"
#include "widgets/titledpanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Compares channel by channel and ignores alpha. The tolerance is inclusive: with the default 14,
// a red of 241 still matches 255 and 240 does not. Gradient samples pass a wider one.
bool near(const QColor &actual, const QColor &expected, int tolerance = 14)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
           && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Renders the whole widget anew on each call, so it shows the state at that moment, even for a
// widget that was not shown. Tests that read many points grab once and keep the image instead.
QColor pixel(QWidget &widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

// Red sits in the lowest byte and blue in the third, the reverse of QRgb: 255 has to come out as
// Qt::red and 16711680 as Qt::blue. Writing these in the usual RRGGBB order would swap the two.
constexpr qint64 red = 255, green = 65280, blue = 16711680, black = 0, white = 16777215;

// The cart as the sales screen lays it out: eight columns under a heading, the lines, an empty
// entry row, hidden columns 6 and 7. The model is editable, as a careless model could be.
QStandardItemModel *prepareCart(CartGrid &grid, int lines)
{
    // The grid is the parent and so deletes the model. The extra row is the empty entry row: three
    // lines make four model rows, and rows() then gives five with the heading.
    auto *cart = new QStandardItemModel(lines + 1, 8, &grid);
    cart->setHorizontalHeaderLabels({u""_s, u"BARKOD"_s, u"URUN"_s, u"MIK."_s, u"FIY."_s, u"TOP."_s, u"ALIS"_s, u"KAR"_s});
    for (int line = 1; line <= lines; ++line) {
        cart->setData(cart->index(line - 1, 1), QStringLiteral("869%1").arg(line));
        cart->setData(cart->index(line - 1, 2), QStringLiteral("PRODUCT %1").arg(line));
        cart->setData(cart->index(line - 1, 3), QStringLiteral("%1").arg(line));
    }
    grid.setModel(cart);
    // Shares are fractions of the viewport's width. They add up to 0.961, so a strip stays free at
    // the right. Column 0 comes to a single pixel (0.001 of 600 is 0.6), and the two zeros are
    // expected to hide columns 6 and 7.
    const QList<double> shares{0.001, 0.17, 0.47, 0.09, 0.09, 0.14, 0, 0};
    for (int column = 0; column < 8; ++column)
        grid.setColumnShare(column, shares[column]);
    return cart;
}

// The grid counted as the cashier sees it: row 0 is the heading, row 1 the first line.
QString text(const CartGrid &grid, int row, int column)
{
    // A place outside the model gives an invalid index, whose data turns into an empty string. An
    // empty cell and a missing one therefore read alike, and a test that must tell them apart has
    // to check rows() as well.
    const QAbstractItemModel *cart = grid.model();
    if (row == 0)
        return cart->headerData(column, Qt::Horizontal).toString();
    return cart->index(row - 1, column).data().toString();
}

int rows(const CartGrid &grid)
{
    return grid.model()->rowCount() + 1;
}

int currentRow(const CartGrid &grid)
{
    // Without a current cell the index's row is -1 and the result 0, the number that elsewhere
    // means the heading.
    return grid.currentIndex().row() + 1;
}

// Takes rows from 1 up. Row 0 asks the model for row -1 and gets an invalid index, which has no
// rectangle to tap.
QModelIndex cellAt(const CartGrid &grid, int row, int column)
{
    return grid.model()->index(row - 1, column);
}

}  // namespace

class TouchKitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonClicks_data();
    void buttonClicks();
    void longPressIsRightClickOnly_data();
    void longPressIsRightClickOnly();
    void buttonFaceFollowsColours();
    void tappingKeepsKeyboardFocusInTextBox();
    void displayDrawsFigureAtSetSize();
    void panelKeepsTitleBarFree();

    void gridCells();
    void removingRowMovesLinesUp();
    void tapReportsCellAndMakesItCurrent();
    void headingRowCannotBeTappedOrSelected();
    void columnSharesFollowWidth();
    void gridColours();
    void nameFromASpreadsheetShowsOnOneLine_data();
    void nameFromASpreadsheetShowsOnOneLine();

    void moneyPictures_data();
    void moneyPictures();
};

void TouchKitTest::buttonClicks_data()
{
    // Column names and types must match the QFETCH calls in the test exactly; a mismatch shows up
    // only at run time, as a fatal failure.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("rightClicks");
    QTest::newRow("left click") << Qt::LeftButton << true << 1 << 0;
    QTest::newRow("right click") << Qt::RightButton << true << 0 << 1;
    QTest::newRow("disabled left") << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("disabled right") << Qt::RightButton << false << 0 << 0;
}

void TouchKitTest::buttonClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    QFETCH(int, rightClicks);
    GradientButton key(QStringLiteral("KAYDET"));
    key.resize(120, 60);
    key.setEnabled(enabled);
    key.show();
    QVERIFY(key.isVisible());
    // Both signals are watched in every row, so a right click that also counted as an ordinary
    // click would fail too.
    QSignalSpy clicked(&key, &GradientButton::clicked);
    QSignalSpy rightClicked(&key, &GradientButton::rightClicked);
    QTest::mouseClick(&key, button);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(rightClicked.count(), rightClicks);
}

void TouchKitTest::longPressIsRightClickOnly_data()
{
    QTest::addColumn<bool>("hasRightClickAction");
    QTest::addColumn<int>("heldMilliseconds");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("rightClicks");
    // The first two rows differ only in the time held, so they show that the hold turns the press
    // into a right click. In the command rows the same 900 ms must still end as one ordinary
    // click.
    QTest::newRow("quick button, long press") << true << 900 << 0 << 1;
    QTest::newRow("quick button, tap") << true << 0 << 1 << 0;
    QTest::newRow("command, long press") << false << 900 << 1 << 0;
    QTest::newRow("command, press just under the limit") << false << 500 << 1 << 0;
    QTest::newRow("command, tap") << false << 0 << 1 << 0;
}

void TouchKitTest::longPressIsRightClickOnly()
{
    QFETCH(bool, hasRightClickAction);
    QFETCH(int, heldMilliseconds);
    GradientButton key(QStringLiteral("7"));
    key.setLongPressIsRightClick(hasRightClickAction);
    key.resize(80, 80);
    key.show();
    QSignalSpy clicked(&key, &GradientButton::clicked);
    QSignalSpy rightClicked(&key, &GradientButton::rightClicked);

    QTest::mousePress(&key, Qt::LeftButton);
    // qWait keeps the event loop running, so a timer started by the press can fire during the
    // hold. A plain sleep would block it.
    QTest::qWait(heldMilliseconds);
    // The finger wiggles a little before it lifts.
    const QPointF moved(42, 42);
    // The press landed in the middle of the 80 by 80 button, at (39, 39), so this move stays
    // inside it. The left button is passed as still held; a button that had gone up after a long
    // press could wrongly go down again here.
    QMouseEvent move(QEvent::MouseMove, moved, key.mapToGlobal(moved), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&key, &move);
    QFETCH(int, rightClicks);
    // A press spent as a right click no longer shows as held.
    QCOMPARE(key.isDown(), rightClicks == 0);
    QTest::mouseRelease(&key, Qt::LeftButton);
    // QTEST compares with the data column directly and needs its exact type, hence the cast of the
    // spy's count to int.
    QTEST(int(clicked.count()), "clicks");
    QCOMPARE(rightClicked.count(), rightClicks);

    // The next short tap is an ordinary click.
    const int clicksBefore = int(clicked.count());
    QTest::mouseClick(&key, Qt::LeftButton);
    // The spies are not cleared between the two presses, so the count is taken relative to the
    // first: 0 becomes 1 after a long press on a quick button, 1 becomes 2 in the other rows.
    QCOMPARE(clicked.count(), clicksBefore + 1);
    QCOMPARE(rightClicked.count(), rightClicks);
}

void TouchKitTest::buttonFaceFollowsColours()
{
    GradientButton key;
    key.resize(120, 60);
    // In order: top and bottom of the face at rest, then top and bottom while held down; the fifth
    // is not sampled here.
    key.setColours({red, blue, green, black, white});
    // Both points lie three pixels inside the edges of a face 60 high. A gradient has already
    // moved a little there, about 13 of 255 if it is linear, which is why the checks allow 30.
    const QPoint top(60, 3), bottom(60, 56);
    QVERIFY(near(pixel(key, top), Qt::red, 30));
    QVERIFY(near(pixel(key, bottom), Qt::blue, 30));

    key.setDown(true);
    QVERIFY(near(pixel(key, top), Qt::green, 30));
    QVERIFY(near(pixel(key, bottom), Qt::black, 30));
    key.setDown(false);

    key.setEnabled(false);
    // Equal channels mean a grey, whatever its brightness. The face at rest was pure red at this
    // point, so it could not pass without being greyed.
    const QColor greyed = pixel(key, top);
    QCOMPARE(greyed.red(), greyed.green());
    QCOMPARE(greyed.green(), greyed.blue());
}

void TouchKitTest::tappingKeepsKeyboardFocusInTextBox()
{
    QWidget window;
    auto *barcode = new QLineEdit(&window);
    auto *key = new GradientButton(QStringLiteral("1"), &window);
    auto *total = new DisplayButton(QStringLiteral("0,00"), &window);
    auto *grid = new CartGrid(&window);
    auto *layout = new QVBoxLayout(&window);
    for (QWidget *child : {static_cast<QWidget *>(barcode), static_cast<QWidget *>(key),
                           static_cast<QWidget *>(total), static_cast<QWidget *>(grid)})
        layout->addWidget(child);
    prepareCart(*grid, 2);
    window.resize(500, 400);
    window.show();
    // A widget has keyboard focus only while its window is active, so the wait comes before
    // setFocus() and the final check.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    barcode->setFocus();

    QTest::mouseClick(key, Qt::LeftButton);
    QTest::mouseClick(total, Qt::LeftButton);
    // The view's viewport receives the mouse events, and visualRect() is given in its coordinates;
    // a click sent to the grid itself would miss the cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(cellAt(*grid, 1, 3)).center());
    QVERIFY(barcode->hasFocus());
}

void TouchKitTest::displayDrawsFigureAtSetSize()
{
    DisplayButton total(QStringLiteral("1234,50"));
    total.setColours({white, white, red, red, black});
    total.setFontSize(100);
    total.resize(700, 150);
    QCOMPARE(total.fontSize(), 100.0);

    const QImage image = total.grab().toImage();
    // The box starts inside out, so the first dark pixel sets all four sides. If nothing is drawn,
    // inkRight stays -1 and the right-edge check fails.
    int inkLeft = image.width(), inkRight = -1, inkTop = image.height(), inkBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // White and red both have 255 in the red channel, so only the black figure falls below
            // 100. Pale edge pixels from smoothing are left out, one reason for the three pixels
            // of slack below.
            if (image.pixelColor(x, y).red() < 100) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
                inkTop = qMin(inkTop, y);
                inkBottom = qMax(inkBottom, y);
            }
        }
    }
    QFont figureFont = total.font();
    figureFont.setBold(true);
    const QRect expected = QFontMetrics(figureFont).tightBoundingRect(total.text());
    // Whole, at the set size, right-aligned near the edge.
    QVERIFY(inkLeft > 0 && inkTop > 0 && inkBottom < image.height() - 1);
    QVERIFY(qAbs((inkRight - inkLeft + 1) - expected.width()) <= 3);
    QVERIFY(qAbs((inkBottom - inkTop + 1) - expected.height()) <= 3);
    QVERIFY(inkRight > image.width() - 25);

    total.setPressed(true);
    QVERIFY(near(pixel(total, QPoint(20, 20)), Qt::red, 30));
}

void TouchKitTest::panelKeepsTitleBarFree()
{
    TitledPanel panel(QStringLiteral("SATIS DUZENLE"));
    panel.setColours({white, white, black, red, blue, green});
    auto *content = new QWidget(&panel);
    (new QVBoxLayout(&panel))->addWidget(content);
    panel.resize(300, 200);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QVERIFY(panel.titleHeight() > 10);
    // The layout places the content inside the panel's contents margins, so this holds only if the
    // panel reserves the bar's height there. An empty caption must give that space back.
    QVERIFY(content->geometry().top() >= panel.titleHeight());
    QVERIFY(near(pixel(panel, QPoint(280, panel.titleHeight() / 2)), Qt::blue, 40));
    QVERIFY(near(pixel(panel, QPoint(150, 150)), Qt::white));

    panel.setCaption(QString());
    QCOMPARE(panel.titleHeight(), 0);
    QVERIFY(panel.contentsMargins().top() < 5);
}

void TouchKitTest::gridCells()
{
    CartGrid grid;
    QStandardItemModel *cart = prepareCart(grid, 1);
    QCOMPARE(text(grid, 1, 4), QString());
    QCOMPARE(text(grid, 7, 9), QString());
    cart->setData(cart->index(0, 4), QStringLiteral("EKMEK"));
    QCOMPARE(text(grid, 1, 4), QStringLiteral("EKMEK"));

    // The model has two rows, so inserting at 2 appends: four rows and the heading make five.
    cart->insertRows(2, 2);
    QCOMPARE(rows(grid), 5);
    QCOMPARE(text(grid, 1, 4), QStringLiteral("EKMEK"));

    // Nothing opens an editor: not a double tap, not a key.
    grid.show();
    const QPoint cell = grid.visualRect(cellAt(grid, 1, 4)).center();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell);
    QTest::keyClick(&grid, Qt::Key_F2);
    // The usual editor for text is a QLineEdit created below the view, and findChild searches all
    // levels, so finding none means no editor opened.
    QVERIFY(!grid.findChild<QLineEdit *>());
    QCOMPARE(text(grid, 1, 4), QStringLiteral("EKMEK"));

    cart->setData(cart->index(0, 4), QString());
    QCOMPARE(rows(grid), 5);
    QCOMPARE(text(grid, 1, 4), QString());
}

void TouchKitTest::removingRowMovesLinesUp()
{
    CartGrid grid;
    QStandardItemModel *cart = prepareCart(grid, 3);
    cart->removeRow(0);
    QCOMPARE(rows(grid), 4);
    QCOMPARE(text(grid, 0, 1), QStringLiteral("BARKOD"));
    QCOMPARE(text(grid, 1, 2), QStringLiteral("PRODUCT 2"));
    QCOMPARE(text(grid, 2, 2), QStringLiteral("PRODUCT 3"));
    QCOMPARE(text(grid, 3, 2), QString());
}

void TouchKitTest::tapReportsCellAndMakesItCurrent()
{
    CartGrid grid;
    prepareCart(grid, 3);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy tapped(&grid, &CartGrid::cellTapped);

    // The signal counts rows as the model does: the second line is row 1.
    const QRect quantityCell = grid.visualRect(cellAt(grid, 2, 3));
    QVERIFY(quantityCell.isValid());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, quantityCell.center());
    QCOMPARE(tapped.count(), 1);
    QCOMPARE(tapped.at(0), (QVariantList{2 - 1, 3}));
    QCOMPARE(currentRow(grid), 2);
    QCOMPARE(grid.currentIndex().column(), 3);

    // An empty cell of the entry row reports its place too.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(cellAt(grid, 4, 4)).center());
    QCOMPARE(tapped.last(), (QVariantList{4 - 1, 4}));
}

void TouchKitTest::headingRowCannotBeTappedOrSelected()
{
    CartGrid grid;
    QStandardItemModel *cart = prepareCart(grid, 30);  // more lines than fit: the heading must stay in view
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentCell(30 - 1, 3);
    grid.scrollToBottom();
    QSignalSpy tapped(&grid, &CartGrid::cellTapped);

    // The point is in the grid's coordinates, five pixels above the viewport and so on the
    // heading. childAt() then finds the widget that really lies there, and the click is mapped
    // into it.
    const QPoint heading(grid.columnLeft(3) + 5, grid.viewport()->geometry().top() - 5);
    QTest::mouseClick(grid.childAt(heading), Qt::LeftButton, {},
                      grid.childAt(heading)->mapFrom(&grid, heading));
    QCOMPARE(tapped.count(), 0);
    QCOMPARE(currentRow(grid), 30);
    QVERIFY(near(pixel(grid, heading), WinColor::toQColor(grid.colours().fixedBack)));
    // A tap on the heading selects no column either.
    QCOMPARE(grid.selectionModel()->selectedIndexes(), QModelIndexList{cellAt(grid, 30, 3)});

    // The heading is not a row: an empty cart still shows it, and nothing is selected.
    cart->removeRows(0, cart->rowCount());
    QCOMPARE(rows(grid), 1);
    QCOMPARE(text(grid, 0, 3), QStringLiteral("MIK."));
    QVERIFY(grid.selectionModel()->selectedIndexes().isEmpty());
}

void TouchKitTest::columnSharesFollowWidth()
{
    CartGrid grid;
    prepareCart(grid, 1);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    for (int width : {600, 1000}) {
        grid.resize(width, 300);
        const int inner = grid.viewport()->width();
        // With a viewport 600 wide, column 2 should take 282 pixels and column 5 should take 84;
        // at 1000 they take 470 and 140. The viewport is measured after each resize because it can
        // be narrower than the grid.
        QVERIFY(qAbs(grid.columnPixelWidth(2) - qRound(0.47 * inner)) <= 1);
        QVERIFY(qAbs(grid.columnPixelWidth(5) - qRound(0.14 * inner)) <= 1);
        QCOMPARE(grid.columnPixelWidth(0), 1);
        QCOMPARE(grid.columnPixelWidth(6), 0);
        QCOMPARE(grid.columnPixelWidth(7), 0);
        QVERIFY(grid.isColumnHidden(6));
        QCOMPARE(grid.columnLeft(1), grid.viewport()->geometry().left() + 1);
        for (int column = 1; column < 6; ++column)
            QCOMPARE(grid.columnLeft(column + 1),
                     grid.columnLeft(column) + grid.columnPixelWidth(column));
    }

    // Columns without a share divide the rest equally.
    CartGrid plain;
    QStandardItemModel fourColumns(0, 4);
    plain.setModel(&fourColumns);
    plain.setColumnShare(0, 0.4);
    plain.resize(400, 200);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Column 0 takes 0.4, leaving 0.6 for three columns: 240 pixels of 400, or 80 each. The slack
    // of three allows one pixel of rounding per column.
    QVERIFY(qAbs(plain.columnPixelWidth(1) * 3 - (plain.viewport()->width() * 6 / 10)) <= 3);
}

void TouchKitTest::gridColours()
{
    CartGrid grid;
    prepareCart(grid, 1);
    CartGrid::Colours colours;
    colours.cellBack = red;
    colours.cellText = white;
    colours.gridLines = green;
    colours.fixedBack = blue;
    colours.beyondCells = black;
    grid.setColours(colours);
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    const QRect cell = grid.visualRect(cellAt(grid, 1, 4));  // an empty price cell
    // visualRect() counts from the viewport's corner but the image covers the whole grid, heading
    // included, so this offset must be added to every cell position.
    const QPoint viewportOffset = grid.viewport()->geometry().topLeft();
    const QImage image = grid.grab().toImage();
    auto at = [&](QPoint inViewport) { return image.pixelColor(inViewport + viewportOffset); };
    QVERIFY(near(at(cell.center()), Qt::red));
    QVERIFY(near(at(QPoint(cell.right(), cell.center().y())), Qt::green));
    // Forty pixels below the first line must fall past the entry row as well, which holds only
    // while a row is less than 40 pixels high.
    QVERIFY(near(at(QPoint(cell.center().x(), cell.bottom() + 40)), Qt::black));
    QVERIFY(near(image.pixelColor(grid.columnLeft(4) + 3, viewportOffset.y() - 3), Qt::blue));
}

void TouchKitTest::nameFromASpreadsheetShowsOnOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("line break") << u"SÜT\nTAM YAĞLI"_s;
    QTest::newRow("tab") << u"SÜT\tTAM YAĞLI"_s;
    QTest::newRow("line separator") << u"SÜT\u2028TAM YAĞLI"_s;
}

// A name copied from a spreadsheet cell may hold a line break or a tab: the cart shows it whole
// on its one line, as if a blank stood there.
void TouchKitTest::nameFromASpreadsheetShowsOnOneLine()
{
    QFETCH(QString, name);
    CartGrid grid;
    QStandardItemModel *cart = prepareCart(grid, 2);
    cart->setData(cart->index(0, 2), name);
    cart->setData(cart->index(1, 2), u"SÜT TAM YAĞLI"_s);
    grid.resize(800, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    const QImage image = grid.grab().toImage();
    const QPoint viewportOffset = grid.viewport()->geometry().topLeft();
    auto cellImage = [&](int row) {
        return image.copy(grid.visualRect(cellAt(grid, row, 2)).translated(viewportOffset));
    };
    // The second line holds the same name with plain blanks and serves as the reference. The
    // images must match in size and in every pixel, so a taller row, a cut name or a drawn symbol
    // would fail.
    QCOMPARE(cellImage(1), cellImage(2));
}

void TouchKitTest::moneyPictures_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("coin");
    QTest::newRow("5") << 5.0 << "5 TL" << false;
    QTest::newRow("10") << 10.0 << "10 TL" << false;
    QTest::newRow("20") << 20.0 << "20 TL" << false;
    QTest::newRow("50") << 50.0 << "50 TL" << false;
    QTest::newRow("100") << 100.0 << "100 TL" << false;
    QTest::newRow("200") << 200.0 << "200 TL" << false;
    QTest::newRow("1") << 1.0 << "1 TL" << true;
    QTest::newRow("0.5") << 0.5 << QString::fromUtf8("50 KURUŞ") << true;
    QTest::newRow("0.25") << 0.25 << QString::fromUtf8("25 KURUŞ") << true;
}

void TouchKitTest::moneyPictures()
{
    QFETCH(double, value);
    QFETCH(QString, tooltip);
    QFETCH(bool, coin);
    MoneyPicture picture(value);
    QCOMPARE(picture.toolTip(), tooltip);
    QCOMPARE(picture.isCoin(), coin);
    QCOMPARE(picture.cursor().shape(), Qt::PointingHandCursor);
    picture.resize(picture.sizeHint());
    picture.show();
    QSignalSpy clicked(&picture, &MoneyPicture::clicked);

    QTest::mouseClick(&picture, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // A finger that slides off before lifting has not tapped.
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(5, 5));
    // The release lies 20 pixels left of the picture, so the count must stay at the one click made
    // before.
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(-20, 5));
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TouchKitTest)
#include "tst_touchkit.moc"
