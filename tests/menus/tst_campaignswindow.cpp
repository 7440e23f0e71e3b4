// The KAMPANYALAR window as a manager uses it: everything by touch, products by the scanner.
#include "data/database.h"
#include "datarows.h"
#include "finger.h"
#include "keyboardkeys.h"
#include "menus/campaigntext.h"
#include "menus/kampanyalar.h"
#include "menus/menu.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DataRows;

// QTest carries table values by their meta type, so Campaign needs one to be a column in
// campaignLines_data.
Q_DECLARE_METATYPE(Campaign)

namespace {

const QString tea = u"8690000000017"_s;
const QString teaName = u"ÇAY 1000 GR"_s;
const QString incomplete = QStringLiteral("Kampanya eksik: adı, en az bir ürünü ya da reyonu,"
                                          " sırayla günleri ve türüne uygun rakamları olmalı.");

QStringList listed(kampanyalar &window)
{
    QStringList lines;
    auto *list = control<QListWidget>(&window, u"kampanyalistesi"_s);
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// The warning tells a failed read from a database without campaigns, as the caller gets just the
// list.
std::vector<Campaign> stored()
{
    const DbResult<std::vector<Campaign>> read = baglanti().campaigns();
    if (!read.ok)
        qWarning("campaigns not read");
    return read.value;
}

// What the scanner does: the barcode's digits and Enter, into the focused box.
[[nodiscard]] bool scan(kampanyalar &window, const QString &barcode)
{
    auto *box = control<QLineEdit>(&window, u"kampanyabarkod"_s);
    // A box that cannot be tapped ends the scan before a key is sent, so a covered or hidden box
    // fails the test rather than being filled anyway.
    if (!tap(box))
        return false;
    QTest::keyClicks(box, barcode);
    QTest::keyClick(box, Qt::Key_Return);
    return true;
}

// A keyboard picture tapped, the keys typed and ENTER.
[[nodiscard]] bool typeWithKeyboard(kampanyalar &window, const QString &picture,
                                    const QStringList &keys)
{
    // The chain stops at the first step that fails, so no key is tapped when the picture was not.
    // The last condition demands that ENTER has closed the keyboard, which would otherwise still
    // be there for the next tap.
    return tap(control(&window, picture)) && tapKeys(keys) && tapKey(u"ENTER"_s)
           && !keyboardOnScreen();
}

// The campaign the tests start from: three of the tea for the price of two, with both days given
// by the caller. Groups, hours and weekdays keep their defaults, and a test that needs them sets
// them on its own copy.
Campaign teaThreePayTwo(const QDate &first, const QDate &last)
{
    Campaign c;
    c.name = u"ÇAY"_s;
    c.kind = CampaignKind::BuyPay;
    c.barcodes = {tea};
    c.firstDay = first;
    c.lastDay = last;
    c.count = 3;
    c.payCount = 2;
    return c;
}

}  // namespace

// Drives the campaigns window through the main menu and checks three things against each other:
// the messages shown, the campaigns in the database and the lines in the window's list. The text
// of a line has its own table test, so the window tests can build the line they expect with
// CampaignText::line or compare lines read earlier.
class CampaignsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void campaignLines_data();
    void campaignLines();
    void managerAddsACampaignByTouch();
    void cashierHasNoCampaigns();
    void anIncompleteCampaignIsRefusedWithAWord_data();
    void anIncompleteCampaignIsRefusedWithAWord();
    void removingACampaign_data();
    void removingACampaign();

private:
    // The main menu's KAMPANYALAR, tapped; the window, or nullptr when it did not open.
    kampanyalar *openFromMenu();

    // Made anew in init() and handed to endTest() in cleanup(), so no test works on the
    // environment of another.
    std::unique_ptr<TestEnvironment> env;
};

// QTest runs this before each test and before each row of a data table. A row therefore starts as
// a manager with one known product, the tea; any other barcode, such as 999, belongs to no
// product.
void CampaignsWindowTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().isOpen());
    session().yoneticimi = 1;
    QVERIFY(baglanti().insertProduct(product(tea, teaName)));
}

// What endTest() returns must be empty; otherwise the entries, one to a line, become the failure
// message.
void CampaignsWindowTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Goes the way a user goes, through the menu's button, so the right to open the window is tested
// along with it. Both windows are taken out of any maximised or full-screen state, because
// resize() is meant to give them the same 1024 x 768 on whatever screen runs the test, and both
// must be active before the next tap.
kampanyalar *CampaignsWindowTest::openFromMenu()
{
    menu &mainMenu = windows().get<menu>();
    mainMenu.setWindowState(Qt::WindowNoState);
    mainMenu.resize(1024, 768);
    showInFront(mainMenu);
    if (!QTest::qWaitForWindowActive(&mainMenu))
        return nullptr;
    if (!tap(control(&mainMenu, u"kampanyalar"_s)))
        return nullptr;
    // Looks for the window without making it: creating it here would hide that the menu had not
    // opened it.
    kampanyalar *window = windows().existing<kampanyalar>();
    if (!window || !window->isVisible())
        return nullptr;
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 768);
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void CampaignsWindowTest::campaignLines_data()
{
    QTest::addColumn<Campaign>("campaign");
    QTest::addColumn<QString>("line");
    const QDate first(2027, 1, 1), last(2027, 1, 31);
    const QString days = u" — 01.01.2027–31.01.2027"_s;
    // Overwrites all four figures of the base campaign, so a row passing 0 for count and pay
    // really clears the 3 and the 2 that teaThreePayTwo() put there.
    const auto of = [&](CampaignKind kind, int percent, qint64 kurus, int count, int pay) {
        Campaign c = teaThreePayTwo(first, last);
        c.kind = kind;
        c.percent = percent;
        c.amount = Money::fromKurus(kurus);
        c.count = count;
        c.payCount = pay;
        return c;
    };
    using K = CampaignKind;
    QTest::newRow("buy 3 pay 2") << of(K::BuyPay, 0, 0, 3, 2)
                                 << u"3 AL 2 ÖDE — ÇAY 1000 GR"_s + days;
    QTest::newRow("percent") << of(K::PercentOff, 15, 0, 0, 0)
                             << u"%15 İNDİRİM — ÇAY 1000 GR"_s + days;
    QTest::newRow("amount off") << of(K::AmountOff, 0, 150, 0, 0)
                                << u"ADET BAŞI 1,50 TL İNDİRİM — ÇAY 1000 GR"_s + days;
    // 123456 kuruş are 1234 lira and 56 kuruş, written the Turkish way with a dot for the
    // thousands and a comma before the kuruş: 1.234,56.
    QTest::newRow("fixed price") << of(K::FixedPrice, 0, 123456, 0, 0)
                                 << u"TANESİ 1.234,56 TL — ÇAY 1000 GR"_s + days;
    QTest::newRow("3 for 10") << of(K::BundlePrice, 0, 1000, 3, 0)
                              << u"3 AL 10,00 TL — ÇAY 1000 GR"_s + days;
    QTest::newRow("second at half")
        << of(K::NthItemPercent, 50, 0, 2, 0) << u"2. ÜRÜN %50 — ÇAY 1000 GR"_s + days;
    // Covers the optional parts of a line together. Barcode 111 has no name and is shown as it is,
    // the group follows with REYON before it, and the hours and short weekday names come after the
    // days.
    Campaign byGroup = of(K::CheapestFree, 0, 0, 3, 0);
    byGroup.barcodes = {u"111"_s};
    byGroup.groups = {u"İÇECEK"_s};
    byGroup.fromTime = QTime(9, 0);
    byGroup.toTime = QTime(12, 30);
    byGroup.weekdays = {Qt::Monday, Qt::Saturday};
    QTest::newRow("unknown barcode, a group, hours, weekdays")
        << byGroup
        << u"3 ÜRÜNDE EN UCUZU BEDAVA — 111, REYON İÇECEK"_s + days + u" 09:00–12:30 Pzt, Cmt"_s;
}

void CampaignsWindowTest::campaignLines()
{
    QFETCH(Campaign, campaign);
    // Knows the tea alone. The empty name for any other barcode is what makes the line fall back
    // to the barcode.
    const auto names = [](const QString &barcode) { return barcode == tea ? teaName : QString(); };
    QTEST(CampaignText::line(campaign, names), "line");
}

void CampaignsWindowTest::managerAddsACampaignByTouch()
{
    kampanyalar *window = openFromMenu();
    QVERIFY(window);
    QCOMPARE(listed(*window), QStringList());
    const QDate first = QDate::currentDate().addDays(1);
    const QDate last = first.addDays(30);
    QVERIFY(typeWithKeyboard(*window, u"kampanyaadik"_s, {u"Ç"_s, u"A"_s, u"Y"_s}));
    // The kind comes before the figures because it decides which boxes can be filled: with this
    // one the count and the paid count are open, while the percent stays locked and without its
    // keyboard picture.
    QVERIFY(tap(control(window, u"tur_alode"_s)));
    QVERIFY(typeWithKeyboard(*window, u"adetk"_s, {u"3"_s}));
    QVERIFY(typeWithKeyboard(*window, u"odenenk"_s, {u"2"_s}));
    // The percent of another kind is not asked for.
    QVERIFY(control<QLineEdit>(window, u"yuzde"_s)->isReadOnly());
    QVERIFY(!control(window, u"yuzdek"_s)->isVisible());
    control<QDateEdit>(window, u"ilkgun"_s)->setDate(first);
    control<QDateEdit>(window, u"songun"_s)->setDate(last);
    // Hours may be typed alone or with minutes after a comma: 13 is stored as 13:00, and 18,30 as
    // 18:30.
    QVERIFY(typeWithKeyboard(*window, u"baslangicsaatik"_s, {u"1"_s, u"3"_s}));
    QVERIFY(typeWithKeyboard(*window, u"bitissaatik"_s, {u"1"_s, u"8"_s, u","_s, u"3"_s, u"0"_s}));
    // The weekday buttons are numbered as in Qt, with Monday as 1, so gun1 and gun5 are the Monday
    // and Friday expected below.
    QVERIFY(tap(control(window, u"gun1"_s)));
    QVERIFY(tap(control(window, u"gun5"_s)));
    QVERIFY(tap(control(window, u"gun3"_s)));
    QVERIFY(tap(control(window, u"gun3"_s)));  // tapped again: not on Wednesdays after all
    QVERIFY(scan(*window, tea));
    QVERIFY(typeWithKeyboard(*window, u"kampanyareyonk"_s, {u"Ç"_s, u"A"_s, u"Y"_s}));
    QVERIFY(tap(control(window, u"reyonekle"_s)));
    // One entry for the scanned tea and one for the group ÇAY: products and groups share this
    // list.
    QCOMPARE(control<QListWidget>(window, u"kampanyaurunleri"_s)->count(), 2);
    QVERIFY(tap(control(window, u"kampanyaekle"_s)));

    QCOMPARE(env->platform.messageTexts(), QStringList());
    Campaign expected = teaThreePayTwo(first, last);
    expected.groups = {u"ÇAY"_s};
    expected.fromTime = QTime(13, 0);
    expected.toTime = QTime(18, 30);
    expected.weekdays = {Qt::Monday, Qt::Friday};
    const std::vector<Campaign> now = stored();
    QCOMPARE(now.size(), size_t(1));
    // The database gives the number, so it is taken over from the stored campaign; the comparison
    // then covers the remaining fields.
    expected.no = now.front().no;
    QCOMPARE(now.front(), expected);
    QCOMPARE(listed(*window),
             QStringList{CampaignText::line(expected, [](const QString &) { return teaName; })});
    // The form starts empty for the next one.
    QCOMPARE(control<QLineEdit>(window, u"kampanyaadi"_s)->text(), QString());
    QCOMPARE(control<QListWidget>(window, u"kampanyaurunleri"_s)->count(), 0);
}

void CampaignsWindowTest::cashierHasNoCampaigns()
{
    session().yoneticimi = 0;
    QVERIFY(!openFromMenu());
    // openFromMenu() also returns nullptr for a window that exists but is hidden, so this makes
    // sure that none was created.
    QVERIFY(!windows().existing<kampanyalar>());
}

// An empty payCount or fromHour leaves its box untouched. The messages are listed in the order
// they must appear, and nothing beyond them is accepted.
void CampaignsWindowTest::anIncompleteCampaignIsRefusedWithAWord_data()
{
    QTest::addColumn<QString>("barcode");  // scanned, empty for none
    QTest::addColumn<QString>("payCount");
    QTest::addColumn<QString>("fromHour");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no product") << QString() << u"2"_s << QString() << QStringList{incomplete};
    // Two messages: the scan reports the unknown barcode at once and adds nothing, so saving then
    // finds a campaign without a product.
    QTest::newRow("a barcode of no product")
        << u"999"_s << u"2"_s << QString()
        << QStringList{u"Bu barkodla bir ürün yok: 999"_s, incomplete};
    // Paying for as many as are taken gives nothing away, so 3 for 3 is refused although both
    // figures are filled in.
    QTest::newRow("3 AL 3 ODE") << tea << u"3"_s << QString() << QStringList{incomplete};
    QTest::newRow("no figure") << tea << QString() << QString()
                               << QStringList{u"Kampanyanın rakamlarını yazın."_s};
    QTest::newRow("a start hour without an end")
        << tea << u"2"_s << u"9"_s
        << QStringList{u"Saatleri 13 ya da 13,30 gibi yazın; bütün gün için ikisini de boş"
                       " bırakın."_s};
}

// Fills the form with the row's values and leaves the days as the window proposes them, so the
// refusal comes from the part the row spoils. A refused campaign must also leave the database
// empty.
void CampaignsWindowTest::anIncompleteCampaignIsRefusedWithAWord()
{
    QFETCH(QString, barcode);
    QFETCH(QString, payCount);
    QFETCH(QString, fromHour);
    QFETCH(QStringList, messages);
    kampanyalar *window = openFromMenu();
    QVERIFY(window);
    QVERIFY(typeWithKeyboard(*window, u"kampanyaadik"_s, {u"A"_s}));
    QVERIFY(tap(control(window, u"tur_alode"_s)));
    QVERIFY(typeWithKeyboard(*window, u"adetk"_s, {u"3"_s}));
    if (!payCount.isEmpty())
        QVERIFY(typeWithKeyboard(*window, u"odenenk"_s, {payCount}));
    if (!fromHour.isEmpty())
        QVERIFY(typeWithKeyboard(*window, u"baslangicsaatik"_s, {fromHour}));
    if (!barcode.isEmpty())
        QVERIFY(scan(*window, barcode));
    QVERIFY(tap(control(window, u"kampanyaekle"_s)));
    QCOMPARE(env->platform.messageTexts(), messages);
    env->platform.messages.clear();
    QCOMPARE(stored(), std::vector<Campaign>());
}

void CampaignsWindowTest::removingACampaign_data()
{
    // The button travels as an int and is cast back in the test, so the enum needs no meta type
    // for the table.
    QTest::addColumn<int>("answer");  // Platform::Button
    QTest::addColumn<bool>("removed");
    QTest::newRow("Yes") << int(Platform::Button::Yes) << true;
    QTest::newRow("No") << int(Platform::Button::No) << false;
}

void CampaignsWindowTest::removingACampaign()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QDate today = QDate::currentDate();
    QVERIFY(baglanti().addCampaign(teaThreePayTwo(today, today.addDays(3)), ActingManager{}));
    // The last day is what tells the two lines apart in the list: a line shows the product and the
    // days but not the campaign's name, so DİĞER alone would leave them equal.
    Campaign other = teaThreePayTwo(today, today.addDays(9));
    other.name = u"DİĞER"_s;
    QVERIFY(baglanti().addCampaign(other, ActingManager{}));
    kampanyalar *window = openFromMenu();
    QVERIFY(window);
    const QStringList both = listed(*window);
    QCOMPARE(both.size(), 2);

    auto *list = control<QListWidget>(window, u"kampanyalistesi"_s);
    // visualItemRect() gives coordinates of the viewport, not of the list, so the tap has to go to
    // the viewport to hit the first row.
    QVERIFY(tapAt(list->viewport(), list->visualItemRect(list->item(0)).center()));
    // Queued before the tap, because the question is asked and answered while the tap is being
    // handled.
    env->platform.answers.enqueue(Platform::Button(answer));
    QVERIFY(tap(control(window, u"kampanyasil"_s)));
    QCOMPARE(env->platform.messageTexts(),
             QStringList{both[0] + QStringLiteral("\nBu kampanya silinsin mi?")});
    env->platform.messages.clear();
    QCOMPARE(int(stored().size()), removed ? 1 : 2);
    // With Yes the untouched second line must remain, which shows that the selected campaign went
    // and not the other; with No the list stays as it was.
    QCOMPARE(listed(*window), removed ? QStringList{both[1]} : both);
}

QTEST_MAIN(CampaignsWindowTest)
#include "tst_campaignswindow.moc"
