// Storing, printing and cancelling a sale; quick buttons; the price check; the screen's keys.
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "finger.h"
#include "grids/cartgrid.h"
#include "grids/datagrid.h"
#include "menus/menu.h"
#include "menus/raporlarmenu.h"
#include "reports/satisraporlar.h"
#include "reports/zparogu.h"
#include "sales/satisekrani.h"
#include "salesfixture.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "utility/hallimzda.h"
#include "utility/saatt.h"
#include "widgets/displaybutton.h"
#include "widgets/gradientbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The fixed clock of these tests. The dates and times in the expected receipts, in the stored
// tarih and in the clock test are written out from this moment, so changing it means changing
// those texts as well.
const QDateTime saleMoment(QDate(2024, 12, 13), QTime(14, 5, 9));

// One row of satislar as the tests compare it. The fields stand in the order of the columns that
// storedLines() selects, because it fills the struct by position.
struct StoredLine {
    QString tarih, barkod, urun;
    double adet, fiyat, alis, kar, toplam, satis;
};

// Reads the stored sale lines back in the order of no, so that index 0 is the first line of the
// cart. A query that fails gives an empty list, which is why the tests compare the size before
// they index into it.
QList<StoredLine> storedLines(Database &db)
{
    QSqlQuery query(db.sql());
    // The order of these columns must match both the value() numbers below and the fields of
    // StoredLine. Swapping two of the numeric columns would still compile and would mix up the
    // figures without a word.
    query.exec(u"SELECT tarih, barkod, urun, adet, fiyat, alis, kar, toplam, satis FROM satislar ORDER BY no"_s);
    QList<StoredLine> lines;
    while (query.next())
        lines.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                      query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble(),
                      query.value(6).toDouble(), query.value(7).toDouble(), query.value(8).toDouble()});
    return lines;
}
}  // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// _data function, so no test sees the sales, settings or messages of another. A QVERIFY or
// QCOMPARE that fails leaves only the function it stands in, and cleanup() still follows.
class SaleCompletionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void saveStoresLinesAndLowersStock();
    void saveUsesEditedFigures();
    void emptyCartIsRefused_data();
    void emptyCartIsRefused();
    void totalFontAfterSave_data();
    void totalFontAfterSave();
    void totalFontAfterCancel_data();
    void totalFontAfterCancel();
    void failedSaveKeepsCartAndStoresNothing();
    void lockedDatabaseKeepsCartUntilItIsFree();
    void linesWithTextBarcodesAreStored();
    void receiptOfOneLine();
    void receiptSalesReportAndZReportAgree_data();
    void receiptSalesReportAndZReportAgree();
    void receiptOfSeveralLines();
    void receiptIsPrintedOnlyAfterSaleIsStored();
    void receiptPrintsANameWithALineBreakOnOneLine();
    void missingPrinterStillStoresSale_data();
    void missingPrinterStillStoresSale();
    void saleAtTheInvoiceLimitTellsTheCashierFirst_data();
    void saleAtTheInvoiceLimitTellsTheCashierFirst();
    void cancelAsksAndClears();
    void keyboardOnlySale();

    void quickButtonsStartBlankAndOpenPanel();
    void quickButtonIsSavedSoldAndCleared();
    void quickButtonNeedsProduct();
    void quickButtonWithMissingBarcode();
    void longQuickButtonNamesKeepLayout();
    void longPressIsAClickButOnQuickButtons_data();
    void longPressIsAClickButOnQuickButtons();

    void priceCheck();
    void priceCheckWithDatabaseFailingWhileOpen();
    void storedFiguresFollowTheShownPrice();
    void functionKeys();
    void otherWindowsOpenInFront();
    void closeQuestion();
    void clockShowsTimeAndDate();
    void productsDisabledUntilManagerLogin();
    void pickedProductIsSoldOnceTheFinderHasClosed();
    void cashierRoleLocksProductsAndPrice();

private:
    // The order matters: members are destroyed from last to first, so the fixture goes before the
    // environment it was built on.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<SalesFixture> sales;
};

// Starts each test with a fixed clock, an open sales screen and three products. When one of the
// checks here fails, Qt Test skips the test function itself.
void SaleCompletionTest::init()
{
    env = std::make_unique<TestEnvironment>();
    env->platform.fixedNow = saleMoment;
    sales = std::make_unique<SalesFixture>(*env);
    // The figures are sale price, purchase price and stock: SUT sells at 1,50, costs 1,00 and has
    // 10 in stock. The profits and stocks expected further down are worked out from these three
    // lines.
    QVERIFY(sales->addProduct("1", "SUT", 1.5, 1, 10));
    QVERIFY(sales->addProduct("2", "YOGURT", 12.3, 10, 4));
    QVERIFY(sales->addProduct("1234", "PEYNIR", 1234.5, 1000, 2));
}

// The fixture is dropped before the environment is ended, since it was built on it. Whatever
// endTest() returns fails the test that has just run, with one loose end on each line of the
// message.
void SaleCompletionTest::cleanup()
{
    sales.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Two SUT give a total of 2 × 1,50 = 3,00 and a profit of 3,00 − 2 × 1,00 = 1,00. The stock falls
// from 10 to 8 for SUT and from 4 to 3 for YOGURT.
void SaleCompletionTest::saveStoresLinesAndLowersStock()
{
    // The quantity holds for the next scan alone: SUT gets 2, while YOGURT, scanned after it, is
    // stored with a total of 12,30, which is one piece.
    sales->edit(u"adet"_s)->setText(u"2"_s);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap("Resim3"));
    QVERIFY(sales->tap("kaydet"));
    const QList<StoredLine> lines = storedLines(sales->data);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].tarih, QStringLiteral("2024-12-13 14:05:09"));
    QCOMPARE(lines[0].barkod, QStringLiteral("1"));
    QCOMPARE(lines[0].urun, QStringLiteral("SUT"));
    QCOMPARE(lines[0].adet, 2.0);
    QCOMPARE(lines[0].fiyat, 1.5);
    QCOMPARE(lines[0].alis, 1.0);
    QCOMPARE(lines[0].kar, 1.0);
    QCOMPARE(lines[0].toplam, 3.0);
    QCOMPARE(lines[0].satis, 1.0);
    QCOMPARE(lines[1].toplam, 12.3);
    QCOMPARE(sales->stockOf("1"), 8.0);
    QCOMPARE(sales->stockOf("2"), 3.0);
    // An empty cart still has two rows, the heading and the entry row, so a cart of n products has
    // n + 2. The row counts in the other tests are to be read the same way.
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("0,00"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("0,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("0,00"));
    QVERIFY(sales->barcodeHasFocus());
}

// Changes quantity and price of a line already in the cart and checks which figures follow. The
// total and kar are worked out anew from 1,5 pieces at 20,00, while satis keeps the value it got
// at the scan.
void SaleCompletionTest::saveUsesEditedFigures()
{
    QVERIFY(sales->scan("2"));
    // Row 1 is the first product, as row 0 is the heading. Column 3 holds the quantity and column
    // 4 the price.
    QVERIFY(sales->tapCell(1, 3));
    // Tapping the box first makes the keys replace the 1 in it. Without this tap a key is added
    // behind the old figure, as cashierRoleLocksProductsAndPrice() shows, where 1 becomes 12.
    QVERIFY(sales->tap("adetdegis"));
    for (const char *key : {"duzenlemetusu_12", "duzenlemetusu_15", "duzenlemetusu_18"})  // 1,5
        QVERIFY(sales->tap(key));
    QVERIFY(sales->tap("fiyatdegis"));
    sales->edit(u"fiyatdegis"_s)->setText(u"20"_s);
    QVERIFY(sales->tap("urunislemlerikapat"));
    sales->pressInBarcode(Qt::Key_F1);
    const QList<StoredLine> lines = storedLines(sales->data);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].adet, 1.5);
    QCOMPARE(lines[0].fiyat, 20.0);
    QCOMPARE(lines[0].toplam, 30.0);
    // The edited profit is 30 − 15 = 15. The satis checked next stays at 12,30 − 10 = 2,30, the
    // profit of the one piece that was scanned.
    QCOMPARE(lines[0].kar, 1.5 * 20 - 1.5 * 10);
    QVERIFY(qAbs(lines[0].satis - 2.3) < 1e-9);  // the profit of when the line was made
    QCOMPARE(sales->stockOf("2"), 2.5);
}

// The buttons that need a cart with something in it. Each must answer an empty cart with the same
// message.
void SaleCompletionTest::emptyCartIsRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("KAYDET") << "kaydet";
    QTest::newRow("KAYDET VE YAZDIR") << "nakit";
    QTest::newRow("SATIŞ İPTAL") << "satisiptal";
}

// The cart is emptied by a real sale, so the test also shows that a second tap after a save does
// not store the sale again: the row count stays at 1.
void SaleCompletionTest::emptyCartIsRefused()
{
    QFETCH(QString, button);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("kaydet"));
    QVERIFY(sales->tap(button));
    // The whole list is compared, not just the last message. So the first save must have been
    // silent, and SATIŞ İPTAL must not ask its question when there is nothing to cancel.
    QCOMPARE(env->platform.messageTexts(), QStringList{u"Önce satış yapın"_s});
    QCOMPARE(sales->saleRowCount(), 1);
    QVERIFY(env->platform.printed.isEmpty());
    QVERIFY(sales->barcodeHasFocus());
}

// The widths lie on both sides of the step at 1500, where 120 points become 100. The 720 row has a
// size of its own, 90, although 800 above it and 640 below it both give 80.
void SaleCompletionTest::totalFontAfterSave_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::newRow("1920") << 1920 << 120;
    QTest::newRow("1500") << 1500 << 120;
    QTest::newRow("1499") << 1499 << 100;
    QTest::newRow("1280") << 1280 << 100;
    QTest::newRow("1024") << 1024 << 80;
    QTest::newRow("800") << 800 << 80;
    QTest::newRow("640") << 640 << 80;
    QTest::newRow("720 keeps the reset's size") << 720 << 90;
}

// The display stands at 120 points when the width changes, so an expected 100, 90 or 80 can only
// come from a size set after that change.
void SaleCompletionTest::totalFontAfterSave()
{
    QFETCH(int, width);
    // The first line is scanned on a wide display, which draws its short total at 120 points.
    QVERIFY(sales->scan("1"));
    QCOMPARE(int(sales->display("toplam")->fontSize()), 120);
    env->platform.setScreenWidth(width);
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap("kaydet"));
    QTEST(int(sales->display("toplam")->fontSize()), "size");
}

// A cancelled sale follows other steps than a stored one: 1920 gives 100 here and 120 after a
// save. The pairs 1280 and 1279, and 640 and 639, sit on the two sides of a step.
void SaleCompletionTest::totalFontAfterCancel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    QTest::newRow("1920") << 1920 << 100;
    QTest::newRow("1500") << 1500 << 100;
    QTest::newRow("1499") << 1499 << 100;
    QTest::newRow("1280") << 1280 << 100;
    QTest::newRow("1279") << 1279 << 90;
    QTest::newRow("800") << 800 << 90;
    QTest::newRow("640") << 640 << 80;
    QTest::newRow("639 keeps the size it had") << 639 << 90;
}

// Cancels a sale whose total reads 12345678,90, so that the small type it needs has to be replaced
// by the size for the width.
void SaleCompletionTest::totalFontAfterCancel()
{
    QFETCH(int, width);
    env->platform.setScreenWidth(width);
    // An 11-character total is drawn smaller than any size the reset gives.
    QVERIFY(sales->addProduct("777", "TELEVIZYON", 12345678.9));
    QVERIFY(sales->scan("777"));
    // The answer has to be in the queue before the tap, because the question is asked and answered
    // while the tap is still being handled.
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(sales->tap("satisiptal"));
    QCOMPARE(sales->rows(), 2);
    QTEST(int(sales->display("toplam")->fontSize()), "size");
}

// A sale is stored whole or not at all. When its second line is refused, the first line and its
// stock change must be undone too, and the cart, the total and the money given stay as they were
// for another try.
void SaleCompletionTest::failedSaveKeepsCartAndStoresNothing()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->scan("1234"));
    QVERIFY(sales->tap("Resim2"));
    // The database refuses the second line, after the first was written.
    QSqlQuery(sales->data.sql()).exec(
        u"CREATE TRIGGER refuse BEFORE INSERT ON satislar WHEN NEW.barkod = '2' "
        u"BEGIN SELECT RAISE(ABORT, 'disk error'); END"_s);
    QVERIFY(sales->tap("kaydet"));
    QVERIFY(env->platform.lastMessage().startsWith(QStringLiteral("SATIŞ KAYDEDİLEMEDİ")));
    QCOMPARE(sales->saleRowCount(), 0);
    QCOMPARE(sales->stockOf("1"), 10.0);
    // Heading, entry row and three products. The total is 1,50 + 12,30 + 1234,50 = 1248,30, and
    // 200,00 given leaves 200,00 − 1248,30 = −1048,30. The total is shown without a dot for the
    // thousands, the change with one.
    QCOMPARE(sales->rows(), 5);
    QCOMPARE(sales->caption("toplam"), QStringLiteral("1248,30"));
    QCOMPARE(sales->caption("verilen"), QStringLiteral("200,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("-1.048,30"));
    QVERIFY(env->platform.printed.isEmpty());

    // With the trigger gone the same cart is stored without scanning again. All three lines
    // arrive, and one receipt is printed.
    QSqlQuery(sales->data.sql()).exec(u"DROP TRIGGER refuse"_s);
    QVERIFY(sales->tap("nakit"));
    QCOMPARE(sales->saleRowCount(), 3);
    QCOMPARE(sales->stockOf("1234"), 1.0);
    QCOMPARE(env->platform.printed.size(), 1);
    QCOMPARE(sales->rows(), 2);
}

// A database held by another connection must lead to the same result as a refused write: a
// message, nothing lost from the cart, and a save that works once the lock is gone.
void SaleCompletionTest::lockedDatabaseKeepsCartUntilItIsFree()
{
    QVERIFY(sales->scan("1"));
    {
        // The lock needs a connection of its own, since SQLite does not shut a connection out by
        // its own transaction. The block ends this connection before the save is tried again.
        Database other(QStringLiteral("locker"), ProgramFolder::databaseFile());
        QSqlQuery lock(other.sql());
        QVERIFY(lock.exec(u"BEGIN EXCLUSIVE"_s));
        QVERIFY(sales->tap("kaydet"));
        QVERIFY(env->platform.lastMessage().startsWith(QStringLiteral("SATIŞ KAYDEDİLEMEDİ")));
        QCOMPARE(sales->rows(), 3);
        // Gives the lock back before the query and the connection go out of scope, so the second
        // save below finds the database free.
        QVERIFY(lock.exec(u"ROLLBACK"_s));
    }
    QVERIFY(sales->tap("kaydet"));
    QCOMPARE(sales->saleRowCount(), 1);
    QCOMPARE(sales->rows(), 2);
}

// A barcode is text and not a number. The letters and the dash must reach satislar unchanged, and
// the stock must be found by the same text, falling from 3 to 2.
void SaleCompletionTest::linesWithTextBarcodesAreStored()
{
    QVERIFY(sales->addProduct("ABC-1", "DEFTER", 5, 2, 3));
    sales->screen->sellBarcode(u"ABC-1"_s);  // as a product finder would hand it over
    QVERIFY(sales->tap("kaydet"));
    const QList<StoredLine> lines = storedLines(sales->data);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].barkod, QStringLiteral("ABC-1"));
    QCOMPARE(sales->stockOf("ABC-1"), 2.0);
}

// What the customer paid is what the reports count: the receipt's total, the sales report's
// footer and the Z report's turnover agree to the kuruş. Every total is worked out by hand.
void SaleCompletionTest::receiptSalesReportAndZReportAgree_data()
{
    // Lines are rounded before they are added. The weighed lines give 27,76 + 33,36 = 61,12, while
    // rounding the bare sum of 61,126 would give 61,13. The half kuruş of 10,575 goes up to 10,58,
    // and the edited line counts as 3,33, which with 27,76 makes 31,09.
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("total");
    // 1,115 kg × 24,90 = 27,7635 and 0,785 kg × 42,50 = 33,3625
    QTest::newRow("weighed lines") << u"weighed"_s << u"61,12"_s;
    // 3 then 1,5 more at 2,35: 4,5 × 2,35 = 10,575
    QTest::newRow("repeated scans") << u"repeated"_s << u"10,58"_s;
    // edited to 0,333 at 9,99 = 3,32667, beside 1,115 kg × 24,90
    QTest::newRow("edited line") << u"edited"_s << u"31,09"_s;
}

// Sells one of three carts and then looks for the same total in four places: the screen, the
// printed receipt, the footer of the sales report and the Z report. The texts differ only in what
// is put behind the figure.
void SaleCompletionTest::receiptSalesReportAndZReportAgree()
{
    QFETCH(QString, sale);
    QFETCH(QString, total);
    QVERIFY(sales->addProduct("4321", "KIYMA", 24.90, 20));
    QVERIFY(sales->addProduct("5678", "KASAR", 42.50, 30));
    QVERIFY(sales->addProduct("869", "ELMA", 2.35, 1.99));
    if (sale == u"weighed") {
        // A barcode printed by a scale carries product and weight together. In 2804321011150 the
        // digits 4321 are the barcode of KIYMA and 01115 is its weight, 1,115 kg. In the next one
        // 5678 is KASAR and 00785 is 0,785 kg.
        QVERIFY(sales->scan("2804321011150"));
        QVERIFY(sales->scan("2805678007850"));
    } else if (sale == u"repeated") {
        sales->edit(u"adet"_s)->setText(u"3"_s);
        QVERIFY(sales->scan("869"));
        sales->edit(u"adet"_s)->setText(u"1,5"_s);
        QVERIFY(sales->scan("869"));
    } else {
        QVERIFY(sales->scan("2804321011150"));
        QVERIFY(sales->scan("869"));
        // ELMA was scanned second, so its line is row 2.
        QVERIFY(sales->tapCell(2, 3));
        QVERIFY(sales->tap("adetdegis"));
        QLineEdit *quantity = sales->edit("adetdegis");
        // The old figure is selected so that the typed one replaces it. Typing by keyClicks()
        // sends the text through the key handling of the box, which setText() would pass by.
        quantity->selectAll();
        QTest::keyClicks(quantity, u"0,333"_s);
        QVERIFY(sales->tap("fiyatdegis"));
        QLineEdit *price = sales->edit("fiyatdegis");
        price->selectAll();
        QTest::keyClicks(price, u"9,99"_s);
        QVERIFY(sales->tap("urunislemlerikapat"));
    }
    QCOMPARE(sales->caption("toplam"), total);
    QVERIFY(sales->tap("nakit"));
    QCOMPARE(env->platform.printed.size(), 1);
    QVERIFY2(env->platform.printed.first().contains(u"\tTOPLAM TUTAR  :\t"_s + total + u"\r\n"_s),
             qPrintable(env->platform.printed.first()));

    satisraporlar &report = windows().get<satisraporlar>();
    // The report adds " TL." to its total, and the Z report further down a single space. Both
    // belong to the expected texts.
    QCOMPARE(report.findChild<DataGrid *>(u"TDBGrid1"_s)->footerText(6), total + u" TL."_s);
    zparogu &z = windows().get<zparogu>();
    showInFront(z);
    QVERIFY(QTest::qWaitForWindowActive(&z));
    QCOMPARE(z.findChild<QLineEdit *>(u"toplam"_s)->text(), total + u" "_s);
}

// The receipt is compared as one text, so line ends, tabs and the blanks before the colons count
// as much as the figures. KDV is contained in the price: 3,00 is made up of 2,50 and 0,50.
void SaleCompletionTest::receiptOfOneLine()
{
    sales->edit(u"adet"_s)->setText(u"2"_s);
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("nakit"));
    QCOMPARE(env->platform.printed.size(), 1);
    const QString expected = QString::fromUtf8(
        "\r\n Tarih 13.12.2024\r\n Saat 14:05:09\r\n FİŞ NO: 1-000001\r\nMüşteri :PEŞİN MÜŞTERİ\r\n\r\n"
        "SUT\r\n2 X 1,50 T.L. = 3,00 T.L.\r\n\r\n\r\n\r\n\tTOPLAM TUTAR  :\t3,00\r\n"
        // 3,00 at 20 %: 300 × 20 / 120 = 50 kuruş of KDV.
        "\tKDV %20 MATRAH:\t2,50\r\n\tKDV %20       :\t0,50\r\n\tTOPLAM KDV    :\t0,50\r\n\r\n"
        "\tTEŞEKKÜR EDERİZ\r\n\tMALİ DEĞERİ YOKTUR");
    QCOMPARE(env->platform.printed.first(), expected);
    QCOMPARE(sales->saleRowCount(), 1);
}

// The lines keep the order of the scans. Their amounts have a dot for the thousands, 1.234,50,
// while TOPLAM TUTAR has none: 1234,50 + 18,45 = 1252,95. The MATRAH is what remains after the
// rounded KDV, 1252,95 − 208,83 = 1044,12.
void SaleCompletionTest::receiptOfSeveralLines()
{
    QVERIFY(sales->scan("1234"));
    sales->edit(u"adet"_s)->setText(u"1,5"_s);
    QVERIFY(sales->scan("2"));
    QVERIFY(sales->tap("nakit"));
    const QString expected = QString::fromUtf8(
        "\r\n Tarih 13.12.2024\r\n Saat 14:05:09\r\n FİŞ NO: 1-000001\r\nMüşteri :PEŞİN MÜŞTERİ\r\n\r\n"
        "PEYNIR\r\n1 X 1.234,50 T.L. = 1.234,50 T.L.\r\n"
        "YOGURT\r\n1,5 X 12,30 T.L. = 18,45 T.L.\r\n\r\n\r\n\r\n"
        "\tTOPLAM TUTAR  :\t1252,95\r\n"
        // 125295 × 20 / 120 = 20882,5 kuruş, rounded once for the rate's total: 208,83.
        "\tKDV %20 MATRAH:\t1044,12\r\n\tKDV %20       :\t208,83\r\n"
        "\tTOPLAM KDV    :\t208,83\r\n\r\n\tTEŞEKKÜR EDERİZ\r\n\tMALİ DEĞERİ YOKTUR");
    // value(0) gives an empty text when nothing was printed, so the comparison fails with a
    // readable message where first() would stop the program.
    QCOMPARE(env->platform.printed.value(0), expected);
}

// The trigger refuses each insert into satislar, so no sale can be stored. A receipt must not
// exist for it, and the cart keeps its one line.
void SaleCompletionTest::receiptIsPrintedOnlyAfterSaleIsStored()
{
    QVERIFY(sales->scan("1"));
    QSqlQuery(sales->data.sql()).exec(
        u"CREATE TRIGGER refuse BEFORE INSERT ON satislar BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    sales->pressInBarcode(Qt::Key_F2);
    QVERIFY(env->platform.printed.isEmpty());
    QCOMPARE(sales->rows(), 3);
}

// A name read from a spreadsheet cell may hold line breaks and tabs.
void SaleCompletionTest::receiptPrintsANameWithALineBreakOnOneLine()
{
    // Each of the three control characters turns into one blank on the receipt, so the \r\n leaves
    // two blanks after ELMA and the tab leaves one before KG. A break kept as it is would split
    // the product line in two.
    QVERIFY(sales->addProduct("77", "ELMA\r\nKIRMIZI\tKG", 2, 1, 10));
    QVERIFY(sales->scan("77"));
    QVERIFY(sales->tap("nakit"));
    const QString expected = QString::fromUtf8(
        "\r\n Tarih 13.12.2024\r\n Saat 14:05:09\r\n FİŞ NO: 1-000001\r\nMüşteri :PEŞİN MÜŞTERİ\r\n\r\n"
        "ELMA  KIRMIZI KG\r\n1 X 2,00 T.L. = 2,00 T.L.\r\n\r\n\r\n\r\n"
        "\tTOPLAM TUTAR  :\t2,00\r\n"
        "\tKDV %20 MATRAH:\t1,67\r\n\tKDV %20       :\t0,33\r\n\tTOPLAM KDV    :\t0,33\r\n\r\n"
        "\tTEŞEKKÜR EDERİZ\r\n\tMALİ DEĞERİ YOKTUR");
    QCOMPARE(env->platform.printed.value(0), expected);
}

// The second column lists the messages the cashier sees: none when the receipt came out, one when
// it did not.
void SaleCompletionTest::missingPrinterStillStoresSale_data()
{
    QTest::addColumn<bool>("printerWorks");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("printed") << true << QStringList();
    QTest::newRow("no printer, or the printer refused the job")
        << false << QStringList{u"Satış kaydedildi, ancak fiş yazdırılamadı."_s};
}

// The sale comes first and the receipt second: a print that fails must not take the stored sale
// back.
void SaleCompletionTest::missingPrinterStillStoresSale()
{
    QFETCH(bool, printerWorks);
    env->platform.printerAvailable = printerWorks;
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("nakit"));
    QCOMPARE(sales->saleRowCount(), 1);
    // The cart is emptied although the receipt is missing. If it stayed, a second tap on the
    // button would store the same sale again.
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(env->platform.printed.size(), printerWorks ? 1 : 0);
    QTEST(env->platform.messageTexts(), "messages");
    QVERIFY(sales->barcodeHasFocus());
}

// The sale is always one PEYNIR at 1.234,50. A limit of exactly that amount already brings the
// notice, and a limit one kuruş higher, 1234,51, does not. Cash, card and the plain save are held
// to the same rule.
void SaleCompletionTest::saleAtTheInvoiceLimitTellsTheCashierFirst_data()
{
    QTest::addColumn<QString>("limit");    // faturalimiti, lira
    QTest::addColumn<QString>("payment");  // the button tapped for a sale of 1.234,50
    QTest::addColumn<bool>("storeFails");  // the database refuses the first store
    QTest::addColumn<QStringList>("messages");
    const QString invoice = u"Bu satış için fatura düzenlenmelidir"_s;
    const QString notSaved = u"SATIŞ KAYDEDİLEMEDİ!"_s;

    QTest::newRow("KAYDET at the limit")
        << u"1234,50"_s << u"kaydet"_s << false << QStringList{invoice};
    QTest::newRow("KAYDET VE YAZDIR over it")
        << u"1000"_s << u"nakit"_s << false << QStringList{invoice};
    QTest::newRow("card over it") << u"1000"_s << u"kredikarti"_s << false << QStringList{invoice};
    QTest::newRow("KAYDET under it") << u"1234,51"_s << u"kaydet"_s << false << QStringList();
    QTest::newRow("card under it") << u"1234,51"_s << u"kredikarti"_s << false << QStringList();
    QTest::newRow("usual limit of 12.000") << QString() << u"kaydet"_s << false << QStringList();
    // Told before the store, which then fails; tried again, the same sale is not told twice.
    QTest::newRow("a store that fails, then one that does")
        << u"1000"_s << u"kaydet"_s << true << QStringList{invoice, notSaved};
}

// The notice is an information with one OK; the sale is stored once the cashier has read it.
void SaleCompletionTest::saleAtTheInvoiceLimitTellsTheCashierFirst()
{
    QFETCH(QString, limit);
    QFETCH(QString, payment);
    QFETCH(bool, storeFails);
    QFETCH(QStringList, messages);
    // The screen was opened in init(), before this limit was written. The rows pass only if the
    // screen takes a new limit into account without being opened again.
    Ayar::write(SettingKeys::faturalimiti, limit);
    QVERIFY(sales->scan("1234"));
    if (storeFails)
        QSqlQuery(sales->data.sql())
            .exec(
                u"CREATE TRIGGER refuse BEFORE INSERT ON satislar BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    QVERIFY(sales->tap(payment));
    // The second try uses the cart that the failed store left behind. It adds no message, so the
    // list ends up with one notice and one failure, in that order.
    if (storeFails) {
        QCOMPARE(sales->saleRowCount(), 0);
        QSqlQuery(sales->data.sql()).exec(u"DROP TRIGGER refuse"_s);
        QVERIFY(sales->tap(payment));
    }
    QCOMPARE(sales->saleRowCount(), 1);
    // Only the first line of a message is compared, so the text below it may change without
    // breaking this test. The buttons are checked for each message: a single OK means that the
    // cashier is informed and not asked.
    QStringList told;  // each message's first line
    for (const FakePlatform::Message &message : env->platform.messages) {
        told << message.text.section(u'\n', 0, 0);
        QCOMPARE(message.buttons, QList<Platform::Button>{Platform::Button::Ok});
    }
    QCOMPARE(told, messages);
}

// The first answer is No and must leave cart and money as they were. The second is Yes, given
// through F3 and not through the button, and clears both without storing anything.
void SaleCompletionTest::cancelAsksAndClears()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("Resim4"));
    env->platform.answers.enqueue(Platform::Button::No);
    QVERIFY(sales->tap("satisiptal"));
    const FakePlatform::Message question = env->platform.messages.last();
    QCOMPARE(question.text, QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  "));
    QCOMPARE(question.icon, Platform::Icon::Warning);
    // No is the default, so an Enter pressed by mistake keeps the sale.
    QCOMPARE(question.defaultButton, Platform::Button::No);
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->caption("verilen"), QStringLiteral("50,00"));
    env->platform.answers.enqueue(Platform::Button::Yes);
    sales->pressInBarcode(Qt::Key_F3);
    QCOMPARE(sales->rows(), 2);
    QCOMPARE(sales->caption("verilen"), QStringLiteral("0,00"));
    QCOMPARE(sales->saleRowCount(), 0);
}

// A sale with nothing but keys, as a scanner with Enter produces it. The second scan of 1 raises
// the first line to 2 and adds no line, so four scans make three lines.
void SaleCompletionTest::keyboardOnlySale()
{
    // The zeros in front belong to the barcode: the stored line must say 0001, not 1, which is the
    // barcode of SUT.
    QVERIFY(sales->addProduct("0001", "MUZ", 10, 6, 5));
    QLineEdit *barkod = sales->edit("barkod");
    // The same box takes all the codes one after the other, so it has to be empty again after each
    // Enter. In the last code 0001 is the product and 01500 the weight of 1,5 kg, which makes 1,5
    // × 10 = 15,00 and lowers the stock from 5 to 3,5.
    for (const char *barcode : {"1", "2", "1", "2800001015000"}) {
        QTest::keyClicks(barkod, QString::fromLatin1(barcode));
        QTest::keyClick(barkod, Qt::Key_Return);
    }
    QTest::keyClick(barkod, Qt::Key_F1);
    const QList<StoredLine> lines = storedLines(sales->data);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].barkod, QStringLiteral("1"));
    QCOMPARE(lines[0].adet, 2.0);
    QCOMPARE(lines[1].adet, 1.0);
    QCOMPARE(lines[2].barkod, QStringLiteral("0001"));
    QCOMPARE(lines[2].adet, 1.5);  // a scale reading of 1,5 kg
    QCOMPARE(lines[2].toplam, 15.0);
    QCOMPARE(sales->stockOf("1"), 8.0);
    QCOMPARE(sales->stockOf("2"), 3.0);
    QCOMPARE(sales->stockOf("0001"), 3.5);
}

// A quick button without a product has nothing to sell, so a plain tap opens the panel that sets
// it up. The panel shows the number of the tapped button, which tells the save where its settings
// go.
void SaleCompletionTest::quickButtonsStartBlankAndOpenPanel()
{
    for (int i = 0; i < 8; ++i)
        QCOMPARE(sales->caption(QStringLiteral("kisayol_%1").arg(i)), QString());
    QVERIFY(sales->tap("kisayol_3"));
    QVERIFY(sales->widget("Frame2")->isVisible());
    QCOMPARE(sales->edit("kisayolhangisi")->text(), QStringLiteral("3"));
    QVERIFY(sales->tap("kisayolkapat"));
    QVERIFY(!sales->widget("Frame2")->isVisible());
    QVERIFY(sales->barcodeHasFocus());
}

// Takes one button through its whole life: set up, shown, sold, opened again and cleared. The name
// is free text and the barcode decides what is sold, so the button reads EKMEK and sells YOGURT.
void SaleCompletionTest::quickButtonIsSavedSoldAndCleared()
{
    auto *button5 = control<GradientButton>(sales->screen, "kisayol_5");
    // The right button of the mouse opens the panel whether or not the button has a product. The
    // plain click further down sells once a product is set.
    QTest::mouseClick(button5, Qt::RightButton);
    QVERIFY(sales->widget("Frame2")->isVisible());
    // What the product finder hands over.
    sales->screen->fillQuickButtonPanel(u"2"_s, u"EKMEK\nikinci satır"_s);
    QVERIFY(sales->tap("kisayolkaydet"));
    QCOMPARE(storedSetting(QStringLiteral("hizlibarkod5")), QStringLiteral("2"));
    // Only the first line of the name is kept, both in the setting and on the button. The settings
    // carry the number of the button at their end.
    QCOMPARE(storedSetting(QStringLiteral("hizliurun5")), QStringLiteral("EKMEK"));
    QCOMPARE(button5->caption(), QStringLiteral("EKMEK"));
    // Button 5 stands in the left column of the second row.
    const auto *button0 = control<GradientButton>(sales->screen, "kisayol_0");
    const auto *button3 = control<GradientButton>(sales->screen, "kisayol_3");
    QCOMPARE(button5->x(), button0->x());
    QVERIFY(button5->y() > button0->y());
    QCOMPARE(button5->y(), button3->y());

    QVERIFY(sales->tap("tus_2"));  // "3"
    QVERIFY(sales->tap(button5));
    QCOMPARE(sales->cell(1, 2), QStringLiteral("YOGURT"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("3"));

    // Opening the panel again must bring back what was stored, so that a small change does not
    // mean picking the product anew.
    QTest::mouseClick(button5, Qt::RightButton);
    QCOMPARE(control<QTextEdit>(sales->screen, "hizliurunadi")->toPlainText(),
             QStringLiteral("EKMEK"));
    QCOMPARE(sales->edit("kisayolbarkod")->text(), QStringLiteral("2"));
    QVERIFY(sales->tap("kisayolsil"));
    QCOMPARE(storedSetting(QStringLiteral("hizlibarkod5")), QString());
    QCOMPARE(storedSetting(QStringLiteral("hizliurun5")), QString());
    QCOMPARE(button5->caption(), QString());
}

// A save without a product is refused, and the panel stays open so that the product can still be
// picked.
void SaleCompletionTest::quickButtonNeedsProduct()
{
    QVERIFY(sales->tap("kisayol_1"));
    QVERIFY(sales->tap("kisayolkaydet"));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("ÖNCE ÜRÜN SEÇİN"));
    QVERIFY(sales->widget("Frame2")->isVisible());
}

// Covers the two halves of a broken setting. A name without a barcode does nothing at all, while a
// barcode that is not in the catalogue opens the frame for unknown products with that barcode
// filled in.
void SaleCompletionTest::quickButtonWithMissingBarcode()
{
    storeSetting(QStringLiteral("hizliurun0"), u"BOS"_s);
    storeSetting(QStringLiteral("hizliurun1"), u"KAYIP"_s);
    storeSetting(QStringLiteral("hizlibarkod1"), u"7777"_s);
    // The captions have to be read from the settings just written, so the screen is built again.
    // The old fixture goes first, then its windows, then the deletions still waiting, which would
    // otherwise not run before control returns to the event loop.
    sales.reset();
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sales = std::make_unique<SalesFixture>(*env);
    QCOMPARE(sales->caption("kisayol_0"), QStringLiteral("BOS"));
    QVERIFY(sales->tap("kisayol_0"));  // a name without a barcode adds nothing
    QCOMPARE(sales->rows(), 2);
    QVERIFY(!sales->widget("urunbulunamadıframesi")->isVisible());
    QVERIFY(sales->tap("kisayol_1"));  // a barcode no longer in the catalogue
    QVERIFY(sales->widget("urunbulunamadıframesi")->isVisible());
    QCOMPARE(sales->edit("bulunulamayaurun")->text(), QStringLiteral("7777"));
}

// A very long name is cut to 254 characters and must not push the button or the cart grid out of
// place.
void SaleCompletionTest::longQuickButtonNamesKeepLayout()
{
    const QRect before = sales->widget("kisayol_7")->geometry();
    const QRect gridBefore = sales->grid()->geometry();
    storeSetting(QStringLiteral("hizliurun7"), QString(300, QLatin1Char('W')));
    sales->screen->kisayolyukle();
    // Lets a change of layout that is still waiting take place. Without it the positions below
    // could be compared before anything had moved.
    QApplication::processEvents();
    QCOMPARE(sales->caption("kisayol_7").size(), 254);
    QCOMPARE(sales->widget("kisayol_7")->geometry(), before);
    QCOMPARE(sales->grid()->geometry(), gridBefore);
}

void SaleCompletionTest::longPressIsAClickButOnQuickButtons_data()
{
    // A slow, firm press of 0.9 s on a line of SUT; quick button 0 sells YOGURT.
    QTest::addColumn<QString>("button");
    // A stored sale shows as 1 stored row and an empty cart of 2 rows. In the other cases the SUT
    // line is still there, which makes 3. For the quick button this also proves that YOGURT was
    // not sold on top of opening the panel.
    QTest::addColumn<int>("storedRows");
    QTest::addColumn<int>("cartRows");
    QTest::addColumn<QString>("quantityBox");
    QTest::addColumn<bool>("quickPanel");
    QTest::newRow("KAYDET stores the sale") << "kaydet" << 1 << 2 << "" << false;
    QTest::newRow("KAYDET VE YAZDIR stores the sale") << "nakit" << 1 << 2 << "" << false;
    QTest::newRow("quantity key types") << "tus_0" << 0 << 3 << "1" << false;
    QTest::newRow("quick button edits") << "kisayol_0" << 0 << 3 << "" << true;
}

void SaleCompletionTest::longPressIsAClickButOnQuickButtons()
{
    QFETCH(QString, button);
    storeSetting(QStringLiteral("hizliurun0"), u"YOGURT"_s);
    storeSetting(QStringLiteral("hizlibarkod0"), u"2"_s);
    // The settings were written after the screen was built, so the buttons have to load them
    // again.
    sales->screen->kisayolyukle();
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->hold(button, 900));
    QTEST(sales->saleRowCount(), "storedRows");
    QTEST(sales->rows(), "cartRows");
    QTEST(sales->edit("adet")->text(), "quantityBox");
    QTEST(sales->widget("Frame2")->isVisible(), "quickPanel");
}

// Walks the price check through an empty entry, hits, a miss and closing. The cart must come out
// unchanged, with its one SUT line, and the barcode box must have the focus again.
void SaleCompletionTest::priceCheck()
{
    QVERIFY(sales->scan("1"));
    sales->pressInBarcode(Qt::Key_F4);
    QVERIFY(sales->widget("fiyatgorframe")->isVisible());
    QLineEdit *entry = sales->edit("fiyargorbarkodu");
    QCOMPARE(QApplication::focusWidget(), entry);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Önce ürün barkod okutun "));
    QTest::keyClicks(entry, u"12,34"_s);  // the comma is dropped
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(sales->edit("fiyargoradi")->text(), QStringLiteral("PEYNIR"));
    QCOMPARE(sales->edit("fiyargorbarkodu2")->text(), QStringLiteral("1234"));
    QCOMPARE(sales->edit("fiyargorfiyati")->text(), QStringLiteral("1.234,50"));
    // The entry box is emptied after each lookup, so the next scan does not end up behind the old
    // barcode.
    QCOMPARE(entry->text(), QString());
    QTest::keyClicks(entry, u"2"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(sales->edit("fiyargoradi")->text(), QStringLiteral("YOGURT"));
    QTest::keyClicks(entry, u"999"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("ÜRÜN BULUNAMADI"));
    // The YOGURT found before must be gone. Its name and price left standing beside the message
    // would look like the answer for 999.
    QCOMPARE(sales->edit("fiyargoradi")->text(), QString());
    // Leaves a found product and a half-typed barcode in the boxes, so that closing has something
    // to clear in each of them.
    QTest::keyClicks(entry, u"2"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClicks(entry, u"55"_s);
    QVERIFY(sales->tap("fiyargorkapat"));
    QVERIFY(!sales->widget("fiyatgorframe")->isVisible());
    for (const char *box : {"fiyargorbarkodu", "fiyargorbarkodu2", "fiyargoradi", "fiyargorfiyati"})
        QCOMPARE(sales->edit(box)->text(), QString());
    QCOMPARE(sales->rows(), 3);
    QVERIFY(sales->barcodeHasFocus());
}

// Looks up one price while the database works and another after its files were wiped under the
// open screen.
void SaleCompletionTest::priceCheckWithDatabaseFailingWhileOpen()
{
    QVERIFY(sales->addCatalogue(3000));
    QVERIFY(sales->tap("fiyatgor"));
    QLineEdit *entry = sales->edit("fiyargorbarkodu");
    QTest::keyClicks(entry, u"100000"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    QCOMPARE(sales->edit("fiyargorfiyati")->text(), QStringLiteral("2,00"));
    QVERIFY(sales->wipeDatabaseFiles());
    QTest::keyClicks(entry, u"102999"_s);
    QTest::keyClick(entry, Qt::Key_Return);
    // The product may well exist: the price check says that it could not read, not that there
    // is no such product, and keeps the barcode for another try.
    QCOMPARE(env->platform.messages.size(), 1);
    QVERIFY2(env->platform.lastMessage().startsWith(u"Veritabanı dosyası okunamadı"_s)
                 && env->platform.lastMessage().endsWith(u"Fiyat okunamadı: bağlantı düzelince"
                                                         " barkodu yeniden okutun."_s),
             qPrintable(env->platform.lastMessage()));
    // The result of the first lookup has to go, so that 2,00 is not taken for the price of the
    // barcode that could not be read.
    for (const char *box : {"fiyargorbarkodu2", "fiyargoradi", "fiyargorfiyati"})
        QCOMPARE(sales->edit(box)->text(), QString());
    // The barcode stays but is selected: Enter tries it again, and a new scan replaces it.
    QCOMPARE(entry->selectedText(), u"102999"_s);
    QCOMPARE(QApplication::focusWidget(), entry);
}

// Two pieces show the difference: 2 × 1,26 = 2,52, while the unrounded price would give 2 × 1,255
// = 2,51. The profit follows the shown price as well, 2,52 − 2 × 1,00 = 0,52.
void SaleCompletionTest::storedFiguresFollowTheShownPrice()
{
    // A catalogue price with three decimals: the line shows it to two, and the sale stores
    // the figure the line shows.
    QVERIFY(sales->addProduct("5", "SAKIZ", 1.255, 1, 10));
    sales->edit(u"adet"_s)->setText(u"2"_s);
    QVERIFY(sales->scan("5"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("1,26"));
    QCOMPARE(sales->cell(1, 5), QStringLiteral("2,52"));
    QVERIFY(sales->tap("kaydet"));
    const QList<StoredLine> lines = storedLines(sales->data);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].fiyat, 1.26);
    QCOMPARE(lines[0].toplam, 2.52);
    QCOMPARE(lines[0].kar, 0.52);
}

// Presses the keys one after another on the same cart. The line of SUT must survive them until F1
// stores it.
void SaleCompletionTest::functionKeys()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("vkCommand5"));
    sales->pressInBarcode(Qt::Key_F5);  // RAPORLAR, like every bottom-row command, ends the mode
    QVERIFY(!sales->widget("Shape1")->isVisible());
    QVERIFY(!sales->widget("vkCommand3")->isEnabled());  // nobody logged in as a manager
    sales->pressInBarcode(Qt::Key_F6);
    QVERIFY(sales->barcodeHasFocus());
    sales->pressInBarcode(Qt::Key_F10);
    QVERIFY(sales->screen->isMinimized());
    // F10 has minimised the screen, so it is brought back before the next key is sent.
    sales->screen->showNormal();
    QCOMPARE(sales->rows(), 3);
    sales->pressInBarcode(Qt::Key_F1);
    QCOMPARE(sales->saleRowCount(), 1);
}

void SaleCompletionTest::otherWindowsOpenInFront()
{
    // Each window comes to the front; closing it gives the scanner its barcode box back.
    const auto closeWith = [this](QWidget *window, const char *button) {
        // Moves the focus away from the barcode box first. Otherwise the check at the end could
        // pass without the closing window having done anything.
        sales->edit("adet")->setFocus();
        if (!tap(control<QWidget>(window, QString::fromLatin1(button))))
            return false;
        // Carries out the deletion of the closed window now, since the test does not return to the
        // event loop in between. The focus is checked after that.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return sales->barcodeHasFocus();
    };
    sales->pressInBarcode(Qt::Key_F5);
    QVERIFY(shown<raporlarmenu>());
    QVERIFY(closeWith(windows().existing<raporlarmenu>(), "vkCommand3"));
    sales->pressInBarcode(Qt::Key_F7);
    QVERIFY(shown<menu>());
    QVERIFY(closeWith(windows().existing<menu>(), "kapat"));
    sales->pressInBarcode(Qt::Key_F8);
    QVERIFY(shown<hallimzda>());
    QVERIFY(closeWith(windows().existing<hallimzda>(), "urunbulunamadikapat"));
    // This window has no button to close it: a click on the clock label opens it and a click on
    // the window itself closes it, so closeWith() does not fit here.
    QTest::mouseClick(sales->widget("saat"), Qt::LeftButton);
    QVERIFY(shown<saatt>());
    sales->edit("adet")->setFocus();
    QTest::mouseClick(windows().existing<saatt>(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown<saatt>());
    QVERIFY(sales->barcodeHasFocus());
}

// Tries three ways of closing: F9, the close box of the window and the button. The first two are
// answered with No and must leave the screen open, with cart and money untouched after F9: 50,00 −
// 1,50 = 48,50.
void SaleCompletionTest::closeQuestion()
{
    QVERIFY(sales->scan("1"));
    QVERIFY(sales->tap("Resim4"));
    env->platform.answers.enqueue(Platform::Button::No);
    sales->pressInBarcode(Qt::Key_F9);
    const FakePlatform::Message question = env->platform.messages.last();
    QCOMPARE(question.text, QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?"));
    QCOMPARE(question.title, QStringLiteral("Program kapatma"));
    QCOMPARE(question.defaultButton, Platform::Button::No);
    QCOMPARE(question.icon, Platform::Icon::Question);
    QVERIFY(sales->screen->isVisible());
    QCOMPARE(sales->rows(), 3);
    QCOMPARE(sales->caption("verilen"), QStringLiteral("50,00"));
    QCOMPARE(sales->caption("kalan"), QStringLiteral("48,50"));
    QCOMPARE(sales->edit("ver2")->text(), QStringLiteral("50,00"));
    env->platform.answers.enqueue(Platform::Button::No);
    sales->screen->close();  // the window's close box asks too
    QVERIFY(sales->screen->isVisible());
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(sales->tap("kapat"));
    QVERIFY(!sales->screen->isVisible());
    // After Yes no window may remain registered, and the sale still in the cart is dropped without
    // being stored.
    QCOMPARE(windows().count(), 0);
    QCOMPARE(sales->saleRowCount(), 0);
}

// The labels are refreshed while the event loop runs, so the test waits for the new text with
// QTRY_COMPARE. After midnight it waits for the date and then reads the time at once, so the time
// must not be refreshed later than the date.
void SaleCompletionTest::clockShowsTimeAndDate()
{
    auto *clock = control<QLabel>(sales->screen, "saat");
    auto *date = control<QLabel>(sales->screen, "tarih");
    QTRY_COMPARE(clock->text(), QStringLiteral("14:05:09"));
    QCOMPARE(date->text(), QStringLiteral("13.12.2024"));
    env->platform.fixedNow = QDateTime(QDate(2024, 12, 14), QTime(0, 0, 1));
    QTRY_COMPARE(date->text(), QStringLiteral("14.12.2024"));
    QCOMPARE(clock->text(), QStringLiteral("00:00:01"));
}

// The role counts when the screen is built, so the manager's login is followed by closing the old
// screen and opening a new one. The waiting deletions are run in between so that the two do not
// exist side by side.
void SaleCompletionTest::productsDisabledUntilManagerLogin()
{
    QVERIFY(!sales->widget("vkCommand3")->isEnabled());
    session().yoneticimi = 1;
    sales.reset();
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->widget("vkCommand3")->isEnabled());
}

// The picked barcode is put into its box at once but sold later from the event loop. The quantity
// typed before has to last until then: 3 × 12,30 = 36,90.
void SaleCompletionTest::pickedProductIsSoldOnceTheFinderHasClosed()
{
    sales->edit(u"adet"_s)->setText(u"3"_s);
    sales->screen->sellPickedBarcode(u"2"_s);
    QCOMPARE(sales->edit("barkod")->text(), QStringLiteral("2"));
    QCOMPARE(sales->rows(), 2);  // not yet: the finder is still closing
    QTRY_COMPARE(sales->rows(), 3);
    QCOMPARE(sales->cell(1, 2), QStringLiteral("YOGURT"));
    QCOMPARE(sales->cell(1, 3), QStringLiteral("3"));
    QCOMPARE(sales->caption("toplam"), QStringLiteral("36,90"));
    QVERIFY(sales->barcodeHasFocus());
}

// Switches the role of an open screen, with a line already in the cart. The manager may change its
// price, while the cashier may change the quantity and nothing else.
void SaleCompletionTest::cashierRoleLocksProductsAndPrice()
{
    session().yoneticimi = 1;
    sales.reset();
    windows().closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sales = std::make_unique<SalesFixture>(*env);
    QVERIFY(sales->scan("1"));
    sales->screen->applyRole(true);
    QVERIFY(sales->widget("vkCommand3")->isEnabled());
    QVERIFY(sales->tapCell(1, 4));
    QVERIFY(sales->edit("fiyatdegis")->isEnabled());
    // Leaves the editing panel without a change, so the cashier's part starts from 1 piece at
    // 1,50.
    QVERIFY(sales->tap("vazgecc"));

    sales->screen->applyRole(false);
    QVERIFY(!sales->widget("vkCommand3")->isEnabled());
    QVERIFY(sales->tapCell(1, 3));
    QVERIFY(!sales->edit("fiyatdegis")->isEnabled());
    QVERIFY(sales->tap("duzenlemetusu_16"));  // "2" into the quantity
    QVERIFY(sales->tap("urunislemlerikapat"));
    // The key was pressed without tapping the quantity box first, so the 2 goes behind the 1 and
    // gives 12. The price must still be the old one.
    QCOMPARE(sales->cell(1, 3), QStringLiteral("12"));
    QCOMPARE(sales->cell(1, 4), QStringLiteral("1,50"));
}

// Makes a main() with a QApplication, which the windows under test need. The include after it is
// required because the class with Q_OBJECT is declared in a .cpp file, where moc's output has to
// be pulled in by hand.
QTEST_MAIN(SaleCompletionTest)
#include "tst_salecompletion.moc"
