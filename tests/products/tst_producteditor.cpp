/*
 * Drives the add, edit and delete panel of the product list through simulated taps, typing and
 * Enter, then checks the messages shown, the focus, the stored settings and the rows left in the
 * database. Qt Test calls init() before and cleanup() after each test and each data row, so no
 * test sees another's products. A test first calls openWith() to store its rows and open the list,
 * then taps a button by its object name, such as kisiekleme2, duzenle2 or kisisil2. Messages go to
 * the fake platform in env, which records them and hands out queued answers, so an answer must be
 * queued before the tap that asks.
 */
#include "data/database.h"
#include "data/programfolder.h"
#include "datarows.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "keyboardkeys.h"
#include "productlistfixture.h"
#include "products/urunler.h"
#include "session/sessionstate.h"
#include "testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Positions of the grid's columns from the left, counted from zero: Urun is 2 and Stok is 5. They
// are passed to the filter helpers and shownText(), so the order here must follow the grid's.
enum Column { No, Barkod, Urun, Alis, Satis, Stok };

// Compared as a whole, so a change of wording in the program has to be repeated here.
const QString taken = QStringLiteral("Bu ürün kayıtlıdır Ürünü bulup düzenleyebilirsiniz");
const QString notStored = QStringLiteral("Ürün kaydedilemedi: veritabanına ulaşılamadı.");

}  // namespace

// Q_OBJECT and the private slots are what let Qt Test find the tests. A slot whose name ends in
// _data fills the table for the test of the same name, which then runs once per row.
class ProductEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void enterChainAddsAProduct();
    void keyRules_data();
    void keyRules();
    void refusals_data();
    void refusals();
    void takenBarcodeIsRefusedHoweverItArrives_data();
    void takenBarcodeIsRefusedHoweverItArrives();
    void editChangesTheRowItWasFilledFrom();
    void editModeOnlyWhenThePanelIsFilled();
    void editKeepsSalesMadeWhileItWasOpen();
    void failedWritesAreReported();
    void deleteAsksWithNoAsDefault_data();
    void deleteAsksWithNoAsDefault();
    void cancelHidesWithoutWriting();
    void keyboardIconsTypeIntoTheirBoxes_data();
    void keyboardIconsTypeIntoTheirBoxes();
    void textBoxesTakeWhatTheFileKeeps();
    void passwordChoiceIsStoredAtOnce_data();
    void passwordChoiceIsStoredAtOnce();

private:
    // The helpers return bool instead of using QVERIFY, because a failing QVERIFY returns just
    // from the function it stands in. Inside a helper the test would carry on, so callers wrap the
    // result in their own QVERIFY.
    [[nodiscard]] bool openWith(const QList<Product> &rows);
    // The parameters follow the order of the boxes in refusals_data(), which refusals() passes on
    // by index.
    [[nodiscard]] bool fill(const QString &barkod, const QString &urun, const QString &alis,
                            const QString &fiyat, const QString &stok);

    // Declared before products, so it is destroyed after it: the fixture is built on *env.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ProductListFixture> products;
};

// The order matters: the environment comes first, then the connection, and the fixture last since
// it takes the environment by reference.
void ProductEditorTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().isOpen());
    products = std::make_unique<ProductListFixture>(*env);
}

void ProductEditorTest::cleanup()
{
    // The fixture goes before the environment it was built on. endTest() then reports what was
    // left over as a list of strings, and an empty list is the pass.
    products.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Rows are stored before the list opens, so the list has them from the start. It stops at the
// first row that cannot be stored and leaves the list unopened. Tests rely on the order given
// here: the second row is tapRow(1) and, in a fresh database, product number 2.
bool ProductEditorTest::openWith(const QList<Product> &rows)
{
    for (const Product &row : rows)
        if (!products->sales.data.insertProduct(row))
            return false;
    return products->open();
}

// An empty string skips its box; it does not clear it. This suits a newly opened panel, whose
// boxes are blank, but a box that already holds text keeps it.
bool ProductEditorTest::fill(const QString &barkod, const QString &urun, const QString &alis,
                             const QString &fiyat, const QString &stok)
{
    const std::pair<QString, QString> boxes[] = {{QStringLiteral("barkod2"), barkod},
                                                 {QStringLiteral("urun2"), urun},
                                                 {QStringLiteral("alis"), alis},
                                                 {QStringLiteral("fiyat"), fiyat},
                                                 {QStringLiteral("stok"), stok}};
    for (const auto &[name, text] : boxes)
        if (!text.isEmpty() && !products->typeInto(name, text))
            return false;
    return true;
}

// Walks the panel with Enter alone, the way a manager with a scanner would, and checks that the
// product is written by the last Enter and not by an earlier one.
void ProductEditorTest::enterChainAddsAProduct()
{
    QVERIFY(openWith({}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    // The tap records which action was chosen, both in the stored settings and in the session: "0"
    // for adding here, "1" for editing and "2" for deleting in the tests below.
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), QStringLiteral("0"));
    QVERIFY(session().ekledznlsil.equals(0));
    QVERIFY(products->editorShown());
    QCOMPARE(products->editorMode(), QStringLiteral("EKLE"));
    QCOMPARE(products->focusName(), QStringLiteral("barkod2"));

    // Each pair is the text typed into the focused box and the box or button that Enter must move
    // to. An empty text leaves the box blank: purchase price and stock may be skipped.
    const QList<std::pair<QString, QString>> steps{
        {QStringLiteral("8690000000011"), QStringLiteral("urun2")},
        {QStringLiteral("istanbul ılık çay"), QStringLiteral("alis")},
        {QString(), QStringLiteral("fiyat")},
        {QStringLiteral("12,5"), QStringLiteral("stok")},
        {QString(), QStringLiteral("kayit")},
    };
    for (const auto &[typed, next] : steps) {
        // Types into whatever has the focus rather than a named box, so a wrong step in the chain
        // would also put the text in the wrong place.
        typeText(QApplication::focusWidget(), typed);
        products->pressEnter();
        QCOMPARE(products->focusName(), next);
    }
    // Turkish capitals: dotted i becomes İ and dotless ı becomes I. A plain upper-casing would
    // give ISTANBUL and fail here.
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("İSTANBUL ILIK ÇAY"));
    // The chain has reached the save button, yet nothing may be stored before it is pressed.
    QVERIFY(products->sales.data.productList().value.empty());
    products->pressEnter();  // on KAYDET

    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Eklendi")});
    const std::vector<Product> stored = products->products();
    QCOMPARE(stored.size(), 1u);
    QCOMPARE(stored[0].barkod, QStringLiteral("8690000000011"));
    QCOMPARE(stored[0].urun, QStringLiteral("İSTANBUL ILIK ÇAY"));
    // The decimal comma is read as a decimal point, "12,5" becoming 12.5, while the two boxes left
    // blank are stored as zero.
    QCOMPARE(stored[0].satis, 12.5);
    QCOMPARE(stored[0].alis, 0.0);
    QCOMPARE(stored[0].stok, 0.0);
    // Ready for the next product, the list already showing this one.
    QVERIFY(products->editorShown());
    QCOMPARE(products->editorMode(), QStringLiteral("EKLE"));
    QCOMPARE(products->focusName(), QStringLiteral("barkod2"));
    for (const char *name : {"barkod2", "urun2", "alis", "fiyat", "stok"})
        QCOMPARE(products->box(QLatin1String(name))->text(), QString());
    QCOMPARE(products->shownNumbers(), QStringLiteral("1"));
}

// "typed" is sent key by key and "shown" is what must remain. Keys that do not fit are dropped one
// at a time and the rest is kept: "86a9-0 1,2" loses the letter, the dash, the space and the comma
// and leaves 869012.
void ProductEditorTest::keyRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("barcode: digits only") << "barkod2" << "86a9-0 1,2" << "869012";
    QTest::newRow("name: Turkish capitals") << "urun2" << QStringLiteral("istanbul ılık")
                                            << QStringLiteral("İSTANBUL ILIK");
    QTest::newRow("name: other letters, digits and signs")
        << "urun2" << QStringLiteral("çğöşü 1,5 lt-x") << QStringLiteral("ÇĞÖŞÜ 1,5 LT-X");
    // The point is dropped as well, so a thousands separator does no harm: "1.234,5 TL" becomes
    // 1234,5.
    QTest::newRow("purchase: digits and comma") << "alis" << "1.234,5 TL" << "1234,5";
    QTest::newRow("price: digits and comma") << "fiyat" << "-12,50x" << "12,50";
    QTest::newRow("stock: digits and comma") << "stok" << "3 adet,5" << "3,5";
}

void ProductEditorTest::keyRules()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QVERIFY(openWith({}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(products->typeInto(box, typed));
    QCOMPARE(products->box(box)->text(), shown);
    // The filter must let keys without a printable character through, or a mistake could not be
    // corrected. Backspace takes the last character, so 869012 becomes 86901.
    QTest::keyClick(products->box(box), Qt::Key_Backspace);  // control keys pass
    QCOMPARE(products->box(box)->text(), shown.chopped(1));
}

// Starts from a set of boxes that is complete and spoils one per row, so the message can come from
// that box alone.
void ProductEditorTest::refusals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("boxes");  // barkod2, urun2, alis, fiyat, stok
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    const QStringList full{u"1"_s, u"SU"_s, u"1"_s, u"2"_s, u"3"_s};
    // Copies the full set before changing it, so rows do not affect each other: with(3, "") gives
    // "1", "SU", "1", "", "3".
    const auto with = [&full](int box, const QString &text) {
        QStringList boxes = full;
        boxes[box] = text;
        return boxes;
    };
    const QString kayit = QStringLiteral("kayit");
    const QString kaydet2 = QStringLiteral("kaydet2");
    QTest::newRow("no barcode") << kayit << with(0, u""_s)
                                << QStringLiteral("Barkod alanını boş bırakmayın") << "barkod2";
    QTest::newRow("no name") << kaydet2 << with(1, u""_s)
                             << QStringLiteral("Ürün alanını boş bırakmayın") << "urun2";
    // Blanks count as no name, although the box is not empty.
    QTest::newRow("name of blanks") << kayit << with(1, u"   "_s)
                                    << QStringLiteral("Ürün alanını boş bırakmayın") << "urun2";
    QTest::newRow("no price, KAYDET") << kayit << with(3, u""_s)
                                      << QStringLiteral("Satış Fiyat alanını boş bırakmayın")
                                      << "fiyat";
    // The two save buttons word the missing price differently, so each has its own row.
    QTest::newRow("no price, KAYDET VE KAPAT")
        << kaydet2 << with(3, u""_s) << QStringLiteral("Satış fiyatı alanını boş bırakmayın")
        << "fiyat";
    // A lone comma gets past the key filter but holds no digit, and it is answered like a blank
    // price.
    QTest::newRow("price a lone comma") << kayit << with(3, u","_s)
                                        << QStringLiteral("Satış Fiyat alanını boş bırakmayın")
                                        << "fiyat";
    // "1,,5" consists of permitted keys, so typing cannot stop it; the check has to come when
    // saving. Purchase price and stock may be blank but not malformed.
    QTest::newRow("mistyped purchase price")
        << kaydet2 << with(2, u"1,,5"_s) << QStringLiteral("Alış fiyatı alanına geçerli bir sayı yazın")
        << "alis";
    QTest::newRow("mistyped stock") << kayit << with(4, u"1,,5"_s)
                                    << QStringLiteral("Stok alanına geçerli bir sayı yazın")
                                    << "stok";
}

// A refusal shows exactly one message, puts the focus on the faulty box, stores nothing and leaves
// the panel open with the typed name still in it.
void ProductEditorTest::refusals()
{
    QFETCH(QString, button);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QVERIFY(openWith({}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(fill(boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]));
    QVERIFY(products->tap(button));
    QCOMPARE(env->platform.messageTexts(), QStringList{message});
    QCOMPARE(products->focusName(), focused);
    QVERIFY(products->products().empty());
    QVERIFY(products->editorShown());
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), boxes[1]);
}

// For the two save buttons the value of "way" is also the object name, which the test's last
// branch taps directly.
void ProductEditorTest::takenBarcodeIsRefusedHoweverItArrives_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("leaving the box") << "leave";
    QTest::newRow("a scanner's Enter") << "enter";
    QTest::newRow("a tap on KAYDET without leaving the box") << "kayit";
    QTest::newRow("a tap on KAYDET VE KAPAT without leaving the box") << "kaydet2";
    QTest::newRow("the on-screen keyboard") << "keyboard";
}

void ProductEditorTest::takenBarcodeIsRefusedHoweverItArrives()
{
    QFETCH(QString, way);
    QVERIFY(openWith({{0, QStringLiteral("777"), QStringLiteral("SU"), 1, 2, 3}}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    // Name and price are filled first, so that with the save buttons the barcode is the one thing
    // left to refuse.
    QVERIFY(fill(QString(), QStringLiteral("ÇAY"), QString(), QStringLiteral("5"), QString()));
    // Leaving the empty barcode box looks nothing up.
    QVERIFY(products->tap(QStringLiteral("barkod2")));
    QVERIFY(products->tap(QStringLiteral("stok")));
    QCOMPARE(env->platform.messages.size(), 0);

    if (way == QLatin1String("keyboard")) {
        QVERIFY(products->tap(QStringLiteral("barkod2k")));
        QVERIFY(tapKeys({u"7"_s, u"7"_s, u"7"_s, u"ENTER"_s}));
        // QTRY_COMPARE keeps the event loop running until the message is there, as it need not
        // have arrived when tapKeys() returns.
        QTRY_COMPARE(env->platform.messages.size(), 1);  // the keyboard's Enter leaves the box
    } else {
        QVERIFY(products->typeInto(QStringLiteral("barkod2"), QStringLiteral("777")));
        if (way == QLatin1String("leave"))
            QVERIFY(products->tap(QStringLiteral("urun2")));
        else if (way == QLatin1String("enter"))
            products->pressEnter();
        else
            QVERIFY(products->tap(way));
    }
    // One message whichever way was taken: a tap on a save button must not report the same barcode
    // twice.
    QCOMPARE(env->platform.messageTexts(), QStringList{taken});
    QCOMPARE(env->platform.messages.first().icon, Platform::Icon::Information);
    // The refused barcode is cleared and its box focused, ready for another scan, while the name
    // typed earlier stays.
    QCOMPARE(products->box(QStringLiteral("barkod2"))->text(), QString());
    QCOMPARE(products->focusName(), QStringLiteral("barkod2"));
    QCOMPARE(products->products().size(), 1u);
    QVERIFY(products->editorShown());
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("ÇAY"));
}

// The two rows can be told apart by their row in the list but not by barcode, so a change written
// by barcode would reach the first one too.
void ProductEditorTest::editChangesTheRowItWasFilledFrom()
{
    // Two rows share a barcode (an older file may hold such): the second is edited.
    QVERIFY(openWith({{0, QStringLiteral("5"), QStringLiteral("FIRST"), 1, 2, 3},
                      {0, QStringLiteral("5"), QStringLiteral("SECOND"), 2.5, 1234.5, -2}}));
    QVERIFY(products->tapRow(1));
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), QStringLiteral("1"));
    QCOMPARE(products->editorMode(), QStringLiteral("DÜZENLE"));
    // The barcode cannot be changed while editing, so its box and keyboard icon are disabled and
    // the focus starts at the price.
    QVERIFY(!products->box(QStringLiteral("barkod2"))->isEnabled());
    QVERIFY(!products->widget(QStringLiteral("barkod2k"))->isEnabled());
    QCOMPARE(products->focusName(), QStringLiteral("fiyat"));
    const QStringList shown{products->box(QStringLiteral("barkod2"))->text(),
                            products->box(QStringLiteral("urun2"))->text(),
                            products->box(QStringLiteral("alis"))->text(),
                            products->box(QStringLiteral("fiyat"))->text(),
                            products->box(QStringLiteral("stok"))->text()};
    // Numbers are shown with a decimal comma, without a thousands separator, and a negative stock
    // keeps its sign: 1234.5 becomes "1234,5" and -2 stays "-2".
    QCOMPARE(shown, (QStringList{u"5"_s, u"SECOND"_s, u"2,5"_s, u"1234,5"_s, u"-2"_s}));

    QLineEdit *stok = products->box(QStringLiteral("stok"));
    QVERIFY(products->tap(QStringLiteral("stok")));
    // Selecting the text makes the typed figure replace "-2" instead of being added to it.
    stok->selectAll();
    typeText(stok, QStringLiteral("7,5"));
    QVERIFY(products->tap(QStringLiteral("kaydet2")));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Düzenlendi")});
    const std::vector<Product> stored = products->products();
    // The first row must come through untouched, and the second must keep the price that was not
    // edited.
    QCOMPARE(stored[0].urun, QStringLiteral("FIRST"));
    QCOMPARE(stored[0].stok, 3.0);
    QCOMPARE(stored[1].urun, QStringLiteral("SECOND"));
    QCOMPARE(stored[1].stok, 7.5);
    QCOMPARE(stored[1].satis, 1234.5);
    QVERIFY(!products->editorShown());
    QCOMPARE(products->grid()->shownText(1, Stok), QStringLiteral("7,5"));

    // KAYDET keeps the panel open, back in EKLE with a usable barcode box.
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QVERIFY(products->tap(QStringLiteral("kayit")));
    QCOMPARE(products->editorMode(), QStringLiteral("EKLE"));
    QVERIFY(products->box(QStringLiteral("barkod2"))->isEnabled());
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QString());
    QCOMPARE(products->focusName(), QStringLiteral("barkod2"));
}

// Tapping edit or delete without a usable row must leave a half-typed new product as it was. Three
// such cases are tried: no row touched, no row shown, and the touched row hidden by a filter.
void ProductEditorTest::editModeOnlyWhenThePanelIsFilled()
{
    QVERIFY(openWith({{0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 3},
                      {0, QStringLiteral("2"), QStringLiteral("ÇAY"), 1, 2, 3}}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(fill(QStringLiteral("99"), QStringLiteral("UN"), QString(), QString(), QString()));

    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Listeden bir ürün seçin"));
    // The stored setting follows the button even when the tap is refused: it is 1 here while the
    // panel is still in EKLE. It therefore cannot be used to tell the panel's mode.
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), QStringLiteral("1"));
    QVERIFY(session().ekledznlsil.equals(1));

    QVERIFY(products->tapRow(0));
    // No product is named YOK, so the filter empties the list. The answer is now about the list
    // being empty, although a row was touched before.
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("YOK")));
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Listede ürün  bulunmamaktadır"));
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Listede ürün  bulunmamaktadır"));
    QCOMPARE(env->platform.messages.size(), 3);

    QCOMPARE(products->editorMode(), QStringLiteral("EKLE"));
    QVERIFY(products->box(QStringLiteral("barkod2"))->isEnabled());
    QCOMPARE(products->box(QStringLiteral("barkod2"))->text(), QStringLiteral("99"));
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("UN"));

    // The touched row hidden, another shown: neither is changed nor deleted until the manager
    // touches the one shown.
    QVERIFY(clearFilter(products->grid(), Urun));
    QVERIFY(typeFilter(products->grid(), Urun, QStringLiteral("ÇAY")));
    env->platform.messages.clear();
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    QCOMPARE(env->platform.messageTexts(),
             (QStringList{u"Listeden bir ürün seçin"_s, u"Silmek istediğiniz ürünü seçin"_s}));
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("UN"));
    QCOMPARE(products->products().size(), 2u);
    // With the filter on, ÇAY is the first row shown, so index 0 means ÇAY here, though it was
    // stored second.
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("ÇAY"));
}

// Another till sells while the manager edits: a price change keeps the stock the sales left,
// and a stock typed over a figure that has moved is refused with the current figure shown.
void ProductEditorTest::editKeepsSalesMadeWhileItWasOpen()
{
    QVERIFY(openWith({{0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 10}}));
    // A second Database under its own connection name on the same file, so its sales reach the
    // file without passing through the list being tested.
    Database otherTill(QStringLiteral("otherTill"), ProgramFolder::databaseFile());
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    // The editor was filled with a stock of 10. Selling 3 leaves 7 in the file while the box is
    // still at the old figure.
    QVERIFY(DataRows::storedInCash(otherTill, {DataRows::saleLine(QStringLiteral("1"), 3)}));
    QLineEdit *fiyat = products->box(QStringLiteral("fiyat"));
    fiyat->selectAll();
    typeText(fiyat, QStringLiteral("2,5"));
    QVERIFY(products->tap(QStringLiteral("kaydet2")));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Düzenlendi")});
    // The stock box was not touched, so the save must not write its 10 back: 7 stays and just the
    // price changes.
    QCOMPARE(products->products()[0].stok, 7.0);
    QCOMPARE(products->products()[0].satis, 2.5);
    env->platform.messages.clear();

    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QLineEdit *stok = products->box(QStringLiteral("stok"));
    QCOMPARE(stok->text(), QStringLiteral("7"));
    // The editor now starts from 7 and this sale makes it 5, so the 20 typed below rests on a
    // figure that is out of date.
    QVERIFY(DataRows::storedInCash(otherTill, {DataRows::saleLine(QStringLiteral("1"), 2)}));
    QVERIFY(products->tap(QStringLiteral("stok")));
    stok->selectAll();
    typeText(stok, QStringLiteral("20"));
    fiyat->selectAll();
    typeText(fiyat, QStringLiteral("3"));
    QVERIFY(products->tap(QStringLiteral("kayit")));
    QCOMPARE(env->platform.messages.size(), 1);
    // Just the first line is compared; it must name the current stock, 7 - 2 = 5.
    QVERIFY2(env->platform.lastMessage().startsWith(
                 QStringLiteral("Bu ürünün stoğu siz düzenlerken değişti; şimdiki stok: 5\n")),
             qPrintable(env->platform.lastMessage()));
    // The refusal covers the whole save: the new price of 3 is not written either, and the panel
    // stays in edit mode.
    QCOMPARE(products->products()[0].stok, 5.0);
    QCOMPARE(products->products()[0].satis, 2.5);
    QCOMPARE(products->editorMode(), QStringLiteral("DÜZENLE"));
    QCOMPARE(stok->text(), QStringLiteral("5"));
    // The manager saw the figure: the next KAYDET writes the price and keeps that stock.
    QVERIFY(products->tap(QStringLiteral("kayit")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Düzenlendi"));
    QCOMPARE(products->products()[0].stok, 5.0);
    QCOMPARE(products->products()[0].satis, 3.0);
}

void ProductEditorTest::failedWritesAreReported()
{
    QVERIFY(openWith({{0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 3},
                      {0, QStringLiteral("2"), QStringLiteral("ÇAY"), 1, 2, 3}}));
    // query_only makes SQLite refuse changes on this connection while reads still work, so the
    // list can be shown and the failures come from the writes.
    QSqlQuery readOnly(baglanti().sql());
    QVERIFY(readOnly.exec(QStringLiteral("PRAGMA query_only=1")));

    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(fill(QStringLiteral("3"), QStringLiteral("UN"), QString(), QStringLiteral("4"),
                 QString()));
    QVERIFY(products->tap(QStringLiteral("kaydet2")));
    QCOMPARE(env->platform.messageTexts(), QStringList{notStored});
    // After a failed save the panel stays open with the typed values, so nothing has to be entered
    // again, and the list does not show a product that was not stored.
    QVERIFY(products->editorShown());
    QCOMPARE(products->editorMode(), QStringLiteral("EKLE"));
    QCOMPARE(products->box(QStringLiteral("barkod2"))->text(), QStringLiteral("3"));
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("UN"));
    QCOMPARE(products->shownNumbers(), QStringLiteral("1,2"));

    QVERIFY(products->tapRow(1));
    // Queued before the tap, because the question is answered while the tap is being handled.
    // Without a Yes the delete would not be tried.
    env->platform.answers.enqueue(Platform::Button::Yes);
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    QCOMPARE(env->platform.lastMessage(), QStringLiteral("Ürün silinemedi: veritabanına ulaşılamadı."));
    QCOMPARE(products->shownNumbers(), QStringLiteral("1,2"));
    // Writing is allowed again, so the next refusal comes from the missing row and not from the
    // connection.
    QVERIFY(readOnly.exec(QStringLiteral("PRAGMA query_only=0")));

    // The product behind the editor is deleted elsewhere: the change lands nowhere and says so.
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("ÇAY"));
    // Deletes product 2, ÇAY, through the data layer, so the open editor still holds a row that is
    // gone from the file.
    QVERIFY(products->sales.data.deleteProduct(2).value);
    env->platform.messages.clear();
    QVERIFY(products->tap(QStringLiteral("kayit")));
    QCOMPARE(env->platform.messageTexts(),
             QStringList{QStringLiteral("Düzenlediğiniz ürün artık kayıtlı değil; değişiklik kaydedilmedi.")});
    QCOMPARE(products->editorMode(), QStringLiteral("DÜZENLE"));
    QCOMPARE(products->box(QStringLiteral("urun2"))->text(), QStringLiteral("ÇAY"));
    // Just SU remains: saving must not bring the deleted product back as a new one.
    QCOMPARE(products->products().size(), 1u);
}

void ProductEditorTest::deleteAsksWithNoAsDefault_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the product") << false;
    QTest::newRow("Yes deletes it") << true;
}

// First taps delete with nothing selected, which asks for a selection instead of a confirmation,
// then answers the real question with No or Yes.
void ProductEditorTest::deleteAsksWithNoAsDefault()
{
    QFETCH(bool, yes);
    QVERIFY(openWith({{0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 3},
                      {0, QStringLiteral("2"), QStringLiteral("ÇAY"), 1, 2, 3}}));
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    QCOMPARE(env->platform.messageTexts(),
             QStringList{QStringLiteral("Silmek istediğiniz ürünü seçin")});
    QCOMPARE(storedSetting(QStringLiteral("ekledznlsil")), QStringLiteral("2"));
    env->platform.messages.clear();

    QVERIFY(products->tapRow(0));
    QTest::keyClick(products->grid(), Qt::Key_Down);  // the highlighted row is the one deleted
    env->platform.answers.enqueue(yes ? Platform::Button::Yes : Platform::Button::No);
    QVERIFY(products->tap(QStringLiteral("kisisil2")));
    const FakePlatform::Message question = env->platform.messages.first();
    // The question names the product and its barcode. It must be ÇAY, reached with the Down key,
    // and not SU, which was touched first.
    QCOMPARE(question.text, QStringLiteral("Ürün silinsinmi  ?  \nÇAY (2)"));
    QCOMPARE(question.title, QStringLiteral("Silme onayı"));
    QCOMPARE(question.icon, Platform::Icon::Warning);
    // With No as the default, a stray Enter does not delete.
    QCOMPARE(question.defaultButton, Platform::Button::No);
    QLineEdit *sutun2 = products->box(QStringLiteral("sutun2"));
    if (!yes) {
        QCOMPARE(env->platform.messages.size(), 1);
        QCOMPARE(products->products().size(), 2u);
        // After No the selection stays on barcode 2; after Yes, further down, the same box is
        // emptied, so no deleted product remains selected.
        QCOMPARE(sutun2->text(), QStringLiteral("2"));
        return;
    }
    QCOMPARE(env->platform.messages.last().text, QStringLiteral("Ürün silindi"));
    QCOMPARE(products->products().size(), 1u);
    QCOMPARE(products->products()[0].urun, QStringLiteral("SU"));
    QCOMPARE(products->shownNumbers(), QStringLiteral("1"));
    QCOMPARE(sutun2->text(), QString());
    QVERIFY(products->grid()->hasFocus());
}

// After a cancelled edit the panel must open for adding without leftovers: blank price, usable
// barcode box, no message, and the stored price still 2.
void ProductEditorTest::cancelHidesWithoutWriting()
{
    QVERIFY(openWith({{0, QStringLiteral("1"), QStringLiteral("SU"), 1, 2, 3}}));
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(QStringLiteral("duzenle2")));
    QVERIFY(products->tap(QStringLiteral("vazgec2")));
    QVERIFY(!products->editorShown());
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QCOMPARE(products->editorMode(), QStringLiteral("EKLE"));
    QVERIFY(products->box(QStringLiteral("barkod2"))->isEnabled());
    QCOMPARE(products->box(QStringLiteral("fiyat"))->text(), QString());
    QCOMPARE(env->platform.messages.size(), 0);
    QCOMPARE(products->products()[0].satis, 2.0);
}

// "code" is the text expected in the keyboard's nereye box. It is told apart per keyboard: "3"
// stands for the price on klavyesayi and for the name on klavyeyeni.
void ProductEditorTest::keyboardIconsTypeIntoTheirBoxes_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focusAfter");  // the keyboard's Enter moves on
    QTest::newRow("barcode") << u"barkod2k"_s << u"klavyesayi"_s << u"1"_s << QStringList{u"8"_s, u"6"_s, u"9"_s}
                             << "barkod2" << "869" << "urun2";
    // Prices take kuruş and stock weighed kilograms: "," shows where the barcode has "00".
    QTest::newRow("purchase") << u"alisk"_s << u"klavyesayi"_s << u"2"_s
                              << QStringList{u"1"_s, u"2"_s, u","_s, u"5"_s, u"0"_s} << "alis"
                              << "12,50" << "fiyat";
    QTest::newRow("price") << u"fiyatk"_s << u"klavyesayi"_s << u"3"_s
                           << QStringList{u"2"_s, u"5"_s, u","_s, u"9"_s, u"9"_s} << "fiyat" << "25,99"
                           << "stok";
    QTest::newRow("stock") << u"stokk"_s << u"klavyesayi"_s << u"4"_s
                           << QStringList{u"7"_s, u","_s, u"5"_s} << u"stok"_s << "7,5" << "kayit";
    QTest::newRow("name") << u"urun2k"_s << u"klavyeyeni"_s << u"3"_s
                          << QStringList{QStringLiteral("Ş"), QStringLiteral("İ"), u"S"_s, u"E"_s}
                          << "urun2" << QStringLiteral("ŞİSE") << "alis";
}

void ProductEditorTest::keyboardIconsTypeIntoTheirBoxes()
{
    QFETCH(QString, icon);
    QFETCH(QString, keyboard);
    QFETCH(QString, code);
    QFETCH(QStringList, keys);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, focusAfter);
    session().ekrangenisligi = 1920;
    QVERIFY(openWith({}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QVERIFY(products->tap(icon));
    QVERIFY(keyboardOnScreen());
    QCOMPARE(keyboardOnScreen()->objectName(), keyboard);
    QCOMPARE(control<QLineEdit>(keyboardOnScreen(), QStringLiteral("nereye"))->text(), code);
    // Just the number keyboard swaps these keys, so the name row skips the check. The barcode must
    // have "00" and no comma, the three number boxes the reverse.
    if (keyboard == QLatin1String("klavyesayi")) {
        const bool barcode = box == u"barkod2";
        QCOMPARE(visibleKey(QStringLiteral("00")) != nullptr, barcode);
        QCOMPARE(visibleKey(QStringLiteral(",")) != nullptr, !barcode);
    }
    QVERIFY(tapKeys(keys + QStringList{QStringLiteral("ENTER")}));
    QVERIFY(!keyboardOnScreen());
    QCOMPARE(products->box(box)->text(), text);
    // Waits for the focus, which may move on after the keyboard has already gone.
    QTRY_COMPARE(products->focusName(), focusAfter);
    QCOMPARE(env->platform.messages.size(), 0);
}

// Barcodes and names are kept to 50 characters: the boxes take no more, typed or from the
// on-screen keyboard, so nothing is cut when it is stored.
void ProductEditorTest::textBoxesTakeWhatTheFileKeeps()
{
    session().ekrangenisligi = 1920;
    QVERIFY(openWith({}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    QLineEdit *name = products->box(u"urun2"_s);
    name->setFocus();
    // Five characters too many: typing stops at the limit, so the first 50 stay.
    QTest::keyClicks(name, QString(55, u'A'));
    QCOMPARE(name->text(), QString(50, u'A'));

    // Emptied so that the check after the refused entry shows that the keyboard put nothing in.
    name->clear();
    QVERIFY(products->tap(u"urun2k"_s));
    // The on-screen keyboard behaves differently from typing: 51 characters are refused as a whole
    // with a message, not cut to 50. Exactly 50, tried next, are accepted.
    QVERIFY(tapKeys(QStringList(51, u"B"_s) + QStringList{u"ENTER"_s}));
    QCOMPARE(env->platform.lastMessage(), u"En fazla 50 karakter yazılabilir."_s);
    QCOMPARE(name->text(), QString());
    QVERIFY(products->tap(u"urun2k"_s));
    QVERIFY(tapKeys(QStringList(50, u"B"_s) + QStringList{u"ENTER"_s}));
    QCOMPARE(name->text(), QString(50, u'B'));

    QLineEdit *barcode = products->box(u"barkod2"_s);
    barcode->setFocus();
    QTest::keyClicks(barcode, QString(51, u'8'));
    QCOMPARE(barcode->text().size(), 50);
}

// "1" means the password is not asked for, so it is the ticked state; "0" and an empty value both
// leave the box unticked.
void ProductEditorTest::passwordChoiceIsStoredAtOnce_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("1: do not ask") << "1" << true;
    QTest::newRow("0: ask") << "0" << false;
    QTest::newRow("missing: ask") << "" << false;
}

void ProductEditorTest::passwordChoiceIsStoredAtOnce()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    // Stored before the list opens, so that the box can show it from the start.
    storeSetting(QStringLiteral("sifresor1"), stored);
    QVERIFY(openWith({}));
    QVERIFY(products->tap(QStringLiteral("kisiekleme2")));
    auto *check = control<QCheckBox>(products->list, QStringLiteral("Check1"));
    QCOMPARE(check->text(), QStringLiteral("Açılırken şifre sormasın"));
    QCOMPARE(check->isChecked(), ticked);
    QVERIFY(tap(check));
    // A tap turns the value round, "1" to "0" and anything else to "1", and it must be in the
    // settings without a save button being pressed.
    QCOMPARE(storedSetting(QStringLiteral("sifresor1")), ticked ? QStringLiteral("0")
                                                                : QStringLiteral("1"));
    QVERIFY(products->products().empty());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ProductEditorTest)
#include "tst_producteditor.moc"
