/*
 * Drives the product search window as a cashier would, by taps, typed filters and double taps, and
 * checks what a pick hands to the sales screen. A test usually opens the finder through
 * openFromSalesScreen, narrows the grid, double-taps a row and then reads the boxes and the first
 * sale line on the sales screen. Sales happen a moment after the pick, so tests expecting none
 * wait afterTheDeferredAdd before they look. Each test starts from the six products stored by
 * init, and the expected barcode lists depend on their order.
 */
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "keyboardkeys.h"
#include "products/urunbul.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "widgets/gradientbutton.h"
#include "widgets/titledpanel.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Column indexes of the finder's grid, passed as plain ints to the grid and to the filter helpers,
// so the order must match the model's. No is a hidden column: it has no header on screen and no
// visible filter cell.
enum Column { No, Barkod, Urun, Satis };

// The sales screen's deferred add after a pick, with room to spare.
constexpr int afterTheDeferredAdd = 300;

}  // namespace

// Qt Test runs init and cleanup around each test slot, and again for each row of a slot that has a
// _data partner, so no state passes from one row to the next.
class ProductFinderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheCatalogueAsDesigned();
    void pickByNameSellsOnTheSalesScreenOnceTheFinderIsClosed();
    void filterCells_data();
    void filterCells();
    void filterRowIsTypedByTouch();
    void pickFromTheQuickButtonPanelFillsItAndSellsNothing();
    void nothingIsHandedOver_data();
    void nothingIsHandedOver();
    void becomingActiveRereadsKeepingTheFilterAndDroppingTheSort();

private:
    // The cashier's steps; each returns whether a finger could do it.
    [[nodiscard]] bool openFromSalesScreen();
    // shownRow counts the rows left by the filter, so 0 is the first match and not the first
    // stored product.
    [[nodiscard]] bool doubleTapRow(int shownRow);
    // Another window comes to the front and the finder again.
    [[nodiscard]] bool switchAwayAndBack();

    // Looked up at each call instead of being kept in a member, because tests close the finder and
    // open another one within the same run.
    urunbul *finder() const { return windows().existing<urunbul>(); }
    DataGrid *grid() const { return control<DataGrid>(finder(), QStringLiteral("TDBGrid1")); }
    // The barcodes of the shown rows, top to bottom.
    QStringList shownBarcodes() const;
    QString quickPanelName() const;

    // sales is built on *env, so env is declared first and created first, and cleanup releases
    // sales before it.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

// Stores the catalogue in the order the unsorted grid shows it. The values serve as decoys for
// each other: 1.25 occurs twice and is also contained in 11,25, KOLA occurs in two names, one
// barcode starts with zeros, and one price is large enough to be grouped.
void ProductFinderTest::init()
{
    env = std::make_unique<TestEnvironment>();
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->addProduct(u"8690000000011"_s, QStringLiteral("KOLA 1 LT"), 3.75));
    QVERIFY(sales->addProduct(u"0012345678905"_s, QStringLiteral("ILIK SÜT"), 1.25));
    QVERIFY(sales->addProduct(u"8690000000028"_s, QStringLiteral("İNCİ KÜPE"), 1234.5));
    QVERIFY(sales->addProduct(u"8690000000035"_s, QStringLiteral("ÇAY"), 11.25));
    QVERIFY(sales->addProduct(u"8690000000042"_s, QStringLiteral("GAZOZ"), 1.25));
    QVERIFY(sales->addProduct(u"8690000000059"_s, QStringLiteral("KOLA ZERO"), 4));
}

// The fixture goes first because it was built on the environment. endTest then returns a list of
// what was left over, and anything in that list fails the test that has just run.
void ProductFinderTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Returns false if the button cannot be tapped, if no finder is shown, or if the window does not
// become active in time. Callers wrap it in QVERIFY so that a failed opening stops the test there.
bool ProductFinderTest::openFromSalesScreen()
{
    if (!sales->tap(QStringLiteral("urunbulmak")) || !shown<urunbul>())
        return false;
    // The offscreen platform does not maximise.
    finder()->setWindowState(Qt::WindowNoState);
    // The fixed size leaves empty grid below the six rows, which the "below the last row" cases of
    // nothingIsHandedOver need.
    finder()->resize(1024, 768);
    return QTest::qWaitForWindowActive(finder());
}

// visualRect answers in viewport coordinates, so the tap goes to the viewport and not to the grid
// widget. The name column is used because No is hidden and offers no cell to hit.
bool ProductFinderTest::doubleTapRow(int shownRow)
{
    const QRect row = grid()->visualRect(grid()->model()->index(shownRow, Urun));
    return doubleTapAt(grid()->viewport(), row.center());
}

// The finder must really lose activation before it can gain it again, hence the wait on the sales
// screen in between. Without it the two requests could merge and no re-read would be triggered.
bool ProductFinderTest::switchAwayAndBack()
{
    QApplication::setActiveWindow(sales->screen);
    if (!QTest::qWaitForWindowActive(sales->screen))
        return false;
    QApplication::setActiveWindow(finder());
    return QTest::qWaitForWindowActive(finder());
}

// Reads the text as the grid displays it, so the result reflects filter and sort order together.
// An empty list means that no row is shown.
QStringList ProductFinderTest::shownBarcodes() const
{
    QStringList barcodes;
    for (int row = 0; row < grid()->shownRowCount(); ++row)
        barcodes << grid()->shownText(row, Barkod);
    return barcodes;
}

QString ProductFinderTest::quickPanelName() const
{
    return control<QTextEdit>(sales->screen, QStringLiteral("hizliurunadi"))->toPlainText();
}

void ProductFinderTest::showsTheCatalogueAsDesigned()
{
    QVERIFY(openFromSalesScreen());
    QCOMPARE(finder()->windowTitle(), QStringLiteral("Ürün bul"));
    QCOMPARE(control<TitledPanel>(finder(), QStringLiteral("vkFrame1"))->caption(),
             QStringLiteral("ÜRÜN ARA"));
    // The hint label is found by its text among all labels, and it must also be visible.
    const QList<QLabel *> labels = finder()->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->isVisible()
               && label->text() == QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ");
    }));
    QCOMPARE(grid()->toolTip(), QStringLiteral("Ürün seçmek için çift tıklayınız"));
    // The box nereye is never shown but tells where a pick goes: "1" when opened from the sales
    // screen, "2" when opened from the quick-button panel.
    QVERIFY(!control<QLineEdit>(finder(), QStringLiteral("nereye"))->isVisible());
    QCOMPARE(control<QLineEdit>(finder(), QStringLiteral("nereye"))->text(), QStringLiteral("1"));

    // Hidden columns are skipped, so the comparison also proves that No is not on screen.
    QStringList headers;
    for (int column = 0; column < grid()->model()->columnCount(); ++column)
        if (!grid()->isColumnHidden(column))
            headers << grid()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                                   QStringLiteral("FİYAT")}));
    // Every product in stored order; the price grouped, with its trailing blank.
    QCOMPARE(shownBarcodes(),
             (QStringList{u"8690000000011"_s, u"0012345678905"_s, u"8690000000028"_s, u"8690000000035"_s,
                          u"8690000000042"_s, u"8690000000059"_s}));
    // Row 2 is the third product stored by init, whose price 1234.5 must appear with a dot for
    // thousands and a comma for decimals.
    QCOMPARE(grid()->shownText(2, Urun), QStringLiteral("İNCİ KÜPE"));
    QCOMPARE(grid()->shownText(2, Satis), QStringLiteral("1.234,50 "));
    // Either outcome is accepted for the hidden column: no filter cell at all, or one that is not
    // visible.
    QVERIFY(!grid()->filterCell(No) || !grid()->filterCell(No)->isVisible());
}

// Follows a pick through both stages: the barcode is put into the box at once, and the sale line
// follows after a delay. The typed "zer" is lower case and matches KOLA ZERO alone.
void ProductFinderTest::pickByNameSellsOnTheSalesScreenOnceTheFinderIsClosed()
{
    QVERIFY(openFromSalesScreen());
    QVERIFY(typeFilter(grid(), Urun, QStringLiteral("zer")));
    QCOMPARE(shownBarcodes(), QStringList{u"8690000000059"_s});
    QVERIFY(doubleTapRow(0));

    QVERIFY(!shown<urunbul>());
    // The barcode waits in the barcode box; the line comes a moment later.
    QCOMPARE(sales->edit(QStringLiteral("barkod"))->text(), QStringLiteral("8690000000059"));
    // Compared without waiting, since the line must not be there yet. The next comparison polls
    // until it appears.
    QCOMPARE(sales->cell(1, 2), QString());
    QTRY_COMPARE(sales->cell(1, 2), QStringLiteral("KOLA ZERO"));
    QCOMPARE(sales->caption(QStringLiteral("toplam")), QStringLiteral("4,00"));
    QVERIFY(sales->barcodeHasFocus());
    // An emptied box with the focus back in it shows that the barcode was consumed and the next
    // scan can follow.
    QCOMPARE(sales->edit(QStringLiteral("barkod"))->text(), QString());
}

// Each row gives a column, the text typed into its filter cell and the barcodes that must remain,
// in stored order. The enum values are cast because the test column is declared as int.
void ProductFinderTest::filterCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("barcodes");

    // In Turkish the capital of dotless ı is I, so "ılık" must find ILIK SÜT.
    QTest::newRow("part of a name, Turkish lower case")
        << int(Urun) << QStringLiteral("ılık") << QStringList{u"0012345678905"_s};
    QTest::newRow("name part in any position")
        << int(Urun) << QStringLiteral("OLA") << QStringList{u"8690000000011"_s, u"8690000000059"_s};
    // The price 11,25 of ÇAY contains "1,25" as text, so a substring match would wrongly bring in
    // a third product.
    QTest::newRow("price equal, not contained")
        << int(Satis) << QStringLiteral("1,25") << QStringList{u"0012345678905"_s, u"8690000000042"_s};
    QTest::newRow("price as shown, grouped")
        << int(Satis) << QStringLiteral("1.234,50") << QStringList{u"8690000000028"_s};
    // Text that does not parse as a price must empty the list and not be treated as no filter.
    QTest::newRow("not a number finds nothing")
        << int(Satis) << QStringLiteral("1,2,5") << QStringList{};
    QTest::newRow("barcode part") << int(Barkod) << QStringLiteral("00123")
                                  << QStringList{u"0012345678905"_s};
}

void ProductFinderTest::filterCells()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, barcodes);
    QVERIFY(openFromSalesScreen());
    QVERIFY(typeFilter(grid(), column, typed));
    QCOMPARE(shownBarcodes(), barcodes);
}

// A till without a keyboard: the red cell touched, then the keyboard picture beside the red
// label; the keyboard fits the column and its ENTER types into that cell.
void ProductFinderTest::filterRowIsTypedByTouch()
{
    QVERIFY(openFromSalesScreen());
    QVERIFY(tap(grid()->filterCell(Urun)));
    QVERIFY(tap(control(finder(), u"filtreklavye"_s)));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->objectName(), u"klavyeyeni"_s);
    QVERIFY(tapKeys({u"K"_s, u"O"_s, u"L"_s, u"A"_s, u"ENTER"_s}));
    // ENTER both delivers the text to the filter cell and closes the keyboard.
    QVERIFY(!keyboardOnScreen());
    QCOMPARE(grid()->filterText(Urun), u"KOLA"_s);
    QCOMPARE(shownBarcodes(), (QStringList{u"8690000000011"_s, u"8690000000059"_s}));

    // A price: the numeric keyboard with its comma, into the price cell.
    QVERIFY(tap(grid()->filterCell(Satis)));
    QVERIFY(tap(control(finder(), u"filtreklavye"_s)));
    // The keyboard depends on the column of the touched cell: klavyeyeni came up for the name,
    // klavyesayi comes up for the price.
    QCOMPARE(keyboardOnScreen()->objectName(), u"klavyesayi"_s);
    QVERIFY(visibleKey(u","_s));
    QVERIFY(!visibleKey(u"00"_s));
    QVERIFY(tapKeys({u"3"_s, u","_s, u"7"_s, u"5"_s, u"ENTER"_s}));
    // The two filters apply together: KOLA leaves two products, and 3,75 then leaves only KOLA 1
    // LT.
    QCOMPARE(grid()->filterText(Satis), u"3,75"_s);
    QCOMPARE(grid()->filterText(Urun), u"KOLA"_s);
    QCOMPARE(shownBarcodes(), QStringList{u"8690000000011"_s});
    // Typing is all it did: nothing was sold, nothing was said, the finder stays.
    QTest::qWait(afterTheDeferredAdd);
    // With nothing sold the sales grid counts 2 rows, so an added line would show here.
    QCOMPARE(sales->rows(), 2);
    QVERIFY(env->platform.messages.isEmpty());
    QVERIFY(shown<urunbul>());
}

void ProductFinderTest::pickFromTheQuickButtonPanelFillsItAndSellsNothing()
{
    auto *button5 = control<GradientButton>(sales->screen, QStringLiteral("kisayol_5"));
    // The right click opens the setup of quick button 5, and the finder is then called from inside
    // it. openFromSalesScreen cannot be used because it goes through another button, so the
    // resizing is repeated here.
    QTest::mouseClick(button5, Qt::RightButton);
    QVERIFY(sales->tap(QStringLiteral("kisayolurunbul")));
    QVERIFY(shown<urunbul>());
    finder()->setWindowState(Qt::WindowNoState);
    finder()->resize(1024, 768);
    QVERIFY(QTest::qWaitForWindowActive(finder()));
    QCOMPARE(control<QLineEdit>(finder(), QStringLiteral("nereye"))->text(), QStringLiteral("2"));

    // Only ÇAY costs 11,25, so row 0 is known to be that product.
    QVERIFY(typeFilter(grid(), Satis, QStringLiteral("11,25")));
    QVERIFY(doubleTapRow(0));
    QVERIFY(!shown<urunbul>());
    QCOMPARE(sales->edit(QStringLiteral("kisayolbarkod"))->text(), QStringLiteral("8690000000035"));
    QCOMPARE(quickPanelName(), QStringLiteral("ÇAY"));
    // The wait outlasts the deferred add, so an empty first line means no sale is still on its
    // way.
    QTest::qWait(afterTheDeferredAdd);
    QCOMPARE(sales->cell(1, 2), QString());
    QCOMPARE(sales->edit(QStringLiteral("barkod"))->text(), QString());

    // The panel keeps the pick; a new name and Kaydet set the button up.
    auto *name = control<QTextEdit>(sales->screen, QStringLiteral("hizliurunadi"));
    name->setPlainText(QStringLiteral("EKMEK"));
    QVERIFY(sales->tap(QStringLiteral("kisayolkaydet")));
    // The 5 in the setting's name is that of the button kisayol_5 that was right-clicked.
    QCOMPARE(storedSetting(QStringLiteral("hizlibarkod5")), QStringLiteral("8690000000035"));
    QCOMPARE(button5->caption(), QStringLiteral("EKMEK"));
}

// The action text selects the branch in nothingIsHandedOver, and "no rows" is handled by its final
// else. Only KAPAT closes the finder; a double tap that hits no product must leave it open.
void ProductFinderTest::nothingIsHandedOver_data()
{
    QTest::addColumn<urunbul::Pick>("pick");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("finderStaysOpen");

    const auto sell = urunbul::Pick::SellOnSalesScreen;
    QTest::newRow("KAPAT") << sell << QStringLiteral("KAPAT") << false;
    QTest::newRow("below the last row") << sell << QStringLiteral("below") << true;
    QTest::newRow("below the last row, for the quick-button panel")
        << urunbul::Pick::FillQuickButton << QStringLiteral("below") << true;
    QTest::newRow("filter hides every row") << sell << QStringLiteral("no rows") << true;
}

void ProductFinderTest::nothingIsHandedOver()
{
    QFETCH(urunbul::Pick, pick);
    QFETCH(QString, action);
    QFETCH(bool, finderStaysOpen);
    QVERIFY(openFromSalesScreen());
    // Sets the pick's destination directly on the open finder, so the panel case needs no detour
    // through a quick button.
    finder()->openFor(pick);
    // The panel's name box is compared with what it held before, so its starting text need not be
    // empty.
    const QString panelNameBefore = quickPanelName();

    // The filter typed before closing gives the end of the test something to find missing when the
    // finder is opened again.
    if (action == QLatin1String("KAPAT")) {
        QVERIFY(typeFilter(grid(), Urun, QStringLiteral("KOLA")));
        QVERIFY(tap(control<GradientButton>(finder(), QStringLiteral("vkCommand4"))));
    } else if (action == QLatin1String("row")) {
        QVERIFY(doubleTapRow(0));
    } else if (action == QLatin1String("below")) {
        const QRect last = grid()->visualRect(grid()->model()->index(grid()->shownRowCount() - 1,
                                                                     Urun));
        // The tap lands 20 pixels below the last row. Asking for more than 30 free pixels first
        // makes sure that the point is empty grid inside the viewport.
        QVERIFY(last.bottom() + 30 < grid()->viewport()->height());
        QVERIFY(doubleTapAt(grid()->viewport(), QPoint(last.center().x(), last.bottom() + 20)));
    } else {
        QVERIFY(typeFilter(grid(), Urun, QStringLiteral("YOK BÖYLE")));
        QCOMPARE(grid()->shownRowCount(), 0);
        QVERIFY(doubleTapAt(grid()->viewport(), grid()->viewport()->rect().center()));
    }

    QCOMPARE(shown<urunbul>(), finderStaysOpen);
    QTest::qWait(afterTheDeferredAdd);
    QCOMPARE(sales->cell(1, 2), QString());
    QCOMPARE(sales->edit(QStringLiteral("barkod"))->text(), QString());
    QCOMPARE(sales->edit(QStringLiteral("kisayolbarkod"))->text(), QString());
    QCOMPARE(quickPanelName(), panelNameBefore);
    if (finderStaysOpen)
        return;
    QTRY_VERIFY(sales->barcodeHasFocus());
    // The next opening starts unfiltered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deletions that were still pending have just been carried out, so this opens a new finder
    // instead of finding the closed one.
    QVERIFY(openFromSalesScreen());
    QCOMPARE(grid()->filterText(Urun), QString());
    QCOMPARE(grid()->shownRowCount(), 6);
}

// On becoming active again the finder reads the products anew: the filter text stays, the sort
// goes, but the grid still remembers which direction the next header tap takes.
void ProductFinderTest::becomingActiveRereadsKeepingTheFilterAndDroppingTheSort()
{
    QVERIFY(openFromSalesScreen());
    QVERIFY(typeFilter(grid(), Urun, QStringLiteral("KOLA")));
    QVERIFY(tapHeader(grid(), Barkod));
    QVERIFY(tapHeader(grid(), Barkod));  // descending
    QCOMPARE(shownBarcodes(), (QStringList{u"8690000000059"_s, u"8690000000011"_s}));

    // Nothing changed: the list is as a re-read leaves it, in stored order.
    QVERIFY(switchAwayAndBack());
    QCOMPARE(grid()->filterText(Urun), QStringLiteral("KOLA"));
    QCOMPARE(shownBarcodes(), (QStringList{u"8690000000011"_s, u"8690000000059"_s}));

    // A product added through the sales screen's connection, a renamed one written by
    // another program.
    QVERIFY(sales->addProduct(u"8690000000066"_s, QStringLiteral("KOLA LİGHT"), 4.5));
    // Writes straight to the database without telling the finder, so the change can only appear
    // through the re-read.
    QSqlQuery otherProgram(sales->data.sql());
    QVERIFY(otherProgram.exec(QStringLiteral("UPDATE urunler SET urun = 'KOLA GAZOZ'"
                                             " WHERE barkod = '8690000000042'")));
    // The third tap sorts ascending, and the switch then drops that sort. GAZOZ, renamed to KOLA
    // GAZOZ, now passes the KOLA filter, as does the new KOLA LİGHT, which makes four rows.
    QVERIFY(tapHeader(grid(), Barkod));
    QVERIFY(switchAwayAndBack());
    QCOMPARE(grid()->filterText(Urun), QStringLiteral("KOLA"));
    QCOMPARE(shownBarcodes(), (QStringList{u"8690000000011"_s, u"8690000000042"_s, u"8690000000059"_s,
                                           u"8690000000066"_s}));
    // The direction alternation goes on from where it was: the fourth tap sorts descending.
    QVERIFY(tapHeader(grid(), Barkod));
    QCOMPARE(shownBarcodes(), (QStringList{u"8690000000066"_s, u"8690000000059"_s, u"8690000000042"_s,
                                           u"8690000000011"_s}));
}

QTEST_MAIN(ProductFinderTest)
#include "tst_productfinder.moc"
