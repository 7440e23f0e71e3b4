// The cart, barcode and quantity entry, and the total display's font rule.
#include "data/programfolder.h"
#include "grids/cartgrid.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "widgets/displaybutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the sales screen through its own boxes, keys and buttons, then compares cart cells,
// figures, focus and font sizes with fixed texts and numbers. The two shared objects are the
// environment, whose platform object records messages, supplies queued answers and sets the screen
// width, and the sales fixture built on top of it, which scans, taps and reads the screen back.
// Setup fills a small product list that the tests rely on by barcode and price, so changing a
// price there changes expected totals further down. Settings, screen widths and answers have to be
// in place before the scan or key press that uses them. Teardown also fails a test that leaves
// anything unfinished in the environment.
class CartAndEntryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the cart, settings or messages of the row before.
    void init();
    void cleanup();

    void emptyCartShowsHeadingsAndZeros();
    void scanFillsLineAndFigures();
    void quickButtonInAnotherCaseRaisesTheProductsLine();
    void lineTotalShowsUngroupedAfterRecompute();
    // Qt Test pairs a slot with the one of the same name ending in _data, so renaming one without
    // the other leaves QFETCH with no columns to read.
    void thirteenDigitBarcodeIsReadWholeAtEverySize_data();
    void thirteenDigitBarcodeIsReadWholeAtEverySize();
    void repeatedScanRaisesQuantity_data();
    void repeatedScanRaisesQuantity();
    void quantityKeysTypeIntoQuantityBox();
    void ninthQuantityCharacterIsRefused();
    void zeroBarcodeAddsNothing_data();
    void zeroBarcodeAddsNothing();
    void unknownBarcodeOpensPanel();
    void scaleBarcodes_data();
    void scaleBarcodes();
    void productWithoutStockIsSold();
    void keyFiltersDropLettersAndPaste();
    void enterInQuantityAddsWaitingBarcode();
    void deleteKeyPassesFilters();
    void scaleReadingsOfOneProductAddUp();
    void ninthQuantityKeyIsRefused();
    void failedLookUpIsNoUnknownProduct_data();
    void failedLookUpIsNoUnknownProduct();
    void scanThatFailedSellsOnceTheFileCanBeRead();
    void totalFontFollowsScreenWidth_data();
    void totalFontFollowsScreenWidth();
    void unbandedWidthKeepsSizeOfLastReset_data();
    void unbandedWidthKeepsSizeOfLastReset();
    void totalTooLongDiscardsSale_data();
    void totalTooLongDiscardsSale();
    void hugeQuantityAndPriceGiveExactDisplayedTotal();

private:
    // Declared before the fixture because members are destroyed in reverse order: the fixture
    // holds on to this environment and has to go first.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

void CartAndEntryTest::init()
{
    env = std::make_unique<TestEnvironment>();
    sales = std::make_unique<SalesFixture>(*env);
    // The arguments are barcode, name, price, purchase price and stock. Later expectations use
    // them directly, such as 3 x 1,25 = 3,75 for this product.
    QVERIFY(sales->addProduct("869001", "SU 1 LT", 1.25, 0.8, 5));
    QVERIFY(sales->addProduct("869002", "EKMEK", 7.5, 5, 3));
    QVERIFY(sales->addProduct("1234", "DOMATES", 20, 12, 40));
    QVERIFY(sales->addProduct("0055", "PEYNIR", 150, 100, 10));
    // The barcode equals a scale prefix, which lets the scale test show that two digits alone are
    // looked up like an ordinary product.
    QVERIFY(sales->addProduct("27", "KISA", 3, 1, 1));
}

void CartAndEntryTest::cleanup()
{
    // The fixture was built from *env, so it is released before endTest takes the environment and
    // lists what was left over.
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

void CartAndEntryTest::emptyCartShowsHeadingsAndZeros()
{
    // Row 0 holds the headings and the last row is the empty entry row, so an empty cart has 2
    // rows and a cart with n lines has n + 2.
    QCOMPARE(sales->rows(), 2);
    const QStringList headings{u""_s, u"BARKOD"_s, u"ÜRÜN ADI"_s, u"MİK."_s, u"FİY."_s, u"TOP."_s, u"ALIŞ"_s, u"KAR"_s};
    for (int c = 0; c < headings.size(); ++c)
        QCOMPARE(sales->cell(0, c), headings[c]);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("0,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("0,00"));
    QCOMPARE(sales->edit("ver2")->text(), QStringLiteral("0,00"));
    // Only barcode, name, quantity, price and total are visible columns.
    CartGrid *grid = sales->grid();
    // Purchase price and profit are hidden by a width of zero, not left out: the cells are still
    // filled, and other tests read them by the same column numbers.
    QCOMPARE(grid->columnWidth(6), 0);
    QCOMPARE(grid->columnWidth(7), 0);
    QVERIFY(grid->columnWidth(2) > grid->columnWidth(1));
    QVERIFY(sales->barcodeHasFocus());
}

void CartAndEntryTest::scanFillsLineAndFigures()
{
    // The number in a key's object name is not the digit it types: tus_0 gives 1, tus_1 gives 2
    // and tus_2 gives 3.
    QVERIFY(sales->tap("tus_2"));  // "3"
    QCOMPARE(sales->edit("adet")->text(), QStringLiteral("3"));
    QVERIFY(sales->barcodeHasFocus());
    QVERIFY(sales->scan("869001"));
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->cell(1, 1), QStringLiteral("869001"));
    QCOMPARE(sales->cell(1, 2), QStringLiteral("SU 1 LT"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("3"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("1,25"));
    QCOMPARE(sales->cell(1, 5), QStringLiteral("3,75"));
    QCOMPARE(sales->cell(1, 6), QStringLiteral("0,8"));
    // Profit covers the whole line, not one piece: 3 x (1,25 - 0,8) = 1,35.
    QCOMPARE(sales->cell(1, 7), QStringLiteral("1,35"));
    QCOMPARE(sales->cell(2, 1), QString());
    QCOMPARE(sales->caption("toplam"), QStringLiteral("3,75"));
    // The change is the money given minus the total. Nothing was given yet, so 0 - 3,75 shows as a
    // negative figure.
    QCOMPARE(sales->caption("kalan"), QStringLiteral("-3,75"));
    QCOMPARE(sales->edit("barkod")->text(), QString());
    QCOMPARE(sales->edit("adet")->text(), QString());
    // The selection moves to the barcode cell of the new entry row, below the line just added.
    QCOMPARE(sales->currentRow(), 2);
    QCOMPARE(sales->currentColumn(), 1);
    QVERIFY(sales->barcodeHasFocus());
}

// A quick button set by hand with the barcode's letters in the other case sells the product as
// the look-up finds it, and a second tap raises its line instead of adding another.
void CartAndEntryTest::quickButtonInAnotherCaseRaisesTheProductsLine()
{
    QVERIFY(sales->addProduct("ABC-7", "ÇAY", 2));
    storeSetting(QStringLiteral("hizliurun0"), QStringLiteral("ÇAY"));
    storeSetting(QStringLiteral("hizlibarkod0"), QStringLiteral("abc-7"));
    // The screen already exists since init, so the settings stored above reach the button only
    // through this call. Without it the taps would use what the button held before.
    sales->screen->kisayolyukle();
    QVERIFY(sales->tap("kisayol_0"));
    QVERIFY(sales->tap("kisayol_0"));
    QCOMPARE(sales->rows(), 3);  // one line and the entry row
    QCOMPARE(sales->cell(1, 1), QStringLiteral("ABC-7"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("2"));
}

// The same amount has two formats after a scan: unit price and change carry a thousands point,
// while line total and grand total do not. Code that parses or compares these texts has to expect
// both.
void CartAndEntryTest::lineTotalShowsUngroupedAfterRecompute()
{
    QVERIFY(sales->addProduct("999", "KAHVE MAKINESI", 1234.5));
    QVERIFY(sales->scan("999"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("1.234,50"));
    QCOMPARE(sales->cell(1, 5), QStringLiteral("1234,50"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("1234,50"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("-1.234,50"));
}

void CartAndEntryTest::thirteenDigitBarcodeIsReadWholeAtEverySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void CartAndEntryTest::thirteenDigitBarcodeIsReadWholeAtEverySize()
{
    QFETCH(QSize, size);
    QVERIFY(sales->addProduct("8690000000134", "KOLA 1,5 LT", 30));
    // The size is set before the scan, so the columns are measured at the width under test.
    sales->screen->resize(size);
    QVERIFY(sales->scan("8690000000134"));
    CartGrid *grid = sales->grid();
    QCOMPARE(sales->cell(1, 1), u"8690000000134"_s);
    // The cell's text area (the style's margin on both sides) holds the whole barcode.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // Only the width of this rectangle matters. The extra pixel in the margin above matches the
    // one Qt's styles add to the focus frame margin when they lay out item text.
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QVERIFY2(grid->fontMetrics().horizontalAdvance(u"8690000000134"_s) <= cell.width() - 2 * margin,
             qPrintable(u"%1 px wide"_s.arg(cell.width())));
    // The name gave way, not the figures.
    QVERIFY(grid->columnPixelWidth(2) > cell.width());
    // The total column keeps 14 percent of the viewport, with one pixel allowed for rounding to
    // whole pixels.
    QVERIFY(qAbs(grid->columnPixelWidth(5) - grid->viewport()->width() * 0.14) <= 1);
}

void CartAndEntryTest::repeatedScanRaisesQuantity_data()
{
    QTest::addColumn<QString>("firstQuantity");
    QTest::addColumn<QString>("secondQuantity");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("lineTotal");  // at 7,50 each
    QTest::newRow("two plain scans") << "" << "" << "2" << "15,00";
    // 1,5 + 3 = 4,5 pieces, and 4,5 x 7,50 = 33,75. In the row above, an empty quantity box counts
    // as 1 for each scan.
    QTest::newRow("typed quantities add up") << "1,5" << "3" << "4,5" << "33,75";
}

void CartAndEntryTest::repeatedScanRaisesQuantity()
{
    QFETCH(QString, firstQuantity);
    QFETCH(QString, secondQuantity);
    QLineEdit *adet = sales->edit("adet");
    adet->setText(firstQuantity);
    QVERIFY(sales->scan("869002"));
    // Another product in between means the second scan of 869002 has to find its line higher up in
    // the cart, not merely compare with the last one.
    QVERIFY(sales->scan("869001"));
    adet->setText(secondQuantity);
    QVERIFY(sales->scan("869002"));
    // Three scans give two product lines, plus the headings and the entry row.
    QCOMPARE(sales->rows(), 4);
    QCOMPARE(sales->cell(1, 1), QStringLiteral("869002"));
    QTEST(sales->cell(1, 3), "expected");
    QTEST(sales->cell(1, 5), "lineTotal");
}

void CartAndEntryTest::quantityKeysTypeIntoQuantityBox()
{
    for (const char *key : {"tus_1", "tus_5", "tus_6"})  // 2 , 5
        QVERIFY(sales->tap(key));
    QCOMPARE(sales->edit("adet")->text(), QStringLiteral("2,5"));
    QVERIFY(sales->scan("869002"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("2,5"));
    // The decimal comma typed with tus_5 takes part in the sum: 2,5 x 7,50 = 18,75.
    QCOMPARE(sales->cell(1, 5), QStringLiteral("18,75"));
    // The scan emptied the quantity box, so this key leaves just "1" in it for the delete key to
    // remove.
    QVERIFY(sales->tap("tus_0"));
    QVERIFY(sales->tap("tus_11"));  // Sil
    QCOMPARE(sales->edit("adet")->text(), QString());
}

// The ninth character is not merely dropped: the message appears, the eight digits already typed
// are cleared as well, and focus goes back to the barcode box.
void CartAndEntryTest::ninthQuantityCharacterIsRefused()
{
    QLineEdit *adet = sales->edit("adet");
    adet->setFocus();
    QTest::keyClicks(adet, u"12345678"_s);
    QCOMPARE(adet->text(), QStringLiteral("12345678"));
    QTest::keyClick(adet, '9');
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Adet mikarı 8 basamaktan fazla olamaz"));
    QCOMPARE(adet->text(), QString());
    QVERIFY(sales->barcodeHasFocus());
}

void CartAndEntryTest::zeroBarcodeAddsNothing_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::newRow("0") << "0";
    QTest::newRow("00000") << "00000";
}

// A barcode made of zeros is ignored silently. It neither adds a line nor counts as an unknown
// product, so no panel and no message may appear.
void CartAndEntryTest::zeroBarcodeAddsNothing()
{
    QFETCH(QString, barcode);
    QVERIFY(sales->scan(barcode));
    QCOMPARE(sales->rows(), 2);
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(env->platform.messages.isEmpty());
}

void CartAndEntryTest::unknownBarcodeOpensPanel()
{
    QVERIFY(sales->scan("869001"));
    QVERIFY(sales->scan("8690000000017"));
    QCOMPARE(sales->rows(), 3);
    QVERIFY(sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(sales->edit("bulunulamayaurun")->text(), QStringLiteral("8690000000017"));
    // Focus lands on a button of the panel, not in the barcode box, which is emptied because the
    // number now stands in the panel. A failed look-up behaves differently and keeps the barcode.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("urunbuunamadibeklet"));
    QCOMPARE(sales->edit("barkod")->text(), QString());
}

void CartAndEntryTest::scaleBarcodes_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("quantity");
    // The digits split as 27, 01234, 01250 and 5: the prefix, the product with one extra leading
    // zero, the weight in thousandths and a last digit that does not enter the quantity. 01250
    // thousandths are 1,25.
    QTest::newRow("weight 1,25") << "2701234012505" << "1234" << "1,25";
    // Just one leading zero is dropped from 00055. The product is stored as "0055", so reading the
    // code as a number would lose it.
    QTest::newRow("weight 1 with leading zeros") << "2800055010000" << "0055" << "1";
    QTest::newRow("prefix 29") << "2901234005000" << "1234" << "0,5";
    QTest::newRow("prefix alone is an ordinary barcode") << "27" << "27" << "1";
    // Empty expected values mark a barcode that must be looked up whole and end in the unknown
    // product panel.
    QTest::newRow("prefix 30 is an ordinary barcode") << "3001234012505" << "" << "";
}

void CartAndEntryTest::scaleBarcodes()
{
    QFETCH(QString, scanned);
    QFETCH(QString, barcode);
    QVERIFY(sales->scan(scanned));
    if (barcode.isEmpty()) {
        QCOMPARE(sales->rows(), 2);
        QCOMPARE(sales->edit("bulunulamayaurun")->text(), scanned);
        return;
    }
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->cell(1, 1), barcode);
    QTEST(sales->cell(1, 3), "quantity");
}

void CartAndEntryTest::productWithoutStockIsSold()
{
    // The last argument sets the stock to 0. Selling must go on without even a warning.
    QVERIFY(sales->addProduct("555", "STOKSUZ", 2, 1, 0));
    QVERIFY(sales->scan("555"));
    QCOMPARE(sales->cell(1, 2), QStringLiteral("STOKSUZ"));
    QVERIFY(env->platform.messages.isEmpty());
}

void CartAndEntryTest::keyFiltersDropLettersAndPaste()
{
    QLineEdit *barkod = sales->edit("barkod");
    // Letters, dash, point and space are all dropped and the digits keep their order, leaving
    // 869001. The other two boxes also let the decimal comma through.
    QTest::keyClicks(barkod, u"8a6-9.0 0x1"_s);
    QCOMPARE(barkod->text(), QStringLiteral("869001"));
    barkod->clear();
    for (const char *name : {"adet", "ver2"}) {
        QLineEdit *box = sales->edit(name);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, u"1a,5b"_s);
        QCOMPARE(box->text(), QStringLiteral("1,5"));
    }
    barkod->setFocus();
    QVERIFY(sales->scan("869001"));
    // Both figures are read before the pastes, because neither emptying the boxes nor the refused
    // text may alter what the scan has shown.
    const QString total = sales->caption("toplam");
    const QString change = sales->caption("kalan");
    for (const char *name : {"barkod", "adet", "ver2"}) {
        QLineEdit *box = sales->edit(name);
        box->setFocus();
        box->clear();
        // Digits and letters are mixed on purpose: a filter that only removed the letters would
        // leave "12", so an empty box shows that the whole paste was refused.
        QApplication::clipboard()->setText(u"12ab"_s);
        box->paste();
        QCOMPARE(box->text(), QString());
    }
    QCOMPARE(sales->caption("toplam"), total);
    QCOMPARE(sales->caption("kalan"), change);
}

void CartAndEntryTest::enterInQuantityAddsWaitingBarcode()
{
    QLineEdit *adet = sales->edit("adet");
    sales->edit(u"barkod"_s)->setText(u"869002"_s);
    adet->setFocus();
    QTest::keyClicks(adet, u"4"_s);
    // Return in the quantity box does the work of a scan when the barcode box holds something,
    // using the 4 just typed as the quantity.
    QTest::keyClick(adet, Qt::Key_Return);
    QCOMPARE(sales->cell(1, 1), QStringLiteral("869002"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("4"));
    QVERIFY(sales->barcodeHasFocus());
    // With nothing waiting in the barcode box, Enter only moves on to it.
    adet->setFocus();
    QTest::keyClicks(adet, u"5"_s);
    QTest::keyClick(adet, Qt::Key_Return);
    QCOMPARE(sales->rows(), 3);
    // The typed quantity is kept, so it still applies to the barcode that is entered next.
    QCOMPARE(adet->text(), QStringLiteral("5"));
    QVERIFY(sales->barcodeHasFocus());
}

// The character sent with Delete is not a digit, so a filter that judged by text alone would
// swallow the key. With the cursor at 0, Delete has to remove the 8.
void CartAndEntryTest::deleteKeyPassesFilters()
{
    QLineEdit *barkod = sales->edit("barkod");
    QTest::keyClicks(barkod, u"8690"_s);
    barkod->setCursorPosition(0);
    // Delete carries the character U+007F on real keyboards.
    QTest::sendKeyEvent(QTest::Click, barkod, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    QCOMPARE(barkod->text(), QStringLiteral("690"));
}

// Different prefixes and weights still name one product: 1,25 + 0,5 = 1,75 on a single line, and
// 1,75 x 20 = 35,00. The line is matched by the product found, not by the scanned digits.
void CartAndEntryTest::scaleReadingsOfOneProductAddUp()
{
    QVERIFY(sales->scan("2701234012505"));
    QVERIFY(sales->scan("2801234005000"));
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->cell(1, 3), QStringLiteral("1,75"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("35,00"));
}

// The on-screen keys obey the same limit as the keyboard, with the same message, clearing and move
// of focus.
void CartAndEntryTest::ninthQuantityKeyIsRefused()
{
    for (int i = 0; i < 8; ++i)
        QVERIFY(sales->tap("tus_0"));
    QCOMPARE(sales->edit("adet")->text(), QStringLiteral("11111111"));
    QVERIFY(sales->tap("tus_0"));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Adet mikarı 8 basamaktan fazla olamaz"));
    QCOMPARE(sales->edit("adet")->text(), QString());
    QVERIFY(sales->barcodeHasFocus());
}

// A product that cannot be looked up may well exist: the cashier hears that the database
// cannot be read, and nothing offers to add the product again.
void CartAndEntryTest::failedLookUpIsNoUnknownProduct_data()
{
    QTest::addColumn<bool>("connectionClosed");  // otherwise the files fail under it
    QTest::newRow("no connection") << true;
    QTest::newRow("files failing while open") << false;
}

void CartAndEntryTest::failedLookUpIsNoUnknownProduct()
{
    QFETCH(bool, connectionClosed);
    const QString told = connectionClosed
                             ? u"Veritabanına ulaşılamadı."_s
                             : u"Veritabanı dosyası okunamadı (kilitli ya da bozuk olabilir):\n"_s
                                   + QDir::toNativeSeparators(ProgramFolder::databaseFile());
    QVERIFY(sales->addCatalogue(3000));
    // This scan succeeds and leaves a line worth 2,00, so the checks after the failure can show
    // that the cart was not touched.
    QVERIFY(sales->scan("100000"));
    QCOMPARE(sales->rows(), 3);
    // The two cases fail at different places: the first swaps the screen's connection for an empty
    // one, the second leaves it open and destroys the files beneath it. The cashier must get a
    // different text for each.
    if (connectionClosed)
        sales->screen->till().connection() = Database();
    else
        QVERIFY(sales->wipeDatabaseFiles());
    sales->edit("adet")->setText(u"2"_s);
    QVERIFY(sales->scan("102999"));
    QCOMPARE(env->platform.messages.size(), 1);
    // Only the beginning is compared: the cause, a blank line and then what could not be done.
    // Further detail may follow.
    QVERIFY2(env->platform.lastMessage().startsWith(told + u"\n\nÜrün aranamadı."_s),
             qPrintable(env->platform.lastMessage()));
    QCOMPARE(env->platform.messages.first().icon, Platform::Icon::Critical);
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("2,00"));
    // The barcode and the quantity stay for another try; a new scan replaces them.
    QLineEdit *barkod = sales->edit("barkod");
    QCOMPARE(barkod->text(), u"102999"_s);
    // The barcode is selected in full, so the next characters typed or scanned overwrite it
    // instead of being appended.
    QCOMPARE(barkod->selectedText(), u"102999"_s);
    QVERIFY(sales->barcodeHasFocus());
    QCOMPARE(sales->edit("adet")->text(), u"2"_s);
}

void CartAndEntryTest::scanThatFailedSellsOnceTheFileCanBeRead()
{
    QVERIFY(sales->addProduct("7", "SU", 5));
    // Renaming the table makes the look-up query fail while the file itself stays intact, so the
    // failure can be undone below.
    QVERIFY(QSqlQuery(sales->data.sql()).exec(u"ALTER TABLE urunler RENAME TO urunler_tasindi"_s));
    QVERIFY(sales->scan("7"));
    QVERIFY(env->platform.lastMessage().startsWith(u"Veritabanı dosyası okunamadı"_s));
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(QSqlQuery(sales->data.sql()).exec(u"ALTER TABLE urunler_tasindi RENAME TO urunler"_s));
    // Return alone is enough, because the failed scan left the barcode in its box. The message
    // count below stays at 1, as the second try succeeds quietly.
    sales->pressInBarcode(Qt::Key_Return);
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->caption("toplam"), u"5,00"_s);
    QCOMPARE(env->platform.messages.size(), 1);
}

void CartAndEntryTest::totalFontFollowsScreenWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("size");
    // The size depends on screen width and on the length of the text shown: 12345678,90 has 11
    // characters, the comma and both decimals included.
    QTest::newRow("1920, 11 characters") << 1920 << 12345678.9 << 90;
    QTest::newRow("1280, 11 characters") << 1280 << 12345678.9 << 70;
    QTest::newRow("1024, 11 characters") << 1024 << 12345678.9 << 40;
    QTest::newRow("800, 11 characters") << 800 << 12345678.9 << 40;
    QTest::newRow("640, 11 characters") << 640 << 12345678.9 << 30;
    // 1e21 has 22 digits, and ",00" makes 25 characters. One digit more at this width discards the
    // sale, as a later test shows.
    QTest::newRow("1920, 25 characters: last before overflow") << 1920 << 1e21 << 40;
    QTest::newRow("640, 23 characters: last before overflow") << 640 << 1e19 << 16;
    // This row and the next fix the edge of a width band: the same 8 characters get size 120 at
    // 1500 pixels and 90 at 1499.
    QTest::newRow("1500, 8 characters") << 1500 << 12345.67 << 120;
    QTest::newRow("1499, 8 characters") << 1499 << 12345.67 << 90;
}

void CartAndEntryTest::totalFontFollowsScreenWidth()
{
    QFETCH(int, width);
    QFETCH(double, price);
    // This changes the screen width the platform reports, not the window's size, and comes before
    // the scan because the size is chosen when the total is shown.
    env->platform.setScreenWidth(width);
    QVERIFY(sales->addProduct("777", "TELEVIZYON", price));
    QVERIFY(sales->scan("777"));
    QCOMPARE(sales->rows(), 3);
    QVERIFY(env->platform.messages.isEmpty());
    QTEST(int(sales->display("toplam")->fontSize()), "size");
}

void CartAndEntryTest::unbandedWidthKeepsSizeOfLastReset_data()
{
    QTest::addColumn<int>("resetWidth");  // the width when the last sale was cancelled
    QTest::addColumn<int>("size");
    QTest::newRow("reset at 720") << 720 << 90;
    QTest::newRow("reset at 1920") << 1920 << 100;
    QTest::newRow("reset at 1280") << 1280 << 100;
    QTest::newRow("reset at 640") << 640 << 80;
}

void CartAndEntryTest::unbandedWidthKeepsSizeOfLastReset()
{
    QFETCH(int, resetWidth);
    env->platform.setScreenWidth(resetWidth);
    QVERIFY(sales->scan("869001"));
    // The answer has to be queued before F3 is pressed, since the question about cancelling comes
    // up while that key is being handled.
    env->platform.answers.enqueue(Platform::Button::Yes);
    sales->pressInBarcode(Qt::Key_F3);
    QCOMPARE(sales->rows(), 2);
    // At 720 pixels no band applies: a total of any length keeps the size of the last reset.
    env->platform.setScreenWidth(720);
    QVERIFY(sales->addProduct("777", "TELEVIZYON", 12345678.9));
    QVERIFY(sales->scan("777"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("12345678,90"));
    QTEST(int(sales->display("toplam")->fontSize()), "size");
}

void CartAndEntryTest::totalTooLongDiscardsSale_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("size");
    // 1e22 has 23 digits, and ",00" makes 26 characters, one more than the longest total accepted
    // at 1920. At 640 the limit is 23, so 1e20 with its 24 is refused.
    QTest::newRow("26 characters at 1920") << 1920 << 1e22 << 120;
    QTest::newRow("24 characters at 640") << 640 << 1e20 << 80;
}

void CartAndEntryTest::totalTooLongDiscardsSale()
{
    QFETCH(int, width);
    QFETCH(double, price);
    env->platform.setScreenWidth(width);
    QVERIFY(sales->addProduct("888", "PAHALI", price));
    QVERIFY(sales->scan("888"));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("LÜTFEN DAHA AZ BASAMAKLI SAYI GİRİNİZ"));
    // The whole sale is dropped, not just the line that made the total too long. The size checked
    // below is therefore that of the cleared 0,00.
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    QTEST(int(sales->display("toplam")->fontSize()), "size");
}

void CartAndEntryTest::hugeQuantityAndPriceGiveExactDisplayedTotal()
{
    QVERIFY(sales->addProduct("99", "EN BUYUK", 99999999));
    sales->edit(u"adet"_s)->setText(u"99999999"_s);
    QVERIFY(sales->scan("99"));
    QCOMPARE(sales->rows(), 3);
    // 99999999 x 99999999 = 9999999800000001. This odd number lies above 2^53, where a double can
    // hold only even whole numbers, so the sum has to be done in a more exact type.
    QCOMPARE(sales->cell(1, 5), QStringLiteral("9999999800000001,00"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("9999999800000001,00"));
    QVERIFY(env->platform.messages.isEmpty());
}

// The generated main creates a QApplication, which the widgets, focus and clipboard need. The moc
// file is included after it because the Q_OBJECT class is declared in this source file, not in a
// header.
QTEST_MAIN(CartAndEntryTest)
#include "tst_cartandentry.moc"
