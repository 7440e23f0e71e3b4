/*
 * Tests the product list window through its fixture: opening, filtering, sorting, selecting,
 * saving, closing and exporting. Most tests store a catalogue with openOn, act on the grid by
 * touch, and compare shownNumbers, the product numbers in displayed order joined by commas. Filter
 * text, sort order and the selection recorded in the box sutun2 are the state that the tests
 * follow across re-reads and reopening. The database connection has to be open before the fixture
 * is built, and the products have to be stored before the list opens.
 */
#include "data/database.h"
#include "finger.h"
#include "gridcases.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "productlistfixture.h"
#include "products/urunler.h"
#include "sales/satisekrani.h"
#include "session/sessionstate.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using namespace GridCases;

// The list's own products for the tests other than the grid's filter and sort cases.
const QList<ProductRow> &shortCatalogue()
{
    // Built once and returned by reference. The numbers must run from 1 without gaps, because the
    // expected strings name products by them while the database assigns its own. The purchase
    // price stands before the sale price. "KO" is the filter used most and matches KOLA 1 LT,
    // TAKOZ and KOKO, that is 1, 4 and 7.
    static const QList<ProductRow> rows{
        {1, "8690000000011", QStringLiteral("KOLA 1 LT"), 2.5, 3.75, 5},
        {2, "8690000000028", QStringLiteral("ILIK SÜT"), 10, 12.5, 15},
        {3, "8690000000035", QStringLiteral("ÇAY"), 1234.5, 1500, 50},
        {4, "8690000000042", QStringLiteral("TAKOZ"), 2.5, 2.5, 5.5},
        {5, "8690000000059", QStringLiteral("ŞEKER 'TOZ' 50%"), 7, 9, -2},
        {6, "0012345678905", QStringLiteral("SU"), 0.5, 1, 0},
        {7, "8690000000073", QStringLiteral("KOKO"), 3, 4, 7},
        {8, "8690000000080", QStringLiteral("İNCİ"), 1, 2, 5},
    };
    return rows;
}

}  // namespace

// Each test, and each data row, gets its own environment and database from init, so product
// numbers start again at 1.
class ProductListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensMaximisedInFrontOnce();
    void cashierCannotOpenIt();
    void groupColumnShowsAndFilters_data();
    void groupColumnShowsAndFilters();
    void filterCells_data();
    void filterCells();
    void headerTapsAlternate_data();
    void headerTapsAlternate();
    void recordedSelectionIsTheHighlightedRow();
    void savingRereadsFilteredAndUnsorted();
    void closingDiscardsAndFocusesTheSalesBarcode();
    void exportWritesTheShownRows();

private:
    // Stores the products in order (a fresh database numbers them as their `no` says) and opens
    // the list on them.
    [[nodiscard]] bool openOn(const QList<ProductRow> &rows);

    // products is built on *env, so env comes first here and in init, and is the last to go in
    // cleanup.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ProductListFixture> products;
};

// baglantiac opens the connection that baglanti() hands out. It is checked before the fixture is
// built, so a database that did not open fails here and not later inside a test.
void ProductListTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().isOpen());
    products = std::make_unique<ProductListFixture>(*env);
}

// The window and its fixture go before the environment they were built on. Whatever endTest
// reports as left over fails the test.
void ProductListTest::cleanup()
{
    products.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// addProduct takes the sale price before the purchase price, the reverse of the order in
// ProductRow, so the fields are passed by name. It stops at the first product that cannot be
// stored, and the list is then not opened.
bool ProductListTest::openOn(const QList<ProductRow> &rows)
{
    for (const ProductRow &row : rows)
        if (!products->sales.addProduct(QString::fromLatin1(row.barkod), row.urun, row.satis,
                                        row.alis, row.stok))
            return false;
    return products->open();
}

void ProductListTest::opensMaximisedInFrontOnce()
{
    QVERIFY(openOn(shortCatalogue()));
    urunler *list = products->list;
    // The fixture notes this at opening, because it gives the window a size of its own afterwards
    // and the state can no longer be read from the window.
    QVERIFY(products->openedMaximised);
    QCOMPARE(list->windowTitle(), QStringLiteral("ÜRÜN LİSTESİ"));
    QVERIFY(list->windowFlags().testFlag(Qt::Tool));  // not in the task bar
    QVERIFY(!list->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!list->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(control<QLabel>(list, QStringLiteral("Label1"))->text(),
             QStringLiteral("KIRMIZI ALANLARDAN ARAMA YAPABİLİRSİNİZ"));
    QVERIFY(!products->editorShown());
    // sutun2 holds the number of the selected product for the program's own use and is never shown
    // to the cashier.
    QVERIFY(!products->widget(QStringLiteral("sutun2"))->isVisible());
    QCOMPARE(products->shownNumbers(), QStringLiteral("1,2,3,4,5,6,7,8"));
    // Row 2 is ÇAY, bought at 1234.5, and row 3 is TAKOZ with 5.5 in stock: prices get two
    // decimals, while stock gets only as many as it needs.
    QCOMPARE(products->grid()->shownText(2, Alis), QStringLiteral("1.234,50"));
    QCOMPARE(products->grid()->shownText(3, Stok), QStringLiteral("5,5"));
    const QStringList tips{QStringLiteral("Ürün ekler"), QStringLiteral("Seçili ürünü düzenle"),
                           QStringLiteral("Seçili ürünü sil"), QStringLiteral("Excel e kaydeder")};
    const QStringList names{QStringLiteral("kisiekleme2"), QStringLiteral("duzenle2"),
                            QStringLiteral("kisisil2"), QStringLiteral("excelekaydet")};
    // Tips and names are paired by position, so both lists must be kept in the same order.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(products->widget(names[i])->toolTip(), tips[i]);

    // F6 on the sales screen, in subtract mode, only brings the open list to the front.
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("KO")));
    showInFront(*products->sales.screen);
    QVERIFY(QTest::qWaitForWindowActive(products->sales.screen));
    products->sales.screen->focusBarcode();
    QVERIFY(products->sales.tap(QStringLiteral("vkCommand5")));  // "Para eksilt"
    // Checked before F6 is pressed, so that finding the mode off afterwards proves that the key
    // ended it.
    QVERIFY(products->sales.screen->till().tender().subtracting());
    products->sales.pressInBarcode(Qt::Key_F6);
    QVERIFY(!products->sales.screen->till().tender().subtracting());
    // The same pointer, with its filter still in place, shows that the open window was brought
    // forward and not replaced.
    QCOMPARE(windows().existing<urunler>(), list);
    QVERIFY(QTest::qWaitForWindowActive(list));
    QCOMPARE(list->windowState(), Qt::WindowNoState);  // the fixture's size is kept
    QCOMPARE(products->grid()->filterText(Urun), QStringLiteral("KO"));
    QCOMPARE(products->shownNumbers(), QStringLiteral("1,4,7"));
}

// Tries both ways to the list, the F6 key and the button, once the manager's role is gone. The
// list that openOn opened is closed and deleted first, otherwise the final lookup would find that
// one.
void ProductListTest::cashierCannotOpenIt()
{
    QVERIFY(openOn(shortCatalogue()));
    products->list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    products->sales.screen->applyRole(false);
    products->sales.screen->focusBarcode();
    products->sales.pressInBarcode(Qt::Key_F6);
    // The tap is expected to fail: a cashier must not be able to reach the button at all.
    QVERIFY(!products->sales.tap(QStringLiteral("vkCommand3")));
    QVERIFY(!windows().existing<urunler>());
}

// lastShownGroup is the group of the bottom row. Without a filter that is product 8, which has no
// group, hence the empty string.
void ProductListTest::groupColumnShowsAndFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("lastShownGroup");
    // 1 and 2 are in İÇECEK, 3 in TEMİZLİK, the others in no group.
    QTest::newRow("no filter") << QString() << u"1,2,3,4,5,6,7,8"_s << QString();
    QTest::newRow("one group") << u"TEM"_s << u"3"_s << QStringLiteral("TEMİZLİK");
    // In Turkish the capital of i is the dotted İ, so "içecek" has to match İÇECEK.
    QTest::newRow("Turkish lower case: içecek") << QStringLiteral("içecek") << u"1,2"_s
                                                << QStringLiteral("İÇECEK");
    QTest::newRow("a letter both groups hold") << u"K"_s << u"1,2,3"_s
                                               << QStringLiteral("TEMİZLİK");
}

// The REYON column shows each product's group and filters like the other columns.
void ProductListTest::groupColumnShowsAndFilters()
{
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    QFETCH(QString, lastShownGroup);
    constexpr int grupColumn = 7;
    // openOn would open the list straight away, but the groups must be stored between adding the
    // products and opening, so its loop is repeated here.
    for (const ProductRow &row : shortCatalogue())
        QVERIFY(products->sales.addProduct(QString::fromLatin1(row.barkod), row.urun, row.satis,
                                           row.alis, row.stok));
    QVERIFY(baglanti().setGroupOfProducts({1, 2}, QStringLiteral("İÇECEK")));
    QVERIFY(baglanti().setGroupOfProducts({3}, QStringLiteral("TEMİZLİK")));
    QVERIFY(products->open());
    QCOMPARE(products->grid()->model()->headerData(grupColumn, Qt::Horizontal).toString(),
             u"REYON"_s);
    if (!filter.isEmpty())
        QVERIFY(typeFilter(products->grid(), grupColumn, filter));
    QCOMPARE(products->shownNumbers(), shown);
    // shownRowCount() - 1 needs at least one row, which each filter in the table leaves.
    QCOMPARE(products->grid()->shownValue(products->grid()->shownRowCount() - 1, grupColumn)
                 .toString(),
             lastShownGroup);
}

void ProductListTest::filterCells_data()
{
    addFilterCases();
}

// A filter's position in the list is its column. Empty entries are skipped, and the others are
// typed one after another and apply together.
void ProductListTest::filterCells()
{
    QFETCH(QStringList, filters);
    QFETCH(QString, shown);
    QVERIFY(openOn(catalogue()));
    for (int column = 0; column < filters.size(); ++column)
        if (!filters[column].isEmpty())
            QVERIFY(typeFilter(products->grid(), column, filters[column]));
    QCOMPARE(products->shownNumbers(), shown);
    // Typing goes on in the filter cell.
    if (!filters.join(QString()).isEmpty())
        QVERIFY(QApplication::focusWidget()
                && QApplication::focusWidget()->objectName().startsWith(QStringLiteral("filtre_")));
}

void ProductListTest::headerTapsAlternate_data()
{
    addSortCases();
}

// Taps the headers in the given order. The result depends on the whole sequence, since repeated
// taps on a column change direction.
void ProductListTest::headerTapsAlternate()
{
    QFETCH(QList<int>, taps);
    QFETCH(QString, shown);
    QVERIFY(openOn(catalogue()));
    for (int column : taps)
        QVERIFY(tapHeader(products->grid(), column));
    QCOMPARE(products->shownNumbers(), shown);
    // A header tap leaves the focus in the grid, whereas typing a filter leaves it in the filter
    // cell.
    QVERIFY(products->grid()->hasFocus());
}

// The recorded selection is the highlighted row, the one DÜZENLE and SİL act on.
void ProductListTest::recordedSelectionIsTheHighlightedRow()
{
    QVERIFY(openOn(shortCatalogue()));
    QLineEdit *sutun2 = products->box(QStringLiteral("sutun2"));
    QCOMPARE(sutun2->text(), QString());
    // Shown row 2 is product 3, since rows count from 0 and numbers from 1. The Down key then
    // moves on to product 4.
    QVERIFY(products->tapRow(2));
    QCOMPARE(sutun2->text(), QStringLiteral("3"));
    QTest::keyClick(products->grid(), Qt::Key_Down);
    QCOMPARE(products->grid()->currentValue(No).toInt(), 4);
    QCOMPARE(sutun2->text(), QStringLiteral("4"));
    // A filter that hides the touched row highlights nothing; widening it highlights the
    // touched row again.
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("KOL")));
    // Product 4 is TAKOZ, which "KOL" hides. Having no current row at this point keeps an edit or
    // deletion from hitting a product that the user cannot see.
    QVERIFY(!products->grid()->hasCurrentRow());
    QVERIFY(clearFilter(products->grid(), Urun));
    QCOMPARE(products->grid()->currentValue(No).toInt(), 4);
    QCOMPARE(sutun2->text(), QStringLiteral("4"));
}

// Saving a new product reads the list again: the filter stays, the sort is dropped, and the grid
// still remembers the direction of its next sort.
void ProductListTest::savingRereadsFilteredAndUnsorted()
{
    QVERIFY(openOn(shortCatalogue()));
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("KO")));
    QVERIFY(tapHeader(products->grid(), Urun));
    QVERIFY(tapHeader(products->grid(), Urun));
    // Two taps sort by name descending: TAKOZ, KOLA 1 LT, KOKO.
    QCOMPARE(products->shownNumbers(), QStringLiteral("4,1,7"));

    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(products->typeInto(QStringLiteral("barkod2"), QStringLiteral("555")));
    QVERIFY(products->typeInto(QStringLiteral("urun2"), QStringLiteral("kokoreç")));
    QVERIFY(products->typeInto(QStringLiteral("fiyat"), QStringLiteral("90")));
    QVERIFY(products->tap(QStringLiteral("kayit")));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Eklendi")});
    // The new product gets number 9 and passes the "KO" filter, though it was typed in lower case.
    // It stands last because the list is back in stored order.
    QCOMPARE(products->shownNumbers(), QStringLiteral("1,4,7,9"));
    QCOMPARE(products->grid()->filterText(Urun), QStringLiteral("KO"));
    // The alternation goes on where it was.
    QVERIFY(tapHeader(products->grid(), Urun));
    // The third tap sorts ascending: KOKO, KOKOREÇ, KOLA 1 LT, TAKOZ. Had the alternation been
    // reset or skipped a step by the save, the order would tell.
    QCOMPARE(products->shownNumbers(), QStringLiteral("7,9,1,4"));
}

void ProductListTest::closingDiscardsAndFocusesTheSalesBarcode()
{
    QVERIFY(openOn(shortCatalogue()));
    // A filter and a selection are set so that the reopened list can show that neither was kept.
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("KO")));
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(QStringLiteral("vkCommand4")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pending deletion was carried out just before, so the lookup finds nothing and the next
    // open builds a new window.
    QVERIFY(!windows().existing<urunler>());
    // The focus returns a moment after closing, so the check polls instead of looking once.
    QTRY_VERIFY(products->sales.barcodeHasFocus());

    QVERIFY(products->open());
    QCOMPARE(products->grid()->filterText(Urun), QString());
    QCOMPARE(products->shownNumbers(), QStringLiteral("1,2,3,4,5,6,7,8"));
    QCOMPARE(products->box(QStringLiteral("sutun2"))->text(), QString());
}

// Filters to KO and sorts by name with a single tap, so the file must follow the displayed order:
// KOKO before KOLA 1 LT, although KOLA 1 LT was stored first.
void ProductListTest::exportWritesTheShownRows()
{
    QVERIFY(openOn(shortCatalogue()));
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("KO")));
    QVERIFY(tapHeader(products->grid(), Urun));
    QVERIFY(products->tap(QStringLiteral("excelekaydet")));

    // No drive C: here: the export goes into the user's documents folder.
    const QString folder = QDir(env->platform.documents).filePath(QStringLiteral("dadezeder"));
    // The message names the folder with a closing slash and in the platform's own separators, so
    // the expected text is converted in the same way.
    QCOMPARE(env->platform.messageTexts(),
             QStringList{QStringLiteral("Ürün raporu   %1 klasörüne aktarılmıştır.")
                             .arg(QDir::toNativeSeparators(folder + u'/'))});
    QFile file(QDir(folder).filePath(QStringLiteral("Ürün raporu.xls")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file carries the .xls ending but holds HTML text, so it is read as UTF-8 and searched
    // for names.
    const QString html = QString::fromUtf8(file.readAll());
    const qsizetype koko = html.indexOf(QStringLiteral("KOKO"));
    const qsizetype kola = html.indexOf(QStringLiteral("KOLA 1 LT"));
    // indexOf gives -1 for a missing name, so this one condition proves that both products are
    // present and in order.
    QVERIFY(koko > 0 && kola > koko);  // sorted as the list shows it
    QVERIFY(!html.contains(QStringLiteral("ÇAY")));  // filtered out
    QVERIFY(html.contains(QStringLiteral("ALIŞ FİYAT")));
}

QTEST_MAIN(ProductListTest)
#include "tst_productlist.moc"
