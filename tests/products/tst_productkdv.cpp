// The KDV rate in the product list: its column, shown and filtered as the others; the command
// that gives every product the list shows one rate, behind the manager's password; the editor's
// choice by touch, stored and shown again.
#include "data/database.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "productlistfixture.h"
#include "products/urunler.h"
#include "session/sessionstate.h"
#include "testenvironment.h"
#include "usersfixture.h"
#include "widgets/gradientbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// init gives this password to the manager, and shownProductsGetOneRate compares against it to
// decide whether the panel has to open.
const QString managerPassword = u"Gizli"_s;
// Indexes into the product list's grid. A column added before them in the model shifts both.
constexpr int nameColumn = 2;
constexpr int rateColumn = 6;
// The backcolor2 value by which litButton recognises the chosen rate. It must stay equal to the
// colour the editor gives that button.
constexpr qint64 litColour = 49152;
}  // namespace

// Each test stores five products at different rates, or starts with none, acts through the list
// window, and then compares the stored rates with what the grid and the editor show.
class ProductKdvTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void rateColumnShowsAndFilters_data();
    void rateColumnShowsAndFilters();
    void shownProductsGetOneRate_data();
    void shownProductsGetOneRate();
    void editorChoosesTheRateByTouch_data();
    void editorChoosesTheRateByTouch();

private:
    // SU (no 1) at 0 %, ÇAY (2) at 1 %, UN (3) at 10 %, TUZ (4) at 20 %, PİL (5) at 18 %.
    [[nodiscard]] bool openOnRatedProducts();
    // "no:rate" of every stored product, key order.
    QString storedRates();
    // The editor's lit rate button, "" when none is lit.
    QString litButton() const;

    // Both fixtures are built on *env, so it is created first and ended last.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UsersFixture> users;
    std::unique_ptr<ProductListFixture> products;
};

void ProductKdvTest::init()
{
    env = std::make_unique<TestEnvironment>();
    users = std::make_unique<UsersFixture>(*env);
    const qint64 managerId = users->addUser(u"Müdür"_s, managerPassword, roleManager);
    QVERIFY(managerId > 0);
    // A real user with a valid password but without the manager's role, so the refusal tested
    // later is about the role and not about an unknown password.
    QVERIFY(users->addUser(u"Kasa"_s, u"kasa"_s, roleCashier) > 0);
    users->logInAsManager(managerId, managerPassword);
    // With this value the bulk command is expected to ask for a password.
    // editorChoosesTheRateByTouch stores "1" before it opens the list and then answers no prompt.
    storeSetting(u"sifresor1"_s, u"0"_s);
    products = std::make_unique<ProductListFixture>(*env);
}

void ProductKdvTest::cleanup()
{
    products.reset();
    users.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Writes the rows through the data layer, where a rate can be given for each product, and opens
// the list only afterwards so that its first read finds them. The leading 0 is not the number a
// product ends up with: the tests find them as 1 to 5 in this order.
bool ProductKdvTest::openOnRatedProducts()
{
    const struct {
        const char *barkod;
        QString urun;
        int kdv;
    } rows[] = {{"1", u"SU"_s, 0},   {"2", QStringLiteral("ÇAY"), 1}, {"3", u"UN"_s, 10},
                {"4", u"TUZ"_s, 20}, {"5", QStringLiteral("PİL"), 18}};
    for (const auto &row : rows)
        if (!products->sales.data.insertProduct(
                {0, QString::fromLatin1(row.barkod), row.urun, 1, 2, 3, row.kdv}))
            return false;
    return products->open();
}

// Reads the stored products and not the grid. Straight after openOnRatedProducts it gives
// "1:0,2:1,3:10,4:20,5:18".
QString ProductKdvTest::storedRates()
{
    QStringList rates;
    for (const Product &product : products->products())
        rates << u"%1:%2"_s.arg(product.no).arg(product.kdv);
    return rates.join(u',');
}

// The buttons are looked up inside kisiekle2 because the bulk panel has buttons with the same
// names. A rate without a button, such as 18, leaves none lit and gives an empty string.
QString ProductKdvTest::litButton() const
{
    for (const QString &name : {u"kdv0"_s, u"kdv1"_s, u"kdv10"_s, u"kdv20"_s}) {
        auto *button = control<GradientButton>(control(products->list, u"kisiekle2"), name);
        if (button->backcolor2() == litColour)
            return name;
    }
    return {};
}

// The rate is matched as a whole number and not as part of the text: "1" must not find 10 or 18,
// "0" must not find 10 or 20, and "8" finds nothing although 18 contains it.
void ProductKdvTest::rateColumnShowsAndFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QString() << u"1,2,3,4,5"_s;
    QTest::newRow("food") << u"1"_s << u"2"_s;
    QTest::newRow("exempt") << u"0"_s << u"1"_s;
    QTest::newRow("another rate") << u"18"_s << u"5"_s;
    QTest::newRow("no product") << u"8"_s << QString();
}

void ProductKdvTest::rateColumnShowsAndFilters()
{
    QFETCH(QString, filter);
    QVERIFY(openOnRatedProducts());
    DataGrid *grid = products->grid();
    QCOMPARE(grid->model()->headerData(rateColumn, Qt::Horizontal).toString(), u"KDV %"_s);
    // Row 4 is the fifth product, PİL, whose rate has no button of its own but is shown like the
    // others.
    QCOMPARE(grid->shownText(4, rateColumn), u"18"_s);
    if (!filter.isEmpty())
        QVERIFY(typeFilter(grid, rateColumn, filter));
    // QTEST compares with the column of that name in the current data row, which is why "shown" is
    // not fetched above.
    QTEST(products->shownNumbers(), "shown");
}

void ProductKdvTest::shownProductsGetOneRate_data()
{
    QTest::addColumn<QString>("filter");  // on the name column
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("rateButton");  // empty: typed into the box
    QTest::addColumn<QString>("typedRate");
    QTest::addColumn<int>("answer");  // -1: no question
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");
    const int yes = int(Platform::Button::Yes);
    const int no = int(Platform::Button::No);
    // In "%%2" the first percent sign stays as text and %2 is replaced, so arg(3).arg(1) yields "3
    // ürünün KDV oranı %1". The count must be filled in first, because arg replaces the lowest
    // marker.
    const QString question = u"Listede görünen %1 ürünün KDV oranı %%2 olacak. Devam edilsin mi?"_s;
    // "U" occurs in SU, UN and TUZ, so three products change. ÇAY already had 1, and PİL keeps 18
    // because the filter hides it.
    QTest::newRow("filtered, a rate offered")
        << u"U"_s << managerPassword << u"kdv1"_s << QString() << yes
        << QStringList{question.arg(3).arg(1), u"3 ürünün KDV oranı %1 yapıldı."_s}
        << u"1:1,2:1,3:1,4:1,5:18"_s;
    QTest::newRow("every product, a rate typed")
        << QString() << managerPassword << QString() << u"8"_s << yes
        << QStringList{question.arg(5).arg(8), u"5 ürünün KDV oranı %8 yapıldı."_s}
        << u"1:8,2:8,3:8,4:8,5:8"_s;
    // The question is the only message here: after No there is no report, and the stored rates are
    // the original ones.
    QTest::newRow("No changes nothing")
        << u"U"_s << managerPassword << u"kdv20"_s << QString() << no
        << QStringList{question.arg(3).arg(20)} << u"1:0,2:1,3:10,4:20,5:18"_s;
    QTest::newRow("a cashier's password opens nothing")
        << u"U"_s << u"kasa"_s << QString() << QString() << -1
        << QStringList{QStringLiteral("Kullanıcı Şifreniz Yanlıştır.")}
        << u"1:0,2:1,3:10,4:20,5:18"_s;
}

// Runs the bulk command from the tap to the stored result. With a wrong password the middle part
// is skipped, and the checks at the end must still find everything unchanged.
void ProductKdvTest::shownProductsGetOneRate()
{
    QFETCH(QString, filter);
    QFETCH(QString, password);
    QFETCH(QString, rateButton);
    QFETCH(QString, typedRate);
    QFETCH(int, answer);
    QVERIFY(openOnRatedProducts());
    if (!filter.isEmpty())
        QVERIFY(typeFilter(products->grid(), nameColumn, filter));
    QVERIFY(products->tap(u"kdvtoplu"_s));
    // Nothing opens before the password.
    QVERIFY(users->prompt());
    QVERIFY(!products->widget(u"kdvtoplupanel"_s)->isVisible());
    QVERIFY(users->confirmPrompt(password));
    const bool opened = password == managerPassword;
    QCOMPARE(products->widget(u"kdvtoplupanel"_s)->isVisible(), opened);
    if (opened) {
        QCOMPARE(control<QLabel>(products->list, u"kdvtopluaciklama"_s)->text(),
                 u"Listede görünen %1 ürünün KDV oranı:"_s.arg(products->grid()->shownRowCount()));
        // Rate buttons and the kdvdiger box also exist in the editor under the same names, so the
        // search is limited to this panel.
        auto *panel = products->widget(u"kdvtoplupanel"_s);
        if (rateButton.isEmpty()) {
            auto *box = control<QLineEdit>(panel, u"kdvdiger"_s);
            QVERIFY(tap(box));
            QTest::keyClicks(box, typedRate);
        } else {
            QVERIFY(tap(control(panel, rateButton)));
        }
        // The answer is queued before the tap because the question comes up while that tap is
        // being handled.
        if (answer >= 0)
            env->platform.answers.enqueue(Platform::Button(answer));
        QVERIFY(tap(control(panel, u"kdvuygula"_s)));
    }
    QTEST(env->platform.messageTexts(), "messages");
    // The question must offer No as its default, so that a stray ENTER changes nothing.
    if (answer >= 0)
        QCOMPARE(env->platform.messages.first().defaultButton, Platform::Button::No);
    QTEST(storedRates(), "stored");
    // The list shows what is stored, the filter kept.
    QCOMPARE(products->grid()->filterText(nameColumn), filter);
    // Each shown row is turned into "no:rate" and looked up among the stored pairs. Splitting the
    // text compares whole entries, so 1:1 cannot match inside 1:18.
    for (int row = 0; row < products->grid()->shownRowCount(); ++row) {
        const QString no = products->grid()->shownText(row, 0);
        QVERIFY(storedRates().split(u',').contains(no + u':' + products->grid()->shownText(row, rateColumn)));
    }
    // The panel stays open after No, so that another rate can be chosen; after Yes it is closed,
    // and with a wrong password it never opened.
    QCOMPARE(products->widget(u"kdvtoplupanel"_s)->isVisible(), opened && answer == int(Platform::Button::No));
}

// A row with neither a button nor typed text leaves the editor's proposal alone, so the shop's
// rate 10 must be stored. The 18 of the last row has no button, so nothing is lit when the product
// is edited again.
void ProductKdvTest::editorChoosesTheRateByTouch_data()
{
    QTest::addColumn<QString>("shopRate");  // kdvorani
    QTest::addColumn<QString>("tapped");    // empty: typed into the box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("litAtOpening");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("litAgain");
    QTest::newRow("the shop's rate") << u"10"_s << QString() << QString() << u"kdv10"_s << 10
                                     << u"kdv10"_s;
    QTest::newRow("a rate offered") << u"20"_s << u"kdv1"_s << QString() << u"kdv20"_s << 1
                                    << u"kdv1"_s;
    QTest::newRow("another rate typed") << u"20"_s << QString() << u"18"_s << u"kdv20"_s << 18
                                        << QString();
}

void ProductKdvTest::editorChoosesTheRateByTouch()
{
    QFETCH(QString, shopRate);
    QFETCH(QString, tapped);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // Both settings are stored before the list opens, so that the window finds them from the
    // start.
    storeSetting(u"kdvorani"_s, shopRate);
    storeSetting(u"sifresor1"_s, u"1"_s);
    QVERIFY(products->open());
    QWidget *editor = products->widget(u"kisiekle2"_s);
    QVERIFY(products->tap(u"kisiekleme2"_s));
    QTEST(litButton(), "litAtOpening");
    QVERIFY(products->typeInto(u"barkod2"_s, u"555"_s));
    QVERIFY(products->typeInto(u"urun2"_s, u"ekmek"_s));
    QVERIFY(products->typeInto(u"fiyat"_s, u"10"_s));
    // Picks a rate by its button, or through the box when no button is named. It returns false if
    // a finger could not reach the control.
    const auto choose = [&](const QString &button, const QString &text) {
        if (!button.isEmpty())
            return tap(control(editor, button));
        auto *box = control<QLineEdit>(editor, u"kdvdiger"_s);
        if (!tap(box))
            return false;
        // The box may already hold a rate, and keyClicks would add to it.
        box->clear();
        QTest::keyClicks(box, text);
        return true;
    };
    if (!tapped.isEmpty() || !typed.isEmpty())
        QVERIFY(choose(tapped, typed));
    QVERIFY(products->tap(u"kayit"_s));
    QCOMPARE(env->platform.messageTexts(), QStringList{u"Eklendi"_s});
    // The database started empty, so the product just saved is the only one.
    QCOMPARE(products->products().at(0).kdv, stored);

    // DÜZENLE shows the stored rate; another is stored as chosen.
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(u"duzenle2"_s));
    QTEST(litButton(), "litAgain");
    // The box is filled only for a rate without a button: "18" comes back here, while 10 and 1 are
    // shown by their lit buttons and leave it empty.
    QCOMPARE(control<QLineEdit>(editor, u"kdvdiger"_s)->text(),
             typed.isEmpty() ? QString() : typed);
    // Zero is a rate like any other: it must replace the earlier one and appear in the grid as
    // "0", not as a blank.
    QVERIFY(choose(u"kdv0"_s, {}));
    QVERIFY(products->tap(u"kayit"_s));
    QCOMPARE(env->platform.messageTexts().last(), u"Düzenlendi"_s);
    QCOMPARE(products->products().at(0).kdv, 0);
    QCOMPARE(products->grid()->shownText(0, rateColumn), u"0"_s);
}

QTEST_MAIN(ProductKdvTest)
#include "tst_productkdv.moc"
