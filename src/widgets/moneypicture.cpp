/*
 * Draws a banknote or coin to fit the widget and turns a left-button release inside it into
 * clicked(). The lira value from the constructor is the state behind everything here: kurus()
 * rounds it to a whole number, from which the tooltip, colours, metals and lettering follow.
 * paintEvent() chooses between the note and the coin by isCoin(), and both take their measurements
 * from the current widget size, so a resize needs no other bookkeeping. Lettering is built as
 * outline paths, which are measured, shrunk if too wide and moved into place before they are
 * filled.
 */
#include "widgets/moneypicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal noteAspect = 2.0;  // the lira notes are about twice as wide as they are high

// The dominant colour of each note, so that a cashier finds the note by colour at a glance.
QColor noteColour(int lira)
{
    // An amount without a case of its own comes out grey, so a new note needs a line here to get
    // its colour.
    switch (lira) {
    case 5: return QColor(139, 94, 108);     // brown-violet
    case 10: return QColor(200, 48, 58);     // red
    case 20: return QColor(46, 145, 82);     // green
    case 50: return QColor(232, 134, 36);    // orange
    case 100: return QColor(48, 110, 190);   // blue
    case 200: return QColor(170, 80, 150);   // pink-violet
    default: return QColor(128, 128, 128);
    }
}

struct Metal {
    QColor light;
    QColor middle;
    QColor dark;
    QColor text;
};

// paintCoin() compares the addresses of these objects to see whether ring and core differ, so a
// copy would count as another metal.
const Metal brass{QColor(250, 230, 150), QColor(212, 170, 70), QColor(140, 102, 30),
                  QColor(70, 48, 10)};
const Metal nickel{QColor(250, 250, 252), QColor(192, 194, 200), QColor(118, 120, 128),
                   QColor(40, 42, 48)};

QRadialGradient metalGradient(const Metal &metal, const QPointF &centre, qreal radius)
{
    // The focal point lies a third of the radius left of and above the centre, which makes the
    // disc look lit from the upper left. That is about 0.47 of the radius away, so it stays inside
    // the circle.
    QRadialGradient gradient(centre, radius, centre - QPointF(radius / 3, radius / 3));
    gradient.setColorAt(0, metal.light);
    gradient.setColorAt(0.6, metal.middle);
    gradient.setColorAt(1, metal.dark);
    return gradient;
}

// Text as an outline path of the given pixel size, so that it can be filled and edged.
QPainterPath textPath(const QString &text, qreal pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // Font pixel sizes are whole numbers above zero, so a tiny widget still asks for 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    QPainterPath path;
    // The baseline starts at the origin, so digits lie at negative y and their ink need not begin
    // at x = 0. Callers therefore place the path by its boundingRect().
    path.addText(0, 0, font, text);
    return path;
}

// Moves a text path so that its bounds have the given centre.
QPainterPath centredAt(const QPainterPath &path, const QPointF &centre)
{
    return path.translated(centre - path.boundingRect().center());
}

void drawLettering(QPainter &painter, const QPainterPath &path, const QColor &fill,
                   const QColor &edge, qreal edgeWidth)
{
    // The edge is stroked first and the fill laid over its inner half, so about half of edgeWidth
    // shows, all of it outside the letter, and the strokes of the letter keep their thickness.
    painter.setPen(QPen(edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

}  // namespace

MoneyPicture::MoneyPicture(double value, QWidget *parent) : QWidget(parent), m_value(value)
{
    const int amount = kurus();
    // Whole lira are named in TL and the rest in kuruş: 20 gives 2000 and "20 TL", 0.5 gives 50
    // and "50 KURUŞ".
    setToolTip(amount % 100 == 0 ? QStringLiteral("%1 TL").arg(amount / 100)
                                 : QStringLiteral("%1 KURUŞ").arg(amount));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize MoneyPicture::sizeHint() const
{
    return isCoin() ? QSize(64, 64) : QSize(160, 80);
}

void MoneyPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isCoin())
        paintCoin(painter);
    else
        paintNote(painter);
}

void MoneyPicture::paintNote(QPainter &painter) const
{
    // The note keeps its proportions inside whatever box it is given.
    QSizeF size(width() - 2, height() - 2);
    // The largest 2:1 box that fits, less a pixel on each side for the outline. In a widget of 200
    // by 80 the room is 198 by 78, the note becomes 156 by 78, and it starts at x = 22, y = 1.
    size = QSizeF(noteAspect, 1).scaled(size, Qt::KeepAspectRatio);
    const QRectF note(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    const qreal h = note.height();
    const QColor base = noteColour(kurus() / 100);

    QPainterPath outline;
    outline.addRoundedRect(note, h * 0.07, h * 0.07);
    QLinearGradient paper(note.topLeft(), note.bottomRight());
    paper.setColorAt(0, base.lighter(150));
    paper.setColorAt(0.5, base.lighter(115));
    paper.setColorAt(1, base.darker(110));
    painter.fillPath(outline, paper);

    // The clip cuts the waves off at the rounded corners. The matching restore() lifts it before
    // the frame and the lettering are drawn.
    painter.save();
    painter.setClipPath(outline);
    // Guilloche waves across the whole note.
    QColor wave = base.lighter(175);
    wave.setAlpha(150);
    painter.setPen(QPen(wave, qMax(0.6, h / 110)));
    painter.setBrush(Qt::NoBrush);
    // Nine waves have their middle lines at 10% to 90% of the height. Sixty steps of 0.42 radians
    // make about four periods, and the 0.7 radians added for each line shift neighbours against
    // each other.
    for (int line = 0; line < 9; ++line) {
        QPainterPath curve;
        const qreal y0 = note.top() + h * (0.1 + line * 0.1);
        for (int step = 0; step <= 60; ++step) {
            const qreal x = note.left() + note.width() * step / 60.0;
            const qreal y = y0 + h * 0.05 * qSin(step * 0.42 + line * 0.7);
            // The first point has to be a moveTo(), since a new path stands at (0, 0) and would
            // otherwise gain a line from the widget's corner.
            step == 0 ? curve.moveTo(x, y) : curve.lineTo(x, y);
        }
        painter.drawPath(curve);
    }
    // A rosette on the left where a real note carries its portrait.
    const QPointF rosette(note.left() + note.width() * 0.24, note.center().y());
    const qreal petal = h * 0.32;
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(rosette, petal * 1.05, petal * 1.05);
    QColor petalColour = base.darker(125);
    petalColour.setAlpha(170);
    painter.setPen(QPen(petalColour, qMax(0.6, h / 130)));
    painter.setBrush(Qt::NoBrush);
    // Twelve turns of 15 degrees reach 165; an ellipse looks the same after 180, so half a circle
    // of turns completes the rosette. Each turn restores the painter, or the shifts and rotations
    // would add up.
    for (int turn = 0; turn < 12; ++turn) {
        painter.save();
        painter.translate(rosette);
        painter.rotate(turn * 15);
        painter.drawEllipse(QPointF(0, 0), petal, petal * 0.38);
        painter.restore();
    }
    painter.restore();

    // Inner frame line, as printed on the notes.
    const QRectF frame = note.adjusted(h * 0.05, h * 0.05, -h * 0.05, -h * 0.05);
    painter.setPen(QPen(base.darker(140), qMax(1.0, h / 60)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, h * 0.04, h * 0.04);

    const QString digits = QString::number(kurus() / 100);
    const QColor edge = base.darker(190);
    // The value, large, on the right half, with "TL" beside it.
    const QRectF valueArea(note.left() + note.width() * 0.46, frame.top(),
                           frame.right() - note.left() - note.width() * 0.46 - h * 0.04,
                           frame.height());
    qreal digitSize = h * 0.52;
    QPainterPath digitPath = textPath(digits, digitSize);
    QPainterPath unitPath = textPath(QStringLiteral("TL"), digitSize * 0.42);
    const qreal gap = digitSize * 0.08;
    const qreal needed = digitPath.boundingRect().width() + gap + unitPath.boundingRect().width();
    // Digits and unit shrink by the same factor: with 80 pixels of room and 100 needed, digitSize
    // drops to 0.8 of itself and the unit stays at 0.42 of it. The paths have to be built again,
    // and the bounds are measured only after that.
    if (needed > valueArea.width()) {
        digitSize *= valueArea.width() / needed;
        digitPath = textPath(digits, digitSize);
        unitPath = textPath(QStringLiteral("TL"), digitSize * 0.42);
    }
    const QRectF digitBounds = digitPath.boundingRect();
    const QRectF unitBounds = unitPath.boundingRect();
    const qreal totalWidth = digitBounds.width() + gap + unitBounds.width();
    const qreal left = valueArea.center().x() - totalWidth / 2;
    const qreal baseline = valueArea.center().y() + digitBounds.height() / 2;
    // Subtracting the left and bottom of the bounds cancels the offset of the ink within its path,
    // so digits and unit stand on one line with the gap between their visible edges.
    digitPath.translate(left - digitBounds.left(), baseline - digitBounds.bottom());
    unitPath.translate(left + digitBounds.width() + gap - unitBounds.left(),
                       baseline - unitBounds.bottom());
    const qreal edgeWidth = qMax(1.5, h / 28);
    drawLettering(painter, digitPath, Qt::white, edge, edgeWidth);
    drawLettering(painter, unitPath, Qt::white, edge, edgeWidth * 0.8);

    // The value again, small, in the top left corner.
    const QPainterPath corner = textPath(digits, h * 0.17);
    const QRectF cornerBounds = corner.boundingRect();
    drawLettering(painter,
                  corner.translated(frame.left() + h * 0.05 - cornerBounds.left(),
                                    frame.top() + h * 0.05 - cornerBounds.top()),
                  Qt::white, edge, qMax(1.0, h / 45));

    painter.setPen(QPen(base.darker(170), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void MoneyPicture::paintCoin(QPainter &painter) const
{
    // The pen straddles the circle, so a pixel is left free on each side: a widget of 64 by 64
    // gets a radius of 31.
    const qreal radius = (qMin(width(), height()) - 2) / 2.0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const int amount = kurus();
    // Two metals keep the two large coins apart: the lira with a brass ring, the 50 kuruş with
    // a brass centre; the 25 kuruş is all nickel.
    const Metal &ring = amount == 100 ? brass : nickel;
    const Metal &core = amount == 50 ? brass : nickel;

    painter.setPen(QPen(ring.dark.darker(130), qMax(1.0, radius / 30)));
    painter.setBrush(metalGradient(ring, centre, radius));
    painter.drawEllipse(centre, radius, radius);
    // Milled edge.
    painter.setPen(QPen(ring.dark, qMax(1.0, radius / 25), Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.9, radius * 0.9);

    // For 100 and 50 one of the two is brass, so the references name different objects; for 25
    // both name nickel. A coin of one metal gets a larger core, which leaves a narrower rim.
    const bool bimetal = &ring != &core;
    const qreal coreRadius = bimetal ? radius * 0.72 : radius * 0.8;
    painter.setPen(QPen(core.dark, qMax(1.0, radius / 40)));
    painter.setBrush(metalGradient(core, centre, coreRadius));
    painter.drawEllipse(centre, coreRadius, coreRadius);

    const QString number = QString::number(amount % 100 == 0 ? amount / 100 : amount);
    const QString unit = amount % 100 == 0 ? QStringLiteral("TL") : QStringLiteral("Kr");
    qreal numberSize = coreRadius * 0.95;
    QPainterPath numberPath = textPath(number, numberSize);
    const qreal widest = coreRadius * 1.45;
    // The limit is less than the core's diameter of 2 radii because the number sits above the
    // middle, where the circle is narrower. In a 64-pixel widget the 25 has a core radius of 24.8
    // and about 36 pixels of room.
    if (numberPath.boundingRect().width() > widest) {
        numberSize *= widest / numberPath.boundingRect().width();
        numberPath = textPath(number, numberSize);
    }
    const QPainterPath unitPath = textPath(unit, coreRadius * 0.42);
    const qreal numberHeight = numberPath.boundingRect().height();
    const qreal unitHeight = unitPath.boundingRect().height();
    const qreal gap = coreRadius * 0.1;
    // Number, gap and unit are centred as one block, so the number's own centre lies above that of
    // the coin.
    const qreal top = centre.y() - (numberHeight + gap + unitHeight) / 2;
    const QPointF numberCentre(centre.x(), top + numberHeight / 2);
    const QPointF unitCentre(centre.x(), top + numberHeight + gap + unitHeight / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(core.text);
    painter.drawPath(centredAt(numberPath, numberCentre));
    painter.drawPath(centredAt(unitPath, unitCentre));
}

void MoneyPicture::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes back to this picture.
    event->accept();
}

void MoneyPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that took the press also gets the release when the pointer has left it, so the
    // position check lets a cashier cancel by sliding off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
