/*
 * Tests the planned changes of the KDV rate, from the wording of a plan's line to adding and
 * removing plans in the window. The window tests open it by tapping the main menu, act by touch,
 * and then compare the messages shown, the plans in the database and the lines in the list. Plans
 * needed beforehand are stored straight in the database, under a pretended day where the real one
 * would not allow them. The tests for cashiers check that the menu does not open the window.
 */
#include "data/database.h"
#include "finger.h"
#include "keyboardkeys.h"
#include "menus/kdvplanlari.h"
#include "menus/kdvplantext.h"
#include "menus/menu.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "widgets/gradientbutton.h"
#include "widgets/kdvratechoice.h"

#include <QDateEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString dayNotAfterToday = QStringLiteral("Değişikliğin başlayacağı gün bugünden sonra olmalı.");
const QString inForceStays = QStringLiteral("Yürürlüğe girmiş bir değişiklik silinemez.");

QStringList listed(kdvplanlari &window)
{
    QStringList lines;
    auto *list = control<QListWidget>(&window, u"planlar"_s);
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

std::vector<KdvPlan> storedPlans()
{
    const DbResult<std::vector<KdvPlan>> plans = baglanti().kdvPlans();
    if (!plans.ok)
        qWarning("plans not read");
    return plans.value;
}

// A plan stored as it was on `plannedOn`: one whose day has come since is in force today.
bool planAsOn(const QDate &plannedOn, const QDate &from, int fromRate, int toRate)
{
    // Planning needs a day still to come, so a plan that starts today can be stored only by
    // letting the database believe it is earlier: ten days ago, today was a valid start.
    baglanti().setToday([plannedOn] { return plannedOn; });
    const bool stored = baglanti().planKdvChange(from, fromRate, toRate, ActingManager{});
    // Ends the pretence before the window is opened. The result was kept in a variable so that
    // this line runs after a failed planning too.
    baglanti().setToday({});
    return stored;
}
}  // namespace

class KdvPlansTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void planLines_data();
    void planLines();
    void managerPlansAChangeByTouch();
    void cashierHasNoPlans_data();
    void cashierHasNoPlans();
    void dayNotAfterTodayIsRefused_data();
    void dayNotAfterTodayIsRefused();
    void removingAPlan_data();
    void removingAPlan();

private:
    // The main menu's KDV DEĞİŞİKLİKLERİ, tapped; the window, or nullptr when it did not open.
    kdvplanlari *openFromMenu();
    [[nodiscard]] bool tapRate(kdvplanlari &window, const char *choice, int rate);

    std::unique_ptr<TestEnvironment> env;
};

// Each test and each table row begins with its own environment and with a manager logged in;
// cashierHasNoPlans() changes the login afterwards, before it opens the menu.
void KdvPlansTest::init()
{
    env = std::make_unique<TestEnvironment>();
    baglantiac();
    QVERIFY(baglanti().isOpen());
    session().yoneticimi = 1;
}

void KdvPlansTest::cleanup()
{
    const QStringList looseEnds = endTest(env);
    QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
}

// Returns nullptr as soon as a step fails: the menu not becoming active, its button not taking the
// tap, or the window missing, hidden or inactive. Callers must check the result before using it,
// and the cashier test counts on the nullptr.
kdvplanlari *KdvPlansTest::openFromMenu()
{
    menu &mainMenu = windows().get<menu>();
    mainMenu.setWindowState(Qt::WindowNoState);
    mainMenu.resize(1024, 768);
    showInFront(mainMenu);
    if (!QTest::qWaitForWindowActive(&mainMenu))
        return nullptr;
    if (!tap(control(&mainMenu, u"kdvdegisiklikleri"_s)))
        return nullptr;
    kdvplanlari *window = windows().existing<kdvplanlari>();
    if (!window || !window->isVisible())
        return nullptr;
    window->setWindowState(Qt::WindowNoState);
    window->resize(1024, 768);
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// Searches inside the given choice rather than the whole window, because the old and the new rate
// are chosen in widgets of the same type whose buttons share their names: rate 20 is kdv20 in
// both. It serves rates that have a button; 18 has to be typed.
bool KdvPlansTest::tapRate(kdvplanlari &window, const char *choice, int rate)
{
    auto *rates = control<KdvRateChoice>(&window, QString::fromLatin1(choice));
    return tap(control(rates, QStringLiteral("kdv%1").arg(rate)));
}

// The ending after the year follows how its last word is spoken in Turkish. The vowel picks a or
// e, and a hard last consonant turns d into t: yedi gives 'den, altı and otuz 'dan, üç 'ten, kırk
// 'tan and yüz 'den.
void KdvPlansTest::planLines_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("line");
    // A fixed day, the same one planLines() passes on, keeps the table independent of when it
    // runs. A plan from the 13th counts as in force on that very day, while one from the 14th does
    // not yet.
    const QDate today(2026, 12, 13);
    QTest::newRow("2027") << QDate(2027, 7, 10) << QStringLiteral("10.07.2027'den itibaren %18 → %20");
    QTest::newRow("2026") << QDate(2026, 12, 14) << QStringLiteral("14.12.2026'dan itibaren %18 → %20");
    QTest::newRow("2030") << QDate(2030, 1, 1) << QStringLiteral("01.01.2030'dan itibaren %18 → %20");
    QTest::newRow("2043") << QDate(2043, 1, 1) << QStringLiteral("01.01.2043'ten itibaren %18 → %20");
    QTest::newRow("2040") << QDate(2040, 1, 1) << QStringLiteral("01.01.2040'tan itibaren %18 → %20");
    QTest::newRow("2100") << QDate(2100, 1, 1) << QStringLiteral("01.01.2100'den itibaren %18 → %20");
    QTest::newRow("in force today")
        << today << QStringLiteral("13.12.2026'dan itibaren %18 → %20  (yürürlükte)");
}

void KdvPlansTest::planLines()
{
    QFETCH(QDate, from);
    QTEST(KdvPlanText::line({1, from, 18, 20}, QDate(2026, 12, 13)), "line");
}

void KdvPlansTest::managerPlansAChangeByTouch()
{
    kdvplanlari *window = openFromMenu();
    QVERIFY(window);
    QCOMPARE(listed(*window), QStringList());
    const QDate from = QDate::currentDate().addDays(30);
    auto *day = control<QDateEdit>(window, u"yururluk"_s);
    QCOMPARE(day->date(), QDate::currentDate().addDays(1));  // tomorrow is proposed
    day->setDate(from);
    // 18 % is no longer offered: typed on the numeric keyboard.
    auto *fromRate = control<KdvRateChoice>(window, u"eskioran"_s);
    // Opens the numeric keyboard for a rate without a button of its own; ENTER must both close it
    // and hand the 18 to the choice.
    QVERIFY(tap(control(fromRate, u"kdvdigerk"_s)));
    QVERIFY(tapKeys({u"1"_s, u"8"_s}));
    QVERIFY(tapKey(u"ENTER"_s));
    QVERIFY(!keyboardOnScreen());
    QCOMPARE(fromRate->rate(), std::optional(18));
    QVERIFY(tapRate(*window, "yenioran", 20));
    QVERIFY(tap(control(window, u"planekle"_s)));

    QCOMPARE(env->platform.messageTexts(), QStringList());
    // The number comes from the database, so it is copied from the stored plan, and the comparison
    // is about the day and the two rates.
    QCOMPARE(storedPlans(), (std::vector<KdvPlan>{{storedPlans().at(0).no, from, 18, 20}}));
    // Built with number 0 although the stored plan has its own: the number is not part of the
    // line.
    QCOMPARE(listed(*window), QStringList{KdvPlanText::line({0, from, 18, 20}, QDate::currentDate())});
    // The rates start empty for the next plan.
    QCOMPARE(fromRate->rate(), std::nullopt);
}

void KdvPlansTest::cashierHasNoPlans_data()
{
    QTest::addColumn<int>("yoneticimi");  // -1: nobody logged in yet
    QTest::newRow("cashier") << 0;
    QTest::newRow("nobody logged in yet") << -1;
}

void KdvPlansTest::cashierHasNoPlans()
{
    QFETCH(int, yoneticimi);
    // Nobody logged in is an empty value, not a 0, and an int column cannot hold that, so -1
    // stands for it in the table and is turned into a reset here.
    if (yoneticimi < 0)
        session().yoneticimi.reset();
    else
        session().yoneticimi = yoneticimi;
    QVERIFY(!openFromMenu());
    QVERIFY(!windows().existing<kdvplanlari>());
    QCOMPARE(storedPlans(), std::vector<KdvPlan>());
}

void KdvPlansTest::dayNotAfterTodayIsRefused_data()
{
    // Today is the border: a change may start tomorrow at the earliest, so 0 and -1 are both
    // refused.
    QTest::addColumn<int>("daysFromToday");
    QTest::newRow("today") << 0;
    QTest::newRow("yesterday") << -1;
}

void KdvPlansTest::dayNotAfterTodayIsRefused()
{
    QFETCH(int, daysFromToday);
    kdvplanlari *window = openFromMenu();
    QVERIFY(window);
    control<QDateEdit>(window, u"yururluk"_s)->setDate(QDate::currentDate().addDays(daysFromToday));
    // Both rates are filled in properly, so the day is the one thing left to refuse.
    QVERIFY(tapRate(*window, "eskioran", 10));
    QVERIFY(tapRate(*window, "yenioran", 20));
    QVERIFY(tap(control(window, u"planekle"_s)));
    QCOMPARE(env->platform.messageTexts(), QStringList{dayNotAfterToday});
    env->platform.messages.clear();
    QCOMPARE(storedPlans(), std::vector<KdvPlan>());
    QCOMPARE(listed(*window), QStringList());
}

// A "?" marks the rows in which the window asks before removing. The full question contains the
// plan's line, which depends on the current day, so the test puts it together itself.
void KdvPlansTest::removingAPlan_data()
{
    QTest::addColumn<int>("daysFromToday");  // of the plan's day
    QTest::addColumn<QList<int>>("answers");  // Platform::Button
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("removed");
    const QList<int> yes{int(Platform::Button::Yes)};
    QTest::newRow("to come, Yes") << 3 << yes << QStringList{u"?"_s} << true;
    QTest::newRow("to come, No") << 3 << QList<int>{int(Platform::Button::No)} << QStringList{u"?"_s}
                                 << false;
    // No answer is queued, because a plan already in force is refused outright without a question.
    QTest::newRow("in force") << 0 << QList<int>{} << QStringList{inForceStays} << false;
}

void KdvPlansTest::removingAPlan()
{
    QFETCH(int, daysFromToday);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, removed);
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(daysFromToday);
    // Stored as if planned ten days ago, which suits both starts in the table: in three days, and
    // today.
    QVERIFY(planAsOn(today.addDays(-10), from, 18, 20));
    QVERIFY(planAsOn(today, today.addDays(40), 8, 10));  // another, which stays
    kdvplanlari *window = openFromMenu();
    QVERIFY(window);
    const QString line = KdvPlanText::line({0, from, 18, 20}, today);
    const QString other = KdvPlanText::line({0, today.addDays(40), 8, 10}, today);
    QCOMPARE(listed(*window), (QStringList{line, other}));

    auto *list = control<QListWidget>(window, u"planlar"_s);
    // The first row is the plan under test, as the comparison of the list above has established.
    QVERIFY(tapAt(list->viewport(), list->visualItemRect(list->item(0)).center()));
    // The answers have to be waiting before the delete button is tapped, since the question comes
    // up during that tap.
    for (int answer : answers)
        env->platform.answers.enqueue(Platform::Button(answer));
    QVERIFY(tap(control(window, u"plansil"_s)));

    QStringList said = env->platform.messageTexts();
    if (messages == QStringList{u"?"_s})
        messages = {line + QStringLiteral("\nBu değişiklik silinsin mi?")};
    QCOMPARE(said, messages);
    env->platform.messages.clear();
    // The second plan must survive in every case, so one is left after a removal and two after a
    // No or a refusal.
    QCOMPARE(int(storedPlans().size()), removed ? 1 : 2);
    QCOMPARE(listed(*window), removed ? QStringList{other} : (QStringList{line, other}));
}

QTEST_MAIN(KdvPlansTest)
#include "tst_kdvplans.moc"
