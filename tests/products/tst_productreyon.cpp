// A product's group (reyon) by touch: the editor's group box, typed, picked from the shop's groups
// or from the on-screen keyboard, stored with the product; and the list's REYON command, which
// gives every product the list shows one group, behind the manager's password.
#include "data/database.h"
#include "finger.h"
#include "gridfinger.h"
#include "grids/datagrid.h"
#include "keyboardkeys.h"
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
// Also decides the expectation in shownProductsGetOneGroup(): a data row whose password equals
// this one must open the panel, and a row with another must not.
const QString managerPassword = u"Gizli"_s;
// Grid columns count from 0. Column 0 holds the product's number, which the last check of
// shownProductsGetOneGroup() relies on.
constexpr int nameColumn = 2;
constexpr int groupColumn = 7;
// lit() recognises a selected button by this second background colour alone, so a change of that
// colour in the list must be made here too.
constexpr qint64 litColour = 49152;
}  // namespace

// Drives the product list as a user would, then checks both the stored products and what the grid
// shows. Each test first calls openOnGroupedProducts(), which stores six products and opens the
// list; settings a test needs are stored before that call. offered(), lit() and groupButton() read
// the group buttons of either box, the editor's "reyon" or the command's "toplureyon". Expected
// values depend on the six rows and their order, so a change there reaches both data tables.
class ProductReyonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row, so no row sees products, settings
    // or messages of another.
    void init();
    void cleanup();

    void editorStoresTheGroupTypedOrPicked_data();
    void editorStoresTheGroupTypedOrPicked();
    void editorChangesOnlyTheGroup();
    void shownProductsGetOneGroup_data();
    void shownProductsGetOneGroup();

private:
    // SU (no 1) in "İçecek", ÇAY (2) in "içecek", UN (3) in "Bakliyat", TUZ (4) in none,
    // PEYNİR (5) in "süt ürünleri" and PİL (6) in "SÜT ÜRÜNLERİ": cased as an import may leave
    // them.
    [[nodiscard]] bool openOnGroupedProducts();
    // "no:group" of every stored product, key order.
    QString storedGroups();
    // The captions of the group buttons offered under the box `boxName`, in their order.
    QStringList offered(const QString &boxName) const;
    // Matches the caption exactly, case included, and gives nullptr when the box offers no such
    // group.
    GradientButton *groupButton(const QString &boxName, const QString &group) const;
    // The captions of the lit group buttons under the box `boxName`.
    QStringList lit(const QString &boxName) const;

    // Declared first because the two fixtures are built on *env: members are destroyed in reverse
    // order, so the environment outlives them even if cleanup() doesn't reset them.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<UsersFixture> users;
    std::unique_ptr<ProductListFixture> products;
};

void ProductReyonTest::init()
{
    env = std::make_unique<TestEnvironment>();
    users = std::make_unique<UsersFixture>(*env);
    const qint64 managerId = users->addUser(u"Müdür"_s, managerPassword, roleManager);
    QVERIFY(managerId > 0);
    QVERIFY(users->addUser(u"Kasa"_s, u"kasa"_s, roleCashier) > 0);
    users->logInAsManager(managerId, managerPassword);
    // The editor tests store "1" over this before they open the list. The REYON command is tested
    // with "0" and must ask for the password all the same.
    storeSetting(u"sifresor1"_s, u"0"_s);
    products = std::make_unique<ProductListFixture>(*env);
}

void ProductReyonTest::cleanup()
{
    // Both fixtures refer to the environment, so they go before endTest() closes it. Whatever
    // endTest() reports as left over fails the test, one entry a line.
    products.reset();
    users.reset();
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

bool ProductReyonTest::openOnGroupedProducts()
{
    // The order matters: the rows get the numbers 1 to 6 and sit at 0 to 5 in products(), so TUZ
    // is number 4 and at(3). The 2 and 3 among the figures below come back as satis and stok in
    // editorChangesOnlyTheGroup().
    const struct {
        const char *barkod;
        QString urun;
        QString grup;
    } rows[] = {{"1", u"SU"_s, QStringLiteral("İçecek")},
                {"2", QStringLiteral("ÇAY"), QStringLiteral("içecek")},
                {"3", u"UN"_s, u"Bakliyat"_s},
                {"4", u"TUZ"_s, QString()},
                {"5", QStringLiteral("PEYNİR"), QStringLiteral("süt ürünleri")},
                {"6", QStringLiteral("PİL"), QStringLiteral("SÜT ÜRÜNLERİ")}};
    for (const auto &row : rows)
        if (!products->sales.data.insertProduct(
                {0, QString::fromLatin1(row.barkod), row.urun, 1, 2, 3, 20, row.grup}))
            return false;
    return products->open();
}

QString ProductReyonTest::storedGroups()
{
    // A product without a group gives "4:", with nothing after the colon.
    // shownProductsGetOneGroup() splits the result at the commas again, so no group used in these
    // tests may contain one.
    QStringList groups;
    for (const Product &product : products->products())
        groups << u"%1:%2"_s.arg(product.no).arg(product.grup);
    return groups.join(u',');
}

QStringList ProductReyonTest::offered(const QString &boxName) const
{
    QStringList captions;
    // The buttons are found through a holder named after the box plus "lar": "reyon" gives
    // "reyonlar", "toplureyon" gives "toplureyonlar".
    const QWidget *holder = products->widget(boxName + u"lar"_s);
    for (const GradientButton *button : holder->findChildren<GradientButton *>())
        captions << button->caption();
    return captions;
}

GradientButton *ProductReyonTest::groupButton(const QString &boxName, const QString &group) const
{
    const QWidget *holder = products->widget(boxName + u"lar"_s);
    for (GradientButton *button : holder->findChildren<GradientButton *>())
        if (button->caption() == group)
            return button;
    return nullptr;
}

QStringList ProductReyonTest::lit(const QString &boxName) const
{
    QStringList captions;
    const QWidget *holder = products->widget(boxName + u"lar"_s);
    for (const GradientButton *button : holder->findChildren<GradientButton *>())
        if (button->backcolor2() == litColour)
            captions << button->caption();
    return captions;
}

void ProductReyonTest::editorStoresTheGroupTypedOrPicked_data()
{
    // For "picked" the input has to be a button's caption letter for letter; for "keyboard" each
    // character has to be a key's caption, blanks apart.
    QTest::addColumn<QString>("way");  // "typed", "picked" or "keyboard"
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stored");
    // Holds both i and ı: Turkish upper case makes them İ and I, where the usual rules would make
    // both I.
    QTest::newRow("typed, blanks cut, Turkish upper case")
        << u"typed"_s << QStringLiteral("  şarküteri ve ıslak mendil ")
        << QStringLiteral("ŞARKÜTERİ VE ISLAK MENDİL");
    QTest::newRow("typed in another case: the same group")
        << u"typed"_s << QStringLiteral("Süt ürünleri") << QStringLiteral("SÜT ÜRÜNLERİ");
    QTest::newRow("picked") << u"picked"_s << QStringLiteral("İÇECEK") << QStringLiteral("İÇECEK");
    QTest::newRow("on-screen keyboard")
        << u"keyboard"_s << QStringLiteral("KURU GIDA") << QStringLiteral("KURU GIDA");
    QTest::newRow("none") << u"typed"_s << QString() << QString();
}

void ProductReyonTest::editorStoresTheGroupTypedOrPicked()
{
    QFETCH(QString, way);
    QFETCH(QString, input);
    QFETCH(QString, stored);
    storeSetting(u"sifresor1"_s, u"1"_s);
    session().ekrangenisligi = 1920;
    QVERIFY(openOnGroupedProducts());
    QVERIFY(products->tap(u"kisiekleme2"_s));
    // Each group once however it was cased, in Turkish order, in the case it is stored in.
    QCOMPARE(offered(u"reyon"_s), (QStringList{u"BAKLİYAT"_s, QStringLiteral("İÇECEK"),
                                               QStringLiteral("SÜT ÜRÜNLERİ")}));
    // The box is still empty, so no group may be lit yet.
    QCOMPARE(lit(u"reyon"_s), QStringList());
    QVERIFY(products->typeInto(u"barkod2"_s, u"555"_s));
    QVERIFY(products->typeInto(u"urun2"_s, u"ekmek"_s));
    QVERIFY(products->typeInto(u"fiyat"_s, u"10"_s));
    if (way == u"picked") {
        QVERIFY(tap(groupButton(u"reyon"_s, input)));
    } else if (way == u"keyboard") {
        QVERIFY(products->tap(u"reyonk"_s));
        QVERIFY(keyboardOnScreen());
        QStringList keys;
        // The blank has a key with a caption of its own: "KURU GIDA" becomes K, U, R, U, BOŞLUK,
        // G, I, D, A, and the ENTER added below closes the keyboard.
        for (const QChar c : input)
            keys << (c == u' ' ? QStringLiteral("BOŞLUK") : QString(c));
        QVERIFY(tapKeys(keys + QStringList{u"ENTER"_s}));
        QVERIFY(!keyboardOnScreen());
    } else if (!input.isEmpty()) {
        QVERIFY(products->typeInto(u"reyon"_s, input));
    }
    // A button lights only if the group already exists, whichever way it was entered. "Süt
    // ürünleri" lights SÜT ÜRÜNLERİ in spite of its case, while KURU GIDA and an empty box light
    // none.
    QCOMPARE(lit(u"reyon"_s),
             offered(u"reyon"_s).contains(stored) ? QStringList{stored} : QStringList());
    QVERIFY(products->tap(u"kayit"_s));
    // Compares the whole list of messages, so an extra warning fails here too.
    QCOMPARE(env->platform.messageTexts(), QStringList{u"Eklendi"_s});
    // Products come in key order, so the one just added is the last.
    QCOMPARE(products->products().back().grup, stored);
    // The editor opens for the next product with the box empty and the new group offered.
    QCOMPARE(products->box(u"reyon"_s)->text(), QString());
    // A new group such as KURU GIDA had no button before the save, so this proves the buttons are
    // built anew after it.
    if (!stored.isEmpty())
        QVERIFY(offered(u"reyon"_s).contains(stored));

    // DÜZENLE shows the stored group, its button lit.
    QVERIFY(typeFilter(products->grid(), nameColumn, u"EKMEK"_s));
    // None of the six names contains EKMEK, so the new product is the only row left. The filter is
    // in capitals though the name was typed as "ekmek".
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(u"duzenle2"_s));
    QCOMPARE(products->box(u"reyon"_s)->text(), stored);
    QCOMPARE(lit(u"reyon"_s), stored.isEmpty() ? QStringList() : QStringList{stored});
}

// The group alone changed on DÜZENLE is stored in the product's change, the other fields as
// they were; the list shows it.
void ProductReyonTest::editorChangesOnlyTheGroup()
{
    storeSetting(u"sifresor1"_s, u"1"_s);
    QVERIFY(openOnGroupedProducts());
    QVERIFY(typeFilter(products->grid(), nameColumn, u"TUZ"_s));
    QVERIFY(products->tapRow(0));
    QVERIFY(products->tap(u"duzenle2"_s));
    // TUZ starts without a group, so the one found later can only come from the button tapped
    // next.
    QCOMPARE(products->box(u"reyon"_s)->text(), QString());
    QVERIFY(tap(groupButton(u"reyon"_s, u"BAKLİYAT"_s)));
    // A change is saved with "kaydet2", a new product with "kayit".
    QVERIFY(products->tap(u"kaydet2"_s));
    QCOMPARE(env->platform.messageTexts(), QStringList{QStringLiteral("Düzenlendi")});
    const Product salt = products->products().at(3);
    QCOMPARE(salt.urun, u"TUZ"_s);
    QCOMPARE(salt.satis, 2.0);
    QCOMPARE(salt.stok, 3.0);
    QCOMPARE(salt.grup, u"BAKLİYAT"_s);
    // The filter on TUZ still holds, so row 0 is the changed product.
    QCOMPARE(products->grid()->shownText(0, groupColumn), u"BAKLİYAT"_s);
    // The others keep theirs as stored.
    QCOMPARE(products->products().at(0).grup, QStringLiteral("İçecek"));
}

void ProductReyonTest::shownProductsGetOneGroup_data()
{
    QTest::addColumn<QString>("filter");  // on the name column
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("picked");  // empty: typed into the box
    QTest::addColumn<QString>("typed");
    // Kept as an int so that -1 can stand beside the button values; the test casts it back before
    // queuing it.
    QTest::addColumn<int>("answer");  // -1: no question
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");
    const int yes = int(Platform::Button::Yes);
    const int no = int(Platform::Button::No);
    // The count is passed as text because arg() with two strings fills both places in one pass.
    const QString question = u"Listede görünen %1 ürünün reyonu %2 olacak. Devam edilsin mi?"_s;
    const QString unchanged =
        QStringLiteral("1:İçecek,2:içecek,3:Bakliyat,4:,5:süt ürünleri,6:SÜT ÜRÜNLERİ");
    // "U" is in SU, UN and TUZ, hence 3. ÇAY is not shown and keeps "içecek", although SU's
    // "İçecek" is rewritten in capitals.
    QTest::newRow("filtered, a group picked")
        << u"U"_s << managerPassword << QStringLiteral("İÇECEK") << QString() << yes
        << QStringList{question.arg(u"3"_s, QStringLiteral("İÇECEK")),
                       QStringLiteral("3 ürünün reyonu İÇECEK yapıldı.")}
        << QStringLiteral("1:İÇECEK,2:içecek,3:İÇECEK,4:İÇECEK,5:süt ürünleri,6:SÜT ÜRÜNLERİ");
    QTest::newRow("every product, a group typed")
        << QString() << managerPassword << QString() << u" kasa önü "_s << yes
        << QStringList{question.arg(u"6"_s, QStringLiteral("KASA ÖNÜ")),
                       QStringLiteral("6 ürünün reyonu KASA ÖNÜ yapıldı.")}
        << QStringLiteral("1:KASA ÖNÜ,2:KASA ÖNÜ,3:KASA ÖNÜ,4:KASA ÖNÜ,5:KASA ÖNÜ,6:KASA ÖNÜ");
    // "P" leaves PEYNİR and PİL, hence 2. With no group to name, the question and the result are
    // worded differently.
    QTest::newRow("an empty box takes them out of their groups")
        << QStringLiteral("P") << managerPassword << QString() << QString() << yes
        << QStringList{QStringLiteral(
                           "Listede görünen 2 ürün reyonundan çıkarılacak. Devam edilsin mi?"),
                       QStringLiteral("2 ürün reyonundan çıkarıldı.")}
        << QStringLiteral("1:İçecek,2:içecek,3:Bakliyat,4:,5:,6:");
    // The question is the only message: no result may be reported after No.
    QTest::newRow("No changes nothing")
        << u"U"_s << managerPassword << u"BAKLİYAT"_s << QString() << no
        << QStringList{question.arg(u"3"_s, u"BAKLİYAT"_s)} << unchanged;
    // The password belongs to a real user, the cashier added in init(), so this tests the role and
    // not just a mistyped word.
    QTest::newRow("a cashier's password opens nothing")
        << u"U"_s << u"kasa"_s << QString() << QString() << -1
        << QStringList{QStringLiteral("Kullanıcı Şifreniz Yanlıştır.")} << unchanged;
}

void ProductReyonTest::shownProductsGetOneGroup()
{
    QFETCH(QString, filter);
    QFETCH(QString, password);
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QVERIFY(openOnGroupedProducts());
    if (!filter.isEmpty())
        QVERIFY(typeFilter(products->grid(), nameColumn, filter));
    QVERIFY(products->tap(u"reyontoplu"_s));
    // Nothing opens before the password.
    QVERIFY(users->prompt());
    QVERIFY(!products->widget(u"reyontoplupanel"_s)->isVisible());
    QVERIFY(users->confirmPrompt(password));
    const bool opened = password == managerPassword;
    QCOMPARE(products->widget(u"reyontoplupanel"_s)->isVisible(), opened);
    if (opened) {
        QCOMPARE(control<QLabel>(products->list, u"reyontopluaciklama"_s)->text(),
                 u"Listede görünen %1 ürünün reyonu:"_s.arg(products->grid()->shownRowCount()));
        // All three groups are offered whatever the filter: with "P" only the two SÜT ÜRÜNLERİ
        // products are shown, yet BAKLİYAT is there.
        QCOMPARE(offered(u"toplureyon"_s), (QStringList{u"BAKLİYAT"_s, QStringLiteral("İÇECEK"),
                                                        QStringLiteral("SÜT ÜRÜNLERİ")}));
        if (!picked.isEmpty())
            QVERIFY(tap(groupButton(u"toplureyon"_s, picked)));
        else if (!typed.isEmpty())
            QVERIFY(products->typeInto(u"toplureyon"_s, typed));
        // Queued before the tap, since the question comes up while the tap is being handled.
        if (answer >= 0)
            env->platform.answers.enqueue(Platform::Button(answer));
        QVERIFY(tap(control(products->list, u"reyonuygula"_s)));
    }
    QTEST(env->platform.messageTexts(), "messages");
    // The question is the first message, and No must be its default so that a hasty confirmation
    // changes nothing.
    if (answer >= 0)
        QCOMPARE(env->platform.messages.first().defaultButton, Platform::Button::No);
    QTEST(storedGroups(), "stored");
    // The list shows what is stored, the filter kept.
    QCOMPARE(products->grid()->filterText(nameColumn), filter);
    // Each shown row is rebuilt as "no:group" and looked up among the stored ones. Numbers are
    // unique, so "3:İÇECEK" matches only if product 3 itself has that group; a grid not refreshed
    // would still show "3:Bakliyat".
    const QStringList stored = storedGroups().split(u',');
    for (int row = 0; row < products->grid()->shownRowCount(); ++row)
        QVERIFY(stored.contains(products->grid()->shownText(row, 0) + u':'
                                + products->grid()->shownText(row, groupColumn)));
    // After Yes the panel closes, after No it stays open for another choice, and after a wrong
    // password it never opened.
    QCOMPARE(products->widget(u"reyontoplupanel"_s)->isVisible(),
             opened && answer == int(Platform::Button::No));
}

// The test uses widgets, so it needs the application object QTEST_MAIN creates. The .moc file is
// included because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ProductReyonTest)
#include "tst_productreyon.moc"
