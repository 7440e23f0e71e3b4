/*
 * Checks how session values compare with numbers and text, what a reset clears, and how the
 * display list follows the screens the platform reports. The session and the display list are
 * reached through global functions, so init builds a new TestEnvironment before every test and
 * data row, and cleanup passes it to endTest and fails on whatever that reports. The table-driven
 * tests take their inputs and expected results from the matching _data slots.
 */
#include "session/sessionstate.h"
#include "testenvironment.h"
#include "utility/displaylist.h"

#include <QTest>

class SessionStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void sessionCopiesCompare_data();
    void sessionCopiesCompare();
    void freshSessionIsUnset();
    void displayList_data();
    void displayList();
    void displayListIsRebuiltEachTime();

private:
    std::unique_ptr<TestEnvironment> env;
};

void SessionStateTest::sessionCopiesCompare_data()
{
    // A separate flag is needed because an empty text column cannot say "unset": the first two
    // rows build different values that are expected to compare alike.
    QTest::addColumn<bool>("unset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("equalsZero");
    QTest::addColumn<bool>("equalsOne");
    QTest::addColumn<bool>("equalsEmpty");
    QTest::addColumn<bool>("equalsTrue");
    QTest::newRow("unset") << true << "" << true << false << true << false;
    QTest::newRow("empty text") << false << "" << true << false << true << false;
    QTest::newRow("one") << false << "1" << false << true << false << false;
    QTest::newRow("zero") << false << "0" << true << false << false << false;
    // Blanks around a number are ignored when comparing with an int, so " 1 " equals 1.
    QTest::newRow("blanks around one") << false << " 1 " << false << true << false << false;
    // Text comparison is case-sensitive: "True" matches and "true" in the next row does not.
    QTest::newRow("True text") << false << "True" << false << false << false << true;
    QTest::newRow("true in lower case") << false << "true" << false << false << false << false;
    QTest::newRow("not a number") << false << "abc" << false << false << false << false;
    // A fraction is not cut down to its whole part; "1,5" must equal neither 1 nor 0.
    QTest::newRow("fraction") << false << "1,5" << false << false << false << false;
}

void SessionStateTest::sessionCopiesCompare()
{
    QFETCH(bool, unset);
    QFETCH(QString, text);
    const SessionValue value = unset ? SessionValue() : SessionValue(text);
    QTEST(value.equals(0), "equalsZero");
    QTEST(value.equals(1), "equalsOne");
    QTEST(value.equals(QString()), "equalsEmpty");
    QTEST(value.equals(QStringLiteral("True")), "equalsTrue");
}

void SessionStateTest::freshSessionIsUnset()
{
    // Both fields get a value first, otherwise the checks on them would pass even if resetSession
    // did nothing.
    session().yoneticimi = 1;
    session().sonrenk = SessionValue(QStringLiteral("2"));
    resetSession();
    QVERIFY(!session().yoneticimi.has_value());
    // An unset role gives no manager rights and falls on the cashier side.
    QVERIFY(!session().isManager());
    QVERIFY(session().isCashierOrUnset());
    QVERIFY(session().sonrenk.isUnset());
    QVERIFY(!session().ekrangenisligi.has_value());
    QVERIFY(session().girissifresi.isEmpty());
}

void SessionStateTest::displayList_data()
{
    using Screen = Platform::Display;
    QTest::addColumn<QList<Screen>>("displays");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");  // -1: unset
    QTest::newRow("one display at the origin") << QList<Screen>{{7, true, QRect(0, 0, 1366, 768)}}
                                               << 1 << 1366;
    // The width is the right edge of the first reported display, primary or not: 1920 + 1280 =
    // 3200.
    QTest::newRow("first reported right of the primary")
        << QList<Screen>{{2, false, QRect(1920, 0, 1280, 1024)},
                          {1, true, QRect(0, 0, 1920, 1080)}}
        << 2 << 3200;
    // Here the same sum is -1024 + 1024 = 0, a real width that must stay distinct from the -1 used
    // for unset.
    QTest::newRow("first reported left of another")
        << QList<Screen>{{1, true, QRect(-1024, 0, 1024, 768)}, {2, false, QRect(0, 0, 800, 600)}}
        << 2 << 0;
    QTest::newRow("no display") << QList<Screen>{} << 0 << -1;
}

void SessionStateTest::displayList()
{
    QFETCH(QList<Platform::Display>, displays);
    QFETCH(int, count);
    QFETCH(int, width);
    env->platform.screens = displays;
    enumerateDisplays();
    // A wrong size ends the test here, so the loop below never indexes past the list.
    QCOMPARE(session().monitorler.size(), count);
    QCOMPARE(session().ekrangenisligi.value_or(-1), width);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(session().monitorler[i].handle, displays[i].handle);
        QCOMPARE(session().monitorler[i].primary, displays[i].primary);
        QCOMPARE(session().monitorler[i].left, displays[i].bounds.left());
        // Bottom is top plus height, such as 768 for the first row; QRect::bottom() would give
        // 767.
        QCOMPARE(session().monitorler[i].bottom, displays[i].bounds.top() + displays[i].bounds.height());
    }
}

void SessionStateTest::displayListIsRebuiltEachTime()
{
    env->platform.setScreenWidth(1024);
    enumerateDisplays();
    QCOMPARE(session().ekrangenisligi, std::optional<int>(1024));
    env->platform.setScreenWidth(800);  // the resolution changed while the program runs
    enumerateDisplays();
    QCOMPARE(session().ekrangenisligi, std::optional<int>(800));
    // Still one entry after two enumerations, so the list is replaced and not appended to.
    QCOMPARE(session().monitorler.size(), 1);
}

QTEST_MAIN(SessionStateTest)
#include "tst_sessionstate.moc"
