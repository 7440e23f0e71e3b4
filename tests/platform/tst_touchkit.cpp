/*
 * Drives the touch widgets as a finger would and judges them by their signals and by the pixels
 * they paint. Clicks and long presses are sent as mouse events and counted with signal spies, so a
 * left click, a right click and a held press can be told apart. Painting is checked by rendering a
 * widget to an image through pixel() and comparing colours loosely with near(), since gradients
 * and smoothed edges rarely give an exact value. Widgets are built afresh in each test, so no
 * state passes between tests.
 */
#include "common/colors.h"
#include "platform/displaybutton.h"
#include "platform/gradientbutton.h"
#include "platform/titledpanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Compares channel by channel and ignores alpha. With tolerance 30, an expected red of 255 accepts
// 225 to 255, and green and blue may then reach 30.
bool near(const QColor &actual, const QColor &expected, int tolerance = 14)
{
    return qAbs(actual.red() - expected.red()) <= tolerance
           && qAbs(actual.green() - expected.green()) <= tolerance
           && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

// Renders the widget anew on every call, so a state set just before, such as setDown(), shows
// without running the event loop.
QColor pixel(QWidget &widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

// Red sits in the lowest byte: green is 255 * 256 and blue 255 * 65536. QRgb has red and blue the
// other way round, so these numbers must not be passed as QRgb.
constexpr qint64 red = 255, green = 65280, blue = 16711680, black = 0, white = 16777215;


} // namespace

class TouchKitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonClicks_data();
    void buttonClicks();
    void longPressIsRightClickOnly();
    void buttonFaceFollowsColours();
    void displayDrawsFigureAtSetSize();
    void panelKeepsTitleBarFree();


};

void TouchKitTest::buttonClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("rightClicks");
    QTest::newRow("left click") << Qt::LeftButton << true << 1 << 0;
    QTest::newRow("right click") << Qt::RightButton << true << 0 << 1;
    QTest::newRow("disabled left") << Qt::LeftButton << false << 0 << 0;
    QTest::newRow("disabled right") << Qt::RightButton << false << 0 << 0;
}

void TouchKitTest::buttonClicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    QFETCH(int, rightClicks);
    GradientButton key(QStringLiteral("KAYDET"));
    key.resize(120, 60);
    key.setEnabled(enabled);
    key.show();
    QVERIFY(key.isVisible());
    QSignalSpy clicked(&key, &GradientButton::clicked);
    QSignalSpy rightClicked(&key, &GradientButton::rightClicked);
    QTest::mouseClick(&key, button);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(rightClicked.count(), rightClicks);
}

void TouchKitTest::longPressIsRightClickOnly()
{
    GradientButton key(QStringLiteral("7"));
    key.resize(80, 80);
    key.show();
    QSignalSpy clicked(&key, &GradientButton::clicked);
    QSignalSpy rightClicked(&key, &GradientButton::rightClicked);

    QTest::mousePress(&key, Qt::LeftButton);
    // The button stays pressed while this runs the event loop, which lets the long press fire
    // before any release.
    QTRY_COMPARE(rightClicked.count(), 1);
    // The finger wiggles a little before it lifts.
    const QPointF moved(42, 42);
    // The point lies inside the 80 x 80 key with the left button still held. An ordinary Qt button
    // would show itself as down again on such a move.
    QMouseEvent move(QEvent::MouseMove, moved, key.mapToGlobal(moved), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&key, &move);
    QVERIFY(!key.isDown());  // the spent press no longer shows as held
    QTest::mouseRelease(&key, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);

    // The next short tap is an ordinary click again.
    QTest::mouseClick(&key, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(rightClicked.count(), 1);
}

void TouchKitTest::buttonFaceFollowsColours()
{
    GradientButton key;
    key.resize(120, 60);
    key.setColours({red, blue, green, black, white});
    // Points near the edges, where the gradient is almost its end colour: at y = 3 of 60 an even
    // blend is about 13 off, within the tolerance of 30.
    const QPoint top(60, 3), bottom(60, 56);
    QVERIFY(near(pixel(key, top), Qt::red, 30));
    QVERIFY(near(pixel(key, bottom), Qt::blue, 30));

    key.setDown(true);
    QVERIFY(near(pixel(key, top), Qt::green, 30));
    QVERIFY(near(pixel(key, bottom), Qt::black, 30));
    key.setDown(false);

    key.setEnabled(false);
    const QColor greyed = pixel(key, top);
    QCOMPARE(greyed.red(), greyed.green());
    QCOMPARE(greyed.green(), greyed.blue());
}


void TouchKitTest::displayDrawsFigureAtSetSize()
{
    DisplayButton total(QStringLiteral("1234,50"));
    total.setColours({white, white, red, red, black});
    total.setFontSize(100);
    total.resize(700, 150);
    QCOMPARE(total.fontSize(), 100.0);

    const QImage image = total.grab().toImage();
    // Starts as an inverted box, so the first dark pixel sets every side. If nothing is drawn the
    // width comes out as -1 - 700 + 1 = -700 and the width check fails.
    int inkLeft = image.width(), inkRight = -1, inkTop = image.height(), inkBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).red() < 100) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
                inkTop = qMin(inkTop, y);
                inkBottom = qMax(inkBottom, y);
            }
        }
    }
    QFont figureFont = total.font();
    figureFont.setBold(true);
    const QRect expected = QFontMetrics(figureFont).tightBoundingRect(total.text());
    // Whole, at the set size, right-aligned near the edge.
    QVERIFY(inkLeft > 0 && inkTop > 0 && inkBottom < image.height() - 1);
    QVERIFY(qAbs((inkRight - inkLeft + 1) - expected.width()) <= 3);
    QVERIFY(qAbs((inkBottom - inkTop + 1) - expected.height()) <= 3);
    QVERIFY(inkRight > image.width() - 25);

    total.setPressed(true);
    QVERIFY(near(pixel(total, QPoint(20, 20)), Qt::red, 30));
}

void TouchKitTest::panelKeepsTitleBarFree()
{
    TitledPanel panel(QStringLiteral("SATIS DUZENLE"));
    panel.setColours({white, white, black, red, blue, green});
    auto *content = new QWidget(&panel);
    (new QVBoxLayout(&panel))->addWidget(content);
    panel.resize(300, 200);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QVERIFY(panel.titleHeight() > 10);
    // The layout places the content inside the panel's margins, so this fails if the title bar is
    // not reserved there.
    QVERIFY(content->geometry().top() >= panel.titleHeight());
    QVERIFY(near(pixel(panel, QPoint(280, panel.titleHeight() / 2)), Qt::blue, 40));
    QVERIFY(near(pixel(panel, QPoint(150, 150)), Qt::white));

    panel.setCaption(QString());
    QCOMPARE(panel.titleHeight(), 0);
    QVERIFY(panel.contentsMargins().top() < 5);
}









QTEST_MAIN(TouchKitTest)
#include "tst_touchkit.moc"
