/*
 * Tests two small windows, an analogue clock and an about window with a logo that reacts to a
 * click. The clock takes its time from the fake platform, so the tests set fixedNow and compare
 * both the calculated hand ends and the drawn pixels. The closing tests hold a QPointer and
 * deliver the deferred deletions, which shows that the windows are destroyed and not merely
 * hidden.
 */
#include "finger.h"
#include "session/windowregistry.h"
#include "testenvironment.h"
#include "utility/hallimzda.h"
#include "utility/saatt.h"
#include "widgets/gradientbutton.h"

#include <QLabel>
#include <QTest>

namespace {
// Seconds are left at zero, so the window title is predictable, such as "15:00:00".
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 15), QTime(hour, minute));
}

// Hand ends calculated with sines and cosines are rarely exactly 0, so each coordinate may differ
// by just under 0.01.
bool near(QPointF actual, QPointF expected)
{
    return std::abs(actual.x() - expected.x()) < 0.01 && std::abs(actual.y() - expected.y()) < 0.01;
}

// Whether the minute hand's cyan shows around a point given in clock units.
bool cyanNear(const QImage &image, QPointF clockPoint)
{
    // The image spans 40 clock units with the origin in the middle and y pointing up, hence the
    // minus sign. In an image of 400 by 400 pixels, the point (0, 10) lies at pixel (200, 100).
    const QPoint centre(qRound(image.width() / 2.0 + clockPoint.x() * image.width() / 40),
                        qRound(image.height() / 2.0 - clockPoint.y() * image.height() / 40));
    // Searches 5 by 5 pixels, so rounding or a thin line does not hide the hand. The limits on the
    // colour also accept slightly blended edges.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = image.pixelColor(centre + QPoint(dx, dy));
            if (c.red() < 80 && c.green() > 200 && c.blue() > 200)
                return true;
        }
    return false;
}
}  // namespace

class UtilityWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        const QStringList looseEnds = endTest(env);
        QVERIFY2(looseEnds.isEmpty(), qPrintable(looseEnds.join(u'\n')));
    }

    void clockHands_data();
    void clockHands();
    void clockHandLeavesNoTrace();
    void clockClosesOnClick();
    void aboutLogoDrawsOnce();
    void aboutKapatCloses();

private:
    std::unique_ptr<TestEnvironment> env;
};

// The expected lengths are 18 for the minute hand and 12 for the hour hand. The hour hand stays on
// the full hour: at 00:30 it points straight up to (0, 12), not halfway to one.
void UtilityWindowsTest::clockHands_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QPointF>("minuteEnd");
    QTest::addColumn<QPointF>("hourEnd");
    QTest::newRow("15:00: minute up, hour right") << at(15, 0) << QPointF(0, 18) << QPointF(12, 0);
    QTest::newRow("00:30: minute down, hour up") << at(0, 30) << QPointF(0, -18) << QPointF(0, 12);
    QTest::newRow("09:45: minute left, hour left") << at(9, 45) << QPointF(-18, 0)
                                                   << QPointF(-12, 0);
}

void UtilityWindowsTest::clockHands()
{
    QFETCH(QDateTime, now);
    QFETCH(QPointF, minuteEnd);
    QFETCH(QPointF, hourEnd);
    // Set before the window is created, so its first display already uses this time.
    env->platform.fixedNow = now;
    saatt &clock = windows().get<saatt>();
    showInFront(clock);
    QCOMPARE(clock.windowTitle(), now.time().toString(QStringLiteral("HH:mm:ss")));
    QVERIFY2(near(clock.minuteHandEnd(), minuteEnd), qPrintable(QStringLiteral("%1 %2")
                 .arg(clock.minuteHandEnd().x()).arg(clock.minuteHandEnd().y())));
    QVERIFY(near(clock.hourHandEnd(), hourEnd));
}

// At 15:00 the minute hand points up, at 00:30 down. Its old place must then be free of cyan,
// although the hour hand now points that way, so the colour is what tells the two apart.
void UtilityWindowsTest::clockHandLeavesNoTrace()
{
    env->platform.fixedNow = at(15, 0);
    saatt &clock = windows().get<saatt>();
    showInFront(clock);
    QVERIFY(cyanNear(clock.grab().toImage(), {0, 10}));
    QVERIFY(!cyanNear(clock.grab().toImage(), {0, -10}));

    env->platform.fixedNow = at(0, 30);  // the next tick of the one-second timer moves the hand
    QTRY_COMPARE_WITH_TIMEOUT(clock.windowTitle(), QStringLiteral("00:30:00"), 5000);
    const QImage after = clock.grab().toImage();
    QVERIFY(!cyanNear(after, {0, 10}));
    QVERIFY(cyanNear(after, {0, -10}));
}

void UtilityWindowsTest::clockClosesOnClick()
{
    // The QPointer becomes null when the window is destroyed, which a plain pointer or reference
    // could not show.
    QPointer<saatt> clock = &windows().get<saatt>();
    showInFront(*clock);
    QTest::mouseClick(clock, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!clock->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!clock);
}

void UtilityWindowsTest::aboutLogoDrawsOnce()
{
    hallimzda &about = windows().get<hallimzda>();
    showInFront(about);
    QCOMPARE(about.windowTitle(), QStringLiteral("Tavo"));
    auto *logo = control<QLabel>(&about, QStringLiteral("Image1"));
    QVERIFY(logo->isVisible());
    const QImage before = about.grab().toImage();
    QTest::mouseClick(logo, Qt::LeftButton);
    const QImage once = about.grab().toImage();
    // Makes sure the first click changed the picture. Without this, the last comparison would also
    // pass if clicking did nothing at all.
    QVERIFY(once != before);
    QTest::mouseClick(logo, Qt::LeftButton);
    QCOMPARE(about.grab().toImage(), once);
}

void UtilityWindowsTest::aboutKapatCloses()
{
    QPointer<hallimzda> about = &windows().get<hallimzda>();
    showInFront(*about);
    auto *kapat = control<GradientButton>(about, QStringLiteral("urunbulunamadikapat"));
    QCOMPARE(kapat->caption(), QStringLiteral("KAPAT"));
    QVERIFY(kapat->isVisible());
    QTest::mouseClick(kapat, Qt::LeftButton);
    // Carries out the deletion that closing has posted, so the pointer can be checked without
    // returning to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
}

QTEST_MAIN(UtilityWindowsTest)
#include "tst_utilitywindows.moc"
