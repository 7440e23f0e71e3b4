// Tender and change, line editing and the quick add of unknown products.
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "datarows.h"
#include "finger.h"
#include "grids/cartgrid.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "testenvironment.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test, with a new environment and fixture for each function
// and each data row, so no cart, setting or message carries over. The tests tap the real sales
// screen and read back its captions, cells and boxes. Amounts are compared as shown text, with a
// decimal comma, so a change of format fails here as well as a change of value.
class TenderAndEditingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds init and cleanup by name and calls them around every test function and every
    // data row. Renamed, init would run as an ordinary test and leave the other tests with null
    // pointers.
    void init();
    void cleanup();

    // A slot named like a test plus _data fills that test's table. The two names have to match, or
    // the test runs without rows and its QFETCH fails.
    void moneyTaps_data();
    void moneyTaps();
    void subtractModeShowsFrameAndEndsAfterOneTap();
    void quantityTakenAsGivenAmount();
    void quantityTakenAsGivenAmountEndsSubtractMode();
    void typingGivenAmount();
    void clearGivenAmount();
    void changeFollowsGivenAmountAsShown();
    void subtractButtonCarriesThemeColours_data();
    void subtractButtonCarriesThemeColours();
    void tapOnGivenDisplayCopiesItToBox_data();
    void tapOnGivenDisplayCopiesItToBox();

    void tapOnQuantityCellOpensEditor();
    void editorChangesQuantityAndPrice();
    void editorCancelLeavesLine();
    void removingOnlyLineEmptiesCart();
    void shieldsKeepOtherColumnsFromEditor_data();
    void shieldsKeepOtherColumnsFromEditor();
    void cashierCannotChangePrice();
    void emptiedQuantityBoxKeepsQuantity();
    void zeroQuantityIsKept();
    void removingMiddleLineMovesOthersUp();
    void keypadsTypeIntoTheirBox_data();
    void keypadsTypeIntoTheirBox();
    void clearedSaleClosesEditor_data();
    void clearedSaleClosesEditor();
    void shieldsStayOffQuantityPriceAndScrollBar_data();
    void shieldsStayOffQuantityPriceAndScrollBar();
    void editedTotalTooLongDiscardsSale();

    void unknownProductIsStoredAndSold();
    void unknownProductStoredMeanwhileIsNotAddedTwice();
    void unknownProductNeedsPrice();
    void unknownProductStoredWithTheChosenRate_data();
    void unknownProductStoredWithTheChosenRate();
    void unknownProductTotalTooLongDiscardsSale();
    void unknownProductPriceBoxHoldsOnlyNumbers();
    void unknownPanelKeepsTextAfterClose();
    void scannerEnterOnPanelTitleShowsNotice();
    void unknownProductNotStoredWhenDatabaseIsGone();
    void openPanelKeepsFocusAfterMessage();
    void quickAddSellsScannedQuantity_data();
    void quickAddSellsScannedQuantity();

private:
    // The helpers stay outside the slots section, since Qt Test would run an argumentless slot as
    // a test. They return bool because a QVERIFY inside them could not end the calling test; the
    // caller wraps the result in its own QVERIFY.
    [[nodiscard]] bool buyTotal3750();
    // Taps the keys of a keypad (buttons named `keypad`_index) by their captions.
    [[nodiscard]] bool tapKeys(const QString &keypad, const QStringList &captions);
    // Declared before sales, because the fixture is built on *env. Members are destroyed in
    // reverse order, so the fixture goes first here too, as it does in cleanup.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

// Stocks the catalogue that the tests count on: 37,50 for SUT, 12,30 for YOGURT and 10,00 for
// PEYNIR. Many expected totals are sums of these, such as 22,30 for barcodes 2 and 3, so a changed
// price breaks tests far from here.
void TenderAndEditingTest::init()
{
    env = std::make_unique<TestEnvironment>();
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->addProduct("1", "SUT", 37.5, 30, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 10));
    QVERIFY(sales->addProduct("3", "PEYNIR", 10, 6, 10));
}

void TenderAndEditingTest::cleanup()
{
    // The fixture refers to the environment, so it has to be gone before endTest winds the
    // environment up.
    sales.reset();
    // Whatever endTest reports as left over fails the test that caused it, with one entry to a
    // line in the failure text.
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// One line of 37,50 in the cart.
bool TenderAndEditingTest::buyTotal3750()
{
    return sales->scan("1") && sales->caption("toplam") == QStringLiteral("37,50");
}

// Looks a key up by its caption, so a test can say "2" without knowing the index. A caption that
// is not found is logged with the name of its keypad and ends the run of taps with false; the keys
// before it have already been tapped by then.
bool TenderAndEditingTest::tapKeys(const QString &keypad, const QStringList &captions)
{
    for (const QString &caption : captions) {
        GradientButton *key = nullptr;
        // Indexes run from 0 to 23, and numbers without a button are skipped. The search stops at
        // the first button whose caption matches exactly.
        for (int index = 0; index <= 23 && !key; ++index) {
            auto *candidate = sales->screen->findChild<GradientButton *>(
                QStringLiteral("%1_%2").arg(keypad).arg(index));
            if (candidate && candidate->caption() == caption)
                key = candidate;
        }
        if (!key) {
            qWarning().noquote() << keypad << "has no key" << caption;
            return false;
        }
        if (!sales->tap(key))
            return false;
    }
    return true;
}

void TenderAndEditingTest::moneyTaps_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("change");
    // The six taps add up to exactly 37,50, the total of the sale, so the change comes to 0,00.
    QTest::newRow("exact money") << QStringList{u"Resim1"_s, u"Resim5"_s, u"Resim6"_s, u"Image1"_s, u"Image1"_s, u"Image2"_s}
                                 << "37,50" << "0,00";
    QTest::newRow("fifty and ten") << QStringList{u"Resim4"_s, u"Resim5"_s} << u"60,00"_s << u"22,50"_s;
    // 50 and 10 make 60, then vkCommand5 turns the next tap of 10 into a subtraction: 50,00 given
    // and 12,50 change.
    QTest::newRow("subtract ten") << QStringList{u"Resim4"_s, u"Resim5"_s, u"vkCommand5"_s, u"Resim5"_s}
                                  << "50,00" << "12,50";
    // Taking 50 from nothing stops at 0,00 instead of going negative. The change is then the whole
    // total still owed, -37,50.
    QTest::newRow("subtract below zero") << QStringList{u"vkCommand5"_s, u"Resim4"_s} << u"0,00"_s << u"-37,50"_s;
    QTest::newRow("big notes and coins") << QStringList{u"Resim2"_s, u"Resim3"_s, u"Image3"_s} << u"300,25"_s
                                         << "262,75";
}

// The sale is always 37,50, so the expected change in each row is the given amount less 37,50.
void TenderAndEditingTest::moneyTaps()
{
    QFETCH(QStringList, taps);
    QVERIFY(buyTotal3750());
    for (const QString &name : taps)
        QVERIFY(sales->tap(name));
    QTEST(sales->caption("verilen"), "given");
    QTEST(sales->caption("kalan"), "change");
    // The box ver2 and the display show the same given amount after money taps, so typing can go
    // on from what was tapped.
    QCOMPARE(sales->edit("ver2")->text(), sales->caption("verilen"));
    // The frame is hidden at the end of each row: either subtract mode was never on, or the one
    // money tap after vkCommand5 ended it.
    QVERIFY(!sales->widget("Shape1")->isVisible());
    // The focus has to be back in the barcode box after a tap, because a scanner types into
    // whatever has the focus.
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::subtractModeShowsFrameAndEndsAfterOneTap()
{
    // backcolor1, backcolor2, backcolorpushed1, backcolorpushed2 of "Para eksilt" at rest.
    const QList<qint64> rest{15790320, 16776960, 15790320, 12632064};
    const QList<qint64> teal{12632064, 12632064, 12632064, 12632064};
    auto *subtract = control<GradientButton>(sales->screen, "vkCommand5");
    // Reads the four colours in the same order as the two lists, so a single comparison covers the
    // button at rest and pressed.
    const auto backgrounds = [subtract] {
        return QList<qint64>{subtract->backcolor1(), subtract->backcolor2(),
                             subtract->backcolorpushed1(), subtract->backcolorpushed2()};
    };
    QVERIFY(buyTotal3750());
    QCOMPARE(backgrounds(), rest);
    QVERIFY(sales->tap("vkCommand5"));
    QVERIFY(sales->widget("Shape1")->isVisible());
    QCOMPARE(backgrounds(), teal);
    // Any bottom-row command ends the mode, restoring the rest colours.
    QVERIFY(sales->tap("kaydet"));
    QVERIFY(!sales->widget("Shape1")->isVisible());
    QCOMPARE(backgrounds(), rest);
}

void TenderAndEditingTest::quantityTakenAsGivenAmount()
{
    QVERIFY(buyTotal3750());
    // The quantity box normally sets how many units the next scan sells; ver3 takes its number as
    // the money given instead.
    sales->edit(u"adet"_s)->setText(u"100"_s);
    QVERIFY(sales->tap("ver3"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("100,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("62,50"));
    // The box is emptied once its number is used. Left in place, the 100 would become the quantity
    // of the next scan.
    QCOMPARE(sales->edit("adet")->text(), QString());
    // Without a number in the quantity box nothing changes.
    QVERIFY(sales->tap("ver3"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("100,00"));
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::quantityTakenAsGivenAmountEndsSubtractMode()
{
    QVERIFY(buyTotal3750());
    QVERIFY(sales->tap("Resim4"));
    sales->edit(u"adet"_s)->setText(u"100"_s);
    // Subtract mode goes on while 50,00 is given and 100 waits in the quantity box, so ver3 has to
    // choose between replacing and subtracting.
    QVERIFY(sales->tap("vkCommand5"));
    QVERIFY(sales->tap("ver3"));
    // The amount is replaced, nothing is subtracted, and the mode is over.
    QCOMPARE(sales->caption("verilen"), QStringLiteral("100,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("62,50"));
    QCOMPARE(sales->edit("ver2")->text(), QStringLiteral("100,00"));
    QVERIFY(!sales->widget("Shape1")->isVisible());
    // A further 10 shows that the mode is really off and not just its frame: 100 + 10 gives
    // 110,00, where a subtraction would give 90,00.
    QVERIFY(sales->tap("Resim5"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("110,00"));
}

// Follows the given amount while it is typed, when the figures appear without padding, and after a
// scan, when they get two decimals. The total is 12,30 at first and 22,30 once PEYNIR is added.
void TenderAndEditingTest::typingGivenAmount()
{
    QVERIFY(sales->scan("2"));
    QLineEdit *ver2 = sales->edit("ver2");
    QVERIFY(sales->tap(ver2));
    ver2->selectAll();
    QTest::keyClicks(ver2, u"50"_s);
    // 50 - 12,30 is shown as 37,7 with no trailing zero, because the figures are still being
    // typed.
    QCOMPARE(sales->caption("kalan"), QStringLiteral("37,7"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("50"));
    QTest::keyClick(ver2, Qt::Key_Return);
    QVERIFY(sales->barcodeHasFocus());
    QVERIFY(sales->scan("3"));
    // The scan recalculates the sale and writes both figures with two decimals: 50,00 given, and
    // 50 - 22,30 = 27,70 change.
    QCOMPARE(sales->caption("verilen"), QStringLiteral("50,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("27,70"));
    // Erasing the box brings 0,00 back, and the next digit typed replaces it.
    QVERIFY(sales->tap(ver2));
    ver2->selectAll();
    QTest::keyClick(ver2, Qt::Key_Backspace);
    QCOMPARE(ver2->text(), QStringLiteral("0,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("-22,3"));
    // The digits take the place of the 0,00 that came back; appended to it they would read 0,0030.
    // 30 - 22,30 leaves 7,7.
    QTest::keyClicks(ver2, u"30"_s);
    QCOMPARE(ver2->text(), QStringLiteral("30"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("7,7"));
    // A lone comma does not parse: the figures stay.
    ver2->selectAll();
    QTest::keyClicks(ver2, u","_s);
    QCOMPARE(sales->caption("kalan"), QStringLiteral("7,7"));
}

void TenderAndEditingTest::clearGivenAmount()
{
    QVERIFY(buyTotal3750());
    QVERIFY(sales->tap("Resim3"));
    QVERIFY(sales->tap("vsil"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("0,00"));
    QCOMPARE(sales->edit("ver2")->text(), QStringLiteral("0,00"));
    // With nothing given, the change falls back to the full total as a debt, -37,50.
    QCOMPARE(sales->caption("kalan"), QStringLiteral("-37,50"));
}

// The change is worked out from the rounded amount on the display, so the two figures agree to the
// last digit for the customer. 0,125 typed plus 1 tapped is 1,125, shown as 1,13, and 1,13 - 3 is
// -1,87; the unrounded sum would give -1,875.
void TenderAndEditingTest::changeFollowsGivenAmountAsShown()
{
    QVERIFY(sales->addProduct("9", "SAKIZ", 3));
    QVERIFY(sales->scan("9"));
    QLineEdit *ver2 = sales->edit("ver2");
    QVERIFY(sales->tap(ver2));
    ver2->selectAll();
    QTest::keyClicks(ver2, u"0,125"_s);
    QVERIFY(sales->tap("Image1"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("1,13"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("-1,87"));
}

// The setting tema decides which colours the button takes once a subtraction is over. For "1", "2"
// and "4" backcolor2 equals the rest colour, so pushed2 is what tells these rows apart from an
// unknown theme.
void TenderAndEditingTest::subtractButtonCarriesThemeColours_data()
{
    QTest::addColumn<QString>("tema");
    QTest::addColumn<qint64>("backcolor2");
    QTest::addColumn<qint64>("pushed2");
    QTest::newRow("1") << "1" << qint64(16776960) << qint64(8421376);
    QTest::newRow("2") << "2" << qint64(16776960) << qint64(8421376);
    QTest::newRow("3") << "3" << qint64(4210688) << qint64(4210688);
    QTest::newRow("4") << "4" << qint64(16776960) << qint64(16776960);
    QTest::newRow("unknown keeps rest colours") << "5" << qint64(16776960) << qint64(12632064);
}

void TenderAndEditingTest::subtractButtonCarriesThemeColours()
{
    QFETCH(QString, tema);
    // Stored after the screen has been built and before the button is tapped, so the theme has to
    // be read when the colours are put back.
    storeSetting(QStringLiteral("tema"), tema);
    QVERIFY(buyTotal3750());
    QVERIFY(sales->tap("vkCommand5"));
    QVERIFY(sales->tap("Resim5"));
    auto *subtract = control<GradientButton>(sales->screen, "vkCommand5");
    QTEST(subtract->backcolor2(), "backcolor2");
    QTEST(subtract->backcolorpushed2(), "pushed2");
    // The 10 was tapped in subtract mode with nothing given, so the amount stays at 0,00.
    QCOMPARE(sales->caption("verilen"), QStringLiteral("0,00"));
}

void TenderAndEditingTest::tapOnGivenDisplayCopiesItToBox_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("VERİLEN") << "verilen";
    // Tapping the change display also copies the given amount: the box gets 50,00 and not the
    // change of 12,50.
    QTest::newRow("PARA ÜSTÜ") << "kalan";
}

void TenderAndEditingTest::tapOnGivenDisplayCopiesItToBox()
{
    QFETCH(QString, display);
    QVERIFY(buyTotal3750());
    QVERIFY(sales->tap("Resim4"));
    // Setting the text from code puts the box out of step with the display, which still holds
    // 50,00, so the copy made by the tap can be seen.
    sales->edit(u"ver2"_s)->setText(u"7"_s);
    QVERIFY(sales->tap(display));
    QCOMPARE(sales->edit("ver2")->text(), QStringLiteral("50,00"));
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::tapOnQuantityCellOpensEditor()
{
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tapCell(2, 3));
    QWidget *panel = sales->widget("urunislemleri");
    QVERIFY(panel->isVisible());
    QCOMPARE(control<QLabel>(sales->screen, "urununadi")->text(), QStringLiteral("PEYNIR"));
    QCOMPARE(sales->edit("adetdegis")->text(), QStringLiteral("1"));
    QCOMPARE(sales->edit("fiyatdegis")->text(), QStringLiteral("10,00"));
    // The quantity box has the focus when the editor opens from the quantity cell, ready for the
    // keypad or a keyboard.
    QCOMPARE(QApplication::focusWidget(), sales->edit("adetdegis"));
}

// Edits two lines in one sale, first a quantity by keypad and then a price by keyboard. Each
// confirmed edit has to reach the line total, the sale total and the change, so 100 is given
// before the first edit.
void TenderAndEditingTest::editorChangesQuantityAndPrice()
{
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tap("Resim3"));
    QVERIFY(sales->tapCell(2, 3));
    // A tap on the quantity box empties it, so the keys that follow write 2,5 and not 12,5.
    QVERIFY(sales->tap("adetdegis"));
    for (const char *key : {"duzenlemetusu_16", "duzenlemetusu_15", "duzenlemetusu_18"})  // 2 , 5
        QVERIFY(sales->tap(key));
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(sales->cell(2, 3), QStringLiteral("2,5"));
    QCOMPARE(sales->cell(2, 5), QStringLiteral("25,00"));
    // 12,30 for YOGURT plus 2,5 x 10,00 makes 37,30, and the 100 already given leaves 62,70.
    QCOMPARE(sales->caption("toplam"), QStringLiteral("37,30"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("62,70"));
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
    QVERIFY(sales->barcodeHasFocus());

    QVERIFY(sales->tapCell(1, 4));
    QVERIFY(sales->tap("fiyatdegis"));
    QLineEdit *price = sales->edit("fiyatdegis");
    // Unlike the quantity box, the price box keeps its text when tapped, so the old price has to
    // be selected for the 3 to replace it.
    price->selectAll();
    QTest::keyClicks(price, u"3"_s);
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("3,00"));
    QCOMPARE(sales->cell(1, 5), QStringLiteral("3,00"));
    // The profit stays at 12,30 - 10 = 2,30 although the line now sells at 3,00.
    QCOMPARE(sales->cell(1, 7), QStringLiteral("2,30"));  // the profit of when the line was made
    // 1 x 3,00 plus the 25,00 of the line edited before.
    QCOMPARE(sales->caption("toplam"), QStringLiteral("28,00"));
}

void TenderAndEditingTest::editorCancelLeavesLine()
{
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tapCell(1, 3));
    QVERIFY(sales->tap("adetdegis"));
    QVERIFY(sales->tap("duzenlemetusu_13"));
    // By now the tap has emptied the box and a key has been pressed, yet vazgecc drops the edit
    // and the line keeps its quantity of 1.
    QVERIFY(sales->tap("vazgecc"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("1"));
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::removingOnlyLineEmptiesCart()
{
    QVERIFY(buyTotal3750());
    QVERIFY(sales->tap("Resim4"));
    QVERIFY(sales->tapCell(1, 4));
    QVERIFY(sales->tap("urunsil"));
    // An empty cart counts 2 rows and each line adds one, so 3 means a single line and 2 means
    // none.
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    // Removing the line does not touch the money given: 50,00 against a total of 0,00 leaves all
    // of it as change.
    QCOMPARE(sales->caption("kalan"), QStringLiteral("50,00"));
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
}

// The columns whose cells must not open the line editor when tapped.
void TenderAndEditingTest::shieldsKeepOtherColumnsFromEditor_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("barcode") << 1;
    QTest::newRow("name") << 2;
    QTest::newRow("line total") << 5;
}

void TenderAndEditingTest::shieldsKeepOtherColumnsFromEditor()
{
    QFETCH(int, column);
    QVERIFY(sales->scan("3"));
    // The focus is moved away first, so finding it in the barcode box afterwards shows that the
    // tap on the cell brought it back.
    sales->edit("ver2")->setFocus();
    QVERIFY(sales->tapCell(1, column));
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::cashierCannotChangePrice()
{
    QVERIFY(sales->scan("3"));
    sales->edit("fiyatdegis")->setEnabled(false);  // as a cashier's login leaves it
    QVERIFY(sales->tapCell(1, 4));
    // With the price box disabled, the keys go to the quantity box even though the price cell was
    // tapped. That box was not tapped and so not emptied: 2 and 0 are added after its 1, which
    // gives 120.
    for (const char *key : {"duzenlemetusu_16", "duzenlemetusu_22"})
        QVERIFY(sales->tap(key));
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("10,00"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("120"));
}

// Confirming an empty quantity box counts as no change. The line starts with 3 units, not the
// usual 1, so a fall back to 1 would show up here.
void TenderAndEditingTest::emptiedQuantityBoxKeepsQuantity()
{
    sales->edit(u"adet"_s)->setText(u"3"_s);
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tapCell(1, 3));
    QVERIFY(sales->tap("adetdegis"));
    QCOMPARE(sales->edit("adetdegis")->text(), QString());
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("3"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("30,00"));
}

// A typed 0 is a quantity, unlike an empty box: the line stays in the cart with a total of 0,00.
void TenderAndEditingTest::zeroQuantityIsKept()
{
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tapCell(1, 3));
    QVERIFY(sales->tap("adetdegis"));
    QVERIFY(sales->tap("duzenlemetusu_22"));  // "0"
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->cell(1, 5), QStringLiteral("0,00"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    QVERIFY(sales->tap("kaydet"));
    // The sale is stored with its line although it comes to nothing.
    QCOMPARE(sales->saleRowCount(), 1);
}

void TenderAndEditingTest::removingMiddleLineMovesOthersUp()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("3"));
    QVERIFY(sales->tapCell(2, 3));
    QVERIFY(sales->tap("urunsil"));
    QCOMPARE(sales->rows(), 4);
    QCOMPARE(sales->cell(1, 2), QStringLiteral("SUT"));
    QCOMPARE(sales->cell(2, 2), QStringLiteral("PEYNIR"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("47,50"));
}

void TenderAndEditingTest::keypadsTypeIntoTheirBox_data()
{
    // The box a keypad types into, what it shows after the taps and how the confirmed line
    // reads: the editor's boxes confirmed with TAMAM on the line of PEYNIR (1 x 10,00), the
    // unknown product's price with KAYDET.
    QTest::addColumn<QString>("keypad");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cell");
    const QString erase = QStringLiteral("SİL");
    const QString editor = QStringLiteral("duzenlemetusu");
    const QString unknown = QStringLiteral("bununamayanurunfiyat");
    QTest::newRow("quantity") << editor << u"adetdegis"_s << QStringList{u"2"_s, u","_s, u"5"_s} << u"2,5"_s << 3 << u"2,5"_s;
    // SİL clears the whole box and not just the last digit: 1, 2, SİL, 3 leaves 3, where a
    // backspace would leave 13.
    QTest::newRow("quantity erased") << editor << u"adetdegis"_s << QStringList{u"1"_s, u"2"_s, erase, u"3"_s}
                                     << "3" << 3 << "3";
    // The box is left empty, which keeps the quantity the line had, 1.
    QTest::newRow("quantity erased only") << editor << u"adetdegis"_s << QStringList{u"4"_s, erase}
                                          << "" << 3 << "1";
    // The price box is not emptied by the tap, so the keys add to the 10,00 in it. The resulting
    // 10,007,5 is not a number, and the line keeps its price.
    QTest::newRow("price") << editor << u"fiyatdegis"_s << QStringList{u"7"_s, u","_s, u"5"_s} << u"10,007,5"_s
                           << 4 << "10,00";
    QTest::newRow("price erased") << editor << u"fiyatdegis"_s << QStringList{u"1"_s, u"2"_s, erase, u"3"_s}
                                  << "3" << 4 << "3,00";
    QTest::newRow("unknown product's price erased")
        << unknown << u"urunsatisi"_s << QStringList{u"1"_s, u"2"_s, erase, u"3"_s} << u"3"_s << 4 << u"3,00"_s;
    QTest::newRow("unknown product's price") << unknown << "urunsatisi"
                                             << QStringList{u"1"_s, u"2"_s, u","_s, u"5"_s} << u"12,5"_s << 4 << u"12,50"_s;
}

void TenderAndEditingTest::keypadsTypeIntoTheirBox()
{
    QFETCH(QString, keypad);
    QFETCH(QString, box);
    QFETCH(QStringList, keys);
    // The box decides the route: the editor needs a line in the cart to open on, while the price
    // box of the unknown product appears on scanning a barcode that is not stored.
    const bool editor = box != QStringLiteral("urunsatisi");
    if (editor) {
        QVERIFY(sales->scan("3"));
        QVERIFY(sales->tapCell(1, 3));
        // Both editor boxes share one keypad, so the tap on a box chooses where its keys type.
        QVERIFY(sales->tap(box));
    } else {
        QVERIFY(sales->scan("4444"));
    }
    QVERIFY(tapKeys(keypad, keys));
    QTEST(sales->edit(box)->text(), "shown");
    QVERIFY(sales->tap(editor ? "urunislemlerikapat" : "urunbuunamadikaydet"));
    // One line on either route: the edited PEYNIR, or the product just added.
    QCOMPARE(sales->rows(), 3);
    QFETCH(int, column);
    QTEST(sales->cell(1, column), "cell");
    QVERIFY(sales->barcodeHasFocus());
}

// The three buttons that empty the cart: two finish the sale and the third cancels it.
void TenderAndEditingTest::clearedSaleClosesEditor_data()
{
    QTest::addColumn<QString>("clearing");
    QTest::newRow("KAYDET") << "kaydet";
    QTest::newRow("KAYDET VE YAZDIR") << "nakit";
    QTest::newRow("SATIŞ İPTAL") << "satisiptal";
}

void TenderAndEditingTest::clearedSaleClosesEditor()
{
    QFETCH(QString, clearing);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tapCell(1, 3));
    QVERIFY(sales->widget("urunislemleri")->isVisible());
    // Cancelling asks for confirmation, so the answer has to be queued before the tap that raises
    // the question.
    if (clearing == QStringLiteral("satisiptal"))
        env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(sales->tap(clearing));
    QCOMPARE(sales->rows(), 2);
    // The editor went with the sale: the next customer's line is not rewritten through it.
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
    // Hiding the panel is not enough: satir must be empty as well, so that no reference to a line
    // of the old sale is left.
    QCOMPARE(sales->edit("satir")->text(), QString());
    QVERIFY(sales->scan("3"));
    QCOMPARE(sales->cell(1, 2), QStringLiteral("PEYNIR"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("10,00"));
    // Opened on the new line, it shows and changes that line.
    QVERIFY(sales->tapCell(1, 3));
    QCOMPARE(control<QLabel>(sales->screen, "urununadi")->text(), QStringLiteral("PEYNIR"));
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(sales->cell(1, 2), QStringLiteral("PEYNIR"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("10,00"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("10,00"));
}

void TenderAndEditingTest::shieldsStayOffQuantityPriceAndScrollBar_data()
{
    // Where a finger lands on the cart once it scrolls, and whether the line editor opens.
    QTest::addColumn<int>("column");
    // Fractions close to 0 and 1 catch a shield that reaches a few pixels into the neighbouring
    // cell, which a tap in the middle would miss.
    QTest::addColumn<double>("across");  // 0 left edge of the cell, 1 right edge
    QTest::addColumn<bool>("opens");
    QTest::newRow("quantity, left edge") << 3 << 0.05 << true;
    QTest::newRow("quantity, middle") << 3 << 0.5 << true;
    QTest::newRow("quantity, right edge") << 3 << 0.95 << true;
    QTest::newRow("price, left edge") << 4 << 0.05 << true;
    QTest::newRow("price, right edge") << 4 << 0.95 << true;
    QTest::newRow("name") << 2 << 0.5 << false;
    QTest::newRow("line total") << 5 << 0.5 << false;
}

// Checks by geometry that the widgets shielding the other columns leave the scroll bar and the two
// editable columns free. Each point is looked up from the window downwards, so a widget lying on
// top is found as a finger would find it.
void TenderAndEditingTest::shieldsStayOffQuantityPriceAndScrollBar()
{
    QFETCH(int, column);
    QFETCH(double, across);
    // Thirty different products make thirty lines, more than the view holds, so that the scroll
    // bar appears.
    for (int i = 0; i < 30; ++i) {
        QVERIFY(sales->addProduct(QStringLiteral("5%1").arg(i), QStringLiteral("URUN %1").arg(i), 2));
        QVERIFY(sales->scan(QStringLiteral("5%1").arg(i)));
    }
    CartGrid *grid = sales->grid();
    QScrollBar *scrollBar = grid->verticalScrollBar();
    QVERIFY(scrollBar->isVisible());
    QWidget *window = sales->screen;
    // The scroll bar takes a finger from top to bottom.
    for (int x : {1, scrollBar->width() / 2, scrollBar->width() - 2}) {
        for (double along : {0.05, 0.5, 0.95}) {
            const QPoint onBar(x, int(scrollBar->height() * along));
            // childAt returns the topmost visible child at the point. A shield lying over the bar
            // would come back in its place, and the failure text names it.
            QWidget *hit = window->childAt(scrollBar->mapTo(window, onBar));
            QVERIFY2(hit == scrollBar || scrollBar->isAncestorOf(hit),
                     qPrintable(QStringLiteral("scroll bar covered by ")
                                + (hit ? hit->objectName() : QStringLiteral("nothing"))));
        }
    }
    // A visible line near the bottom of the view (rows as the cart model counts them).
    const int row = grid->rowAt(grid->viewport()->height() - grid->rowHeight(1) * 5 / 2);
    // rowAt gives -1 where there is no row. With 30 lines rows() is 32, so model rows 0 to 29 are
    // products and anything from 30 on is refused.
    QVERIFY(row >= 0 && row < sales->rows() - 2);
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QPoint inViewport(cell.left() + int(cell.width() * across), cell.center().y());
    // visualRect works in viewport coordinates while childAt needs those of the window, so the
    // point is mapped across.
    const QPoint inWindow = grid->viewport()->mapTo(window, inViewport);
    QWidget *hit = window->childAt(inWindow);
    QVERIFY(hit);
    // The click goes to the widget found on top. QTest delivers a click straight to the widget it
    // is given, so clicking the viewport itself would pass under any shield.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, inWindow));
    QFETCH(bool, opens);
    QCOMPARE(sales->widget("urunislemleri")->isVisible(), opens);
    // The model counts rows from 0 and cell() from 1, hence row + 1 for the same line.
    if (opens)
        QCOMPARE(control<QLabel>(sales->screen, "urununadi")->text(), sales->cell(row + 1, 2));
}

void TenderAndEditingTest::editedTotalTooLongDiscardsSale()
{
    QVERIFY(sales->addProduct("9", "PAHALI", 1e20));  // one unit: a total of 24 characters
    QVERIFY(sales->scan("9"));
    // A total of 24 characters still fits, so the sale is lost through the edit and not through
    // the scan.
    QCOMPARE(sales->rows(), 3);
    QVERIFY(sales->tapCell(1, 3));
    QVERIFY(sales->tap("adetdegis"));
    // The tap emptied the quantity box, so the keys make 100. 100 x 1e20 has 23 digits, and with
    // the comma and two decimals the total is 26 characters long.
    for (const char *key : {"duzenlemetusu_12", "duzenlemetusu_22", "duzenlemetusu_22"})  // 100
        QVERIFY(sales->tap(key));
    QVERIFY(sales->tap("urunislemlerikapat"));
    QCOMPARE(env->platform.messageTexts(), QStringList{u"LÜTFEN DAHA AZ BASAMAKLI SAYI GİRİNİZ"_s});
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    QCOMPARE(int(sales->display("toplam")->fontSize()), 120);
    QVERIFY(!sales->widget("urunislemleri")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

// Follows a barcode that is not in the catalogue through the quick add: the panel opens, the name
// and price are entered, and KAYDET both stores the product and puts it in the cart.
void TenderAndEditingTest::unknownProductIsStoredAndSold()
{
    QVERIFY(sales->scan("8691234567890"));
    QLineEdit *name = sales->edit("urunadi");
    name->setFocus();
    typeText(name, QString::fromUtf8("şişe su"));
    // Capitals follow the Turkish rule, where i becomes İ. Plain upper-casing would give ŞIŞE SU.
    QCOMPARE(name->text(), QString::fromUtf8("ŞİŞE SU"));
    QLineEdit *price = sales->edit("urunsatisi");
    price->setFocus();
    QTest::keyClicks(price, u"7,5"_s);
    QVERIFY(sales->tap("urunbuunamadikaydet"));

    const auto stored = sales->data.productByBarcode(u"8691234567890"_s);
    // ok tells whether the lookup worked and value whether it found a product; both are checked
    // before value is read.
    QVERIFY(stored.ok && stored.value);
    QCOMPARE(stored.value->urun, QString::fromUtf8("ŞİŞE SU"));
    QCOMPARE(stored.value->satis, 7.5);
    // The panel is given one price, and it is stored as both satis and alis.
    QCOMPARE(stored.value->alis, 7.5);
    QCOMPARE(stored.value->stok, 1.0);
    QCOMPARE(sales->cell(1, 2), QString::fromUtf8("ŞİŞE SU"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("1"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("7,50"));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

// The product is stored while the panel is open (a first KAYDET whose answer was lost, or
// another till): KAYDET sells the stored product and adds no second one.
void TenderAndEditingTest::unknownProductStoredMeanwhileIsNotAddedTwice()
{
    QVERIFY(sales->scan("8691234567890"));
    // Added after the scan on purpose: with the product already stored, the scan would sell it at
    // once and the panel would not open.
    QVERIFY(sales->addProduct("8691234567890", "ŞİŞE SU", 7.5, 7.5, 1));
    QLineEdit *price = sales->edit("urunsatisi");
    price->setFocus();
    QTest::keyClicks(price, u"7,5"_s);
    QVERIFY(sales->tap("urunbuunamadikaydet"));
    QCOMPARE(DataRows::scalar(sales->data, u"SELECT count(*) FROM urunler WHERE barkod = '8691234567890'"_s)
                 .toInt(),
             1);
    QCOMPARE(sales->cell(1, 2), QString::fromUtf8("ŞİŞE SU"));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
}

// The rate is chosen by touch, the shop's rate lit at the opening.
void TenderAndEditingTest::unknownProductStoredWithTheChosenRate_data()
{
    QTest::addColumn<QString>("tapped");  // empty: typed into the box, or nothing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Nothing is tapped or typed, so the rate lit at the opening, 10 from kdvorani, is the one
    // stored.
    QTest::newRow("the shop's rate") << QString() << QString() << 10;
    QTest::newRow("a rate offered") << u"kdv1"_s << QString() << 1;
    // 18 typed into kdvdiger takes precedence over the lit rate of 10.
    QTest::newRow("another rate typed") << QString() << u"18"_s << 18;
}

void TenderAndEditingTest::unknownProductStoredWithTheChosenRate()
{
    QFETCH(QString, tapped);
    QFETCH(QString, typed);
    // The setting has to be stored before the scan, because the panel lights the shop's rate as it
    // opens.
    storeSetting(u"kdvorani"_s, u"10"_s);
    QVERIFY(sales->scan("8691234567890"));
    auto *shopRate = qobject_cast<GradientButton *>(sales->widget("kdv10"));
    QVERIFY(shopRate);
    QCOMPARE(shopRate->backcolor2(), qint64(49152));  // lit
    QLineEdit *price = sales->edit("urunsatisi");
    price->setFocus();
    // The price is filled in for each row because KAYDET refuses a product without one.
    QTest::keyClicks(price, u"7,5"_s);
    if (!tapped.isEmpty())
        QVERIFY(sales->tap(tapped));
    if (!typed.isEmpty()) {
        QLineEdit *box = sales->edit("kdvdiger");
        QVERIFY(sales->tap(box));
        QTest::keyClicks(box, typed);
    }
    QVERIFY(sales->tap("urunbuunamadikaydet"));
    const auto stored = sales->data.productByBarcode(u"8691234567890"_s);
    QVERIFY(stored.ok && stored.value);
    QTEST(stored.value->kdv, "stored");
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
}

// Without a price nothing is stored: the panel stays open and the focus moves to the box that has
// to be filled in.
void TenderAndEditingTest::unknownProductNeedsPrice()
{
    QVERIFY(sales->scan("4444"));
    QVERIFY(sales->tap("urunbuunamadikaydet"));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Satış fiyatı mutlaka girlimelidir"));
    QCOMPARE(env->platform.messages.last().title, QStringLiteral("    "));
    QVERIFY(sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(QApplication::focusWidget(), sales->edit("urunsatisi"));
    QVERIFY(!sales->data.productByBarcode(u"4444"_s).value.has_value());
}

void TenderAndEditingTest::unknownProductTotalTooLongDiscardsSale()
{
    QVERIFY(sales->scan("1"));
    // SUT is already in the cart, so the test also shows that the sale as a whole is discarded and
    // not just the new line.
    QVERIFY(sales->scan("4444"));
    QLineEdit *price = sales->edit("urunsatisi");
    price->setFocus();
    QTest::keyClicks(price, u"10000000000000000000000"_s);  // a total of 26 characters
    QVERIFY(sales->tap("urunbuunamadikaydet"));
    QCOMPARE(env->platform.messageTexts(), QStringList{u"LÜTFEN DAHA AZ BASAMAKLI SAYI GİRİNİZ"_s});
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    // The product stays in the catalogue although the sale it was added for is gone.
    QVERIFY(sales->data.productByBarcode(u"4444"_s).value.has_value());
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::unknownProductPriceBoxHoldsOnlyNumbers()
{
    QVERIFY(sales->scan("4444"));
    QLineEdit *price = sales->edit("urunsatisi");
    // A comma with no digit before it is refused and the box stays empty; after 1 and 2 the same
    // key is accepted.
    QVERIFY(sales->tap("bununamayanurunfiyat_15"));  // ","
    QCOMPARE(price->text(), QString());
    for (const char *key : {"bununamayanurunfiyat_12", "bununamayanurunfiyat_16",
                            "bununamayanurunfiyat_15", "bununamayanurunfiyat_18"})
        QVERIFY(sales->tap(key));
    QCOMPARE(price->text(), QStringLiteral("12,5"));
    QVERIFY(sales->tap("bununamayanurunfiyat_23"));  // SİL
    QCOMPARE(price->text(), QString());
    price->setFocus();
    // The rule holds for the keyboard too: the comma cannot come first and x is not part of a
    // number, so neither gets in.
    QTest::keyClicks(price, u",x"_s);
    QCOMPARE(price->text(), QString());
}

// Closing the panel keeps the name and price typed so far. When the next unknown barcode opens it,
// just the barcode box is renewed, so the ELMA and 3 typed for 4444 appear with 5555.
void TenderAndEditingTest::unknownPanelKeepsTextAfterClose()
{
    QVERIFY(sales->scan("4444"));
    sales->edit(u"urunadi"_s)->setText(u"ELMA"_s);
    sales->edit(u"urunsatisi"_s)->setText(u"3"_s);
    QVERIFY(sales->tap("urunbulunamadikapat"));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
    QVERIFY(sales->scan("5555"));
    QCOMPARE(sales->edit("bulunulamayaurun")->text(), QStringLiteral("5555"));
    QCOMPARE(sales->edit("urunadi")->text(), QStringLiteral("ELMA"));
    QCOMPARE(sales->edit("urunsatisi")->text(), QStringLiteral("3"));
}

void TenderAndEditingTest::scannerEnterOnPanelTitleShowsNotice()
{
    QVERIFY(sales->scan("4444"));
    // The notice asks for a button, so its answer is queued before the key that raises it.
    env->platform.answers.enqueue(Platform::Button::Continue);
    // A scanner ends a barcode with Enter, and with the panel open that key lands on whatever the
    // panel gave the focus to.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Bu ürün daha önce kaydedilmemiş"));
    QCOMPARE(env->platform.messages.last().buttons,
             (QList<Platform::Button>{Platform::Button::Cancel, Platform::Button::Retry,
                                      Platform::Button::Continue}));
    // Escape on the title empties the boxes and returns to the barcode box.
    sales->edit(u"urunadi"_s)->setText(u"X"_s);
    sales->widget("urunbuunamadibeklet")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(sales->edit("urunadi")->text(), QString());
    // Escape gives the focus back to the barcode box while the panel itself stays on the screen.
    QVERIFY(sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::unknownProductNotStoredWhenDatabaseIsGone()
{
    QVERIFY(sales->scan("4444"));
    // An empty Database replaces the till's connection after the scan, so the lookup that opened
    // the panel still worked and it is the saving that fails.
    sales->screen->till().connection() = Database();
    sales->edit(u"urunsatisi"_s)->setText(u"3"_s);
    QVERIFY(sales->tap("urunbuunamadikaydet"));
    QCOMPARE(env->platform.messageTexts(),
             QStringList{u"Ürün kaydedilemedi: veritabanına ulaşılamadı."_s});
    QCOMPARE(sales->rows(), 2);
    // The panel keeps the barcode and the price, so the cashier can try again without typing them
    // anew. Nothing is added to the cart.
    QVERIFY(sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(sales->edit("bulunulamayaurun")->text(), QStringLiteral("4444"));
    QCOMPARE(sales->edit("urunsatisi")->text(), QStringLiteral("3"));
    QVERIFY(!sales->data.productByBarcode(u"4444"_s).value.has_value());
}

void TenderAndEditingTest::openPanelKeepsFocusAfterMessage()
{
    QVERIFY(sales->tap("fiyatgor"));
    // Barcode 999 is not in the catalogue, so Enter in this box brings up a message while the
    // price panel is open.
    QLineEdit *entry = sales->edit("fiyargorbarkodu");
    QTest::keyClicks(entry, u"999"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("ÜRÜN BULUNAMADI"));
    // A real message box takes the activation away and gives it back.
    QWidget box;
    box.show();
    QApplication::setActiveWindow(&box);
    // Activation comes from the window system some time after the request, so the test waits for
    // it before going on.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.close();
    QApplication::setActiveWindow(sales->screen);
    QVERIFY(QTest::qWaitForWindowActive(sales->screen));
    QCOMPARE(QApplication::focusWidget(), entry);
    // With no panel open, coming back puts the focus into the barcode box.
    QVERIFY(sales->tap("fiyargorkapat"));
    // The focus is put in the quantity box first. If coming back merely restored the earlier
    // focus, it would land there and not in the barcode box.
    sales->edit("adet")->setFocus();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.close();
    QApplication::setActiveWindow(sales->screen);
    QVERIFY(QTest::qWaitForWindowActive(sales->screen));
    QVERIFY(sales->barcodeHasFocus());
}

void TenderAndEditingTest::quickAddSellsScannedQuantity_data()
{
    // A product that is not in the catalogue, named and priced at 10,00 on the spot, is sold in
    // the quantity it was scanned with.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("total");
    // In 2700055003505 the digits 0055 are the code the product is stored under and 00350 give the
    // weight of 0,35; at 10,00 that makes 3,50.
    QTest::newRow("scale barcode") << "" << "2700055003505" << "0055" << "0,35" << "3,50";
    QTest::newRow("typed quantity") << "3" << "4444" << "4444" << "3" << "30,00";
    // The weight in the barcode wins over the typed 2, which is not multiplied in either.
    QTest::newRow("typed quantity, scale barcode") << "2" << "2700055003505" << "0055" << "0,35" << "3,50";
    QTest::newRow("nothing typed") << "" << "4444" << "4444" << "1" << "10,00";
}

// The quantity is known at the scan, but the line is made later, at KAYDET, so it has to outlast
// the time the panel is open.
void TenderAndEditingTest::quickAddSellsScannedQuantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, scanned);
    // Each digit is tapped on the keypad named tus, which fills the quantity box. With nothing
    // typed the loop does not run and the box stays empty.
    for (QChar digit : typed)
        QVERIFY(tapKeys(u"tus"_s, {QString(digit)}));
    QCOMPARE(sales->edit("adet")->text(), typed);
    QVERIFY(sales->scan(scanned));
    QTEST(sales->edit("bulunulamayaurun")->text(), "stored");
    sales->edit(u"urunadi"_s)->setText(u"ELMA"_s);
    QVERIFY(tapKeys(u"bununamayanurunfiyat"_s, {u"1"_s, u"0"_s}));
    QVERIFY(sales->tap("urunbuunamadikaydet"));
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->cell(1, 2), QStringLiteral("ELMA"));
    QTEST(sales->cell(1, 3), "quantity");
    QCOMPARE(sales->cell(1, 4), QStringLiteral("10,00"));
    QTEST(sales->caption("toplam"), "total");
    // The typed quantity is used up with the line, so the next scan starts again from one unit.
    QCOMPARE(sales->edit("adet")->text(), QString());
}

// QTEST_MAIN supplies main() with a QApplication, which the widgets need. The .moc file has to be
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TenderAndEditingTest)
#include "tst_tenderandediting.moc"
