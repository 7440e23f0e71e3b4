#include "utility/saatt.h"

#include "common/colors.h"
#include "platform/platform.h"
#include "session/focushandover.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace {
constexpr int windowTwips = 3100;
constexpr double halfSpan = 20;  // clock units from the centre to each edge
constexpr double faceRadius = 19;

// Degrees run anticlockwise from the right, with y pointing up: 0 gives (radius, 0) and 90 gives
// (0, radius).
QPointF onCircle(double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

QPen pen(qint64 winColour, qreal width)
{
    QPen result(WinColor::toQColor(winColour), width);
    result.setCapStyle(Qt::RoundCap);
    return result;
}
}  // namespace

saatt::saatt(QWidget *parent)
    : QWidget(parent, Qt::Window), clockTimer(new QTimer(this)), spinnerTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("saatt"));
    setWindowTitle(QStringLiteral("Saat"));
    clockTimer->setObjectName(QStringLiteral("Timer1"));
    spinnerTimer->setObjectName(QStringLiteral("Timer2"));
    QFont clockFont(QStringLiteral("Arial"));
    clockFont.setPointSizeF(15.75);
    clockFont.setBold(true);
    setFont(clockFont);
    const int side = windowTwips * logicalDpiX() / 1440;
    setFixedSize(side, side);

    connect(clockTimer, &QTimer::timeout, this, &saatt::onClockTick);
    connect(spinnerTimer, &QTimer::timeout, this, &saatt::onSpinnerTick);
    clockTimer->start(1000);
    spinnerTimer->start(10);
    // The hands and the caption show the time at once, not a second after opening.
    onClockTick();
}

// Flips y, as pixel rows grow downwards. In a window 206 pixels wide and high, (0, 0) becomes
// (103, 103) and (0, 20) becomes (103, 0).
QPointF saatt::toPixels(QPointF clockPoint) const
{
    return {width() / 2.0 + clockPoint.x() * width() / (2 * halfSpan),
            height() / 2.0 - clockPoint.y() * height() / (2 * halfSpan)};
}

void saatt::drawLine(QPainter &painter, QPointF from, QPointF to) const
{
    painter.drawLine(toPixels(from), toPixels(to));
}

void saatt::resizeEvent(QResizeEvent *)
{
    // Row y has the colour 256 * y: black at the top, greener downwards.
    m_background = QImage(size(), QImage::Format_RGB32);
    for (int y = 0; y < m_background.height(); ++y) {
        const QRgb colour = WinColor::toQColor(256LL * y).rgb();
        auto *row = reinterpret_cast<QRgb *>(m_background.scanLine(y));
        std::fill(row, row + m_background.width(), colour);
    }
}

void saatt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::white);
    for (const auto &[text, top] : {std::pair{QStringLiteral("Tavo"), -1.0},
                                    std::pair{QStringLiteral("Saat"), -5.0}})
        painter.drawText(QRectF(0, toPixels({0, top}).y(), width(), height()),
                         Qt::AlignHCenter | Qt::AlignTop, text);

    const QPointF centre = toPixels({0, 0});
    painter.setPen(pen(65535, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, faceRadius * width() / (2 * halfSpan),
                        faceRadius * height() / (2 * halfSpan));
    painter.setPen(pen(8421504, 2));
    // A mark every 6 degrees, one per minute; 360 repeats the mark at 0.
    for (int degrees = 0; degrees <= 360; degrees += 6)
        drawLine(painter, onCircle(18, degrees), onCircle(19, degrees));

    // Each hand is shown where it was last drawn; the previous position leaves no trace.
    if (!m_minuteEnd.isNull()) {
        painter.setPen(pen(16776960, 2));
        drawLine(painter, {0, 0}, m_minuteEnd);
    }
    if (!m_hourEnd.isNull()) {
        painter.setPen(pen(255, 3));
        drawLine(painter, {0, 0}, m_hourEnd);
    }

    // Position 25 gives the angle 0 and the offset (3, 0): one line runs from (5, 5) to (8, 5),
    // its counterpart from (-5, 5) to (-8, 5). Positions 100 apart share an angle, so a line
    // vanishes only when the bits at that angle are all clear.
    painter.setPen(pen(65280, 1));
    for (int position = 0; position < 360; ++position) {
        if (!m_spinner.test(static_cast<size_t>(position)))
            continue;
        const QPointF offset = onCircle(3, 90 - 3.6 * position);
        drawLine(painter, {5, 5}, QPointF(5, 5) + offset);
        drawLine(painter, {-5, 5}, QPointF(5, 5) - offset);
    }
}

void saatt::onClockTick()
{
    const QTime time = platform().now().time();
    setWindowTitle(time.toString(QStringLiteral("HH:mm:ss")));
    // Minute 15 gives 90 - 90 = 0, pointing right. Hours need no reduction to 12: 15 gives -360,
    // the same direction as 3.
    m_minuteEnd = onCircle(18, 90 - 6 * time.minute());
    m_hourEnd = onCircle(12, 90 - 30 * time.hour());  // moves only at full hours
    update();
}

// k runs through 0 to 359, so a round takes about 3.6 seconds; flipping undoes in one round what
// the round before did.
void saatt::onSpinnerTick()
{
    k = (k + 1) % 360;
    m_spinner.flip(static_cast<size_t>(k));
    update();
}

void saatt::mousePressEvent(QMouseEvent *)
{
    close();
}

void saatt::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    focusSalesBarcode();
}
