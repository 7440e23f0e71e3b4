/*
 * Paints a rounded gradient button and turns mouse events into clicked() or rightClicked().
 * paintFace() redraws the kept pixmap only when currentLook() differs from the look it was drawn
 * for; paintEvent() then lays the caption over it. The press, move and release handlers share
 * m_longPressFired with the timer: it marks a press already spent as a right click, so that its
 * release gives no click as well. The colour setters all end in setColours().
 */
#include "widgets/gradientbutton.h"

#include "common/colors.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int longPressMilliseconds = 600;
constexpr int captionPadding = 6;
constexpr qreal smallestCaptionPoints = 7;

// A disabled face keeps the lightness of its colour but loses the hue, lifted towards light
// grey so that the grey caption stands out on every theme.
QColor greyed(const QColor &colour)
{
    const int grey = qGray(colour.rgb());
    // Maps 0..255 onto 175..251: black becomes 175, white 175 + 76 = 251, so even a black face
    // turns light when disabled.
    const int lifted = 175 + grey * 3 / 10;
    return QColor(lifted, lifted, lifted);
}

}  // namespace

GradientButton::GradientButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent), m_longPress(new QTimer(this))
{
    setText(caption);
    // The barcode box keeps the keyboard focus while buttons are tapped.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    m_colours = {16777215, 14737632, 14737632, 12632256, 0};
    setFontSize(12);

    m_longPress->setSingleShot(true);
    m_longPress->setInterval(longPressMilliseconds);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        // A finger that slid off the button has already lifted it, so the timeout does nothing.
        // The timer is single-shot: sliding back on and releasing then gives an ordinary click.
        if (!isDown())
            return;
        // The flag is set and the button raised before the signal, so receivers find the press
        // already finished, even if they stay in a dialog.
        m_longPressFired = true;
        setDown(false);
        Q_EMIT rightClicked();
    });
}

void GradientButton::setColours(const ButtonColours &colours)
{
    // Equal colours cost no repaint, so callers may set the colours of a whole row of buttons when
    // only one or two change.
    if (m_colours == colours)
        return;
    m_colours = colours;
    update();
}

// Changes the one member that `property` points to in a copy, and hands the copy to setColours()
// for its comparison and repaint.
void GradientButton::setColour(qint64 ButtonColours::*property, qint64 colour)
{
    ButtonColours changed = m_colours;
    changed.*property = colour;
    setColours(changed);
}

void GradientButton::setForecolor(qint64 colour)
{
    setColour(&ButtonColours::forecolor, colour);
}

void GradientButton::setBackcolor1(qint64 colour)
{
    setColour(&ButtonColours::backcolor1, colour);
}

void GradientButton::setBackcolor2(qint64 colour)
{
    setColour(&ButtonColours::backcolor2, colour);
}

void GradientButton::setBackcolorpushed1(qint64 colour)
{
    setColour(&ButtonColours::backcolorpushed1, colour);
}

void GradientButton::setBackcolorpushed2(qint64 colour)
{
    setColour(&ButtonColours::backcolorpushed2, colour);
}

void GradientButton::setFontSize(qreal points)
{
    QFont changed = font();
    changed.setPointSizeF(points);
    setFont(changed);
}

qreal GradientButton::fontSize() const
{
    return font().pointSizeF();
}

QFont GradientButton::captionFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

QSize GradientButton::sizeHint() const
{
    const QFontMetrics metrics(captionFont());
    const QSize textSize = metrics.size(0, text());
    // Leaves 12 pixels on each side of the text, twice what paintEvent() keeps free, and is never
    // lower than 44 pixels.
    return QSize(textSize.width() + 4 * captionPadding,
                 qMax(textSize.height() + 4 * captionPadding, 44));
}

QSize GradientButton::minimumSizeHint() const
{
    // Depends on the font alone, not on the caption: a layout may squeeze a long caption, which
    // paintEvent() then wraps or shrinks.
    const int line = QFontMetrics(captionFont()).height();
    return QSize(line + 2 * captionPadding, line + 2 * captionPadding);
}

QColor GradientButton::captionColour() const
{
    return isEnabled() ? WinColor::toQColor(m_colours.forecolor) : QColor(110, 110, 110);
}

GradientButton::FaceLook GradientButton::currentLook() const
{
    return {size(), devicePixelRatioF(), showsPushed(), isEnabled(), m_colours,
            QGuiApplication::palette().cacheKey()};
}

void GradientButton::paintFace(QPainter &painter) const
{
    const FaceLook look = currentLook();
    if (m_face.isNull() || !(look == m_faceLook)) {
        // The pixmap is sized in device pixels, but drawn on in widget coordinates once its ratio
        // is set: a 100 x 60 button at ratio 1.5 gets 150 x 90 pixels.
        m_face = QPixmap(look.size * look.pixelRatio);
        m_face.setDevicePixelRatio(look.pixelRatio);
        // A new pixmap's content is undefined; clearing it keeps the corners outside the rounded
        // outline see-through.
        m_face.fill(Qt::transparent);
        QPainter onFace(&m_face);
        drawFace(onFace, look);
        m_faceLook = look;
    }
    painter.drawPixmap(0, 0, m_face);
}

// Static, and reads nothing but `look`: whatever changes the face has to be a member of FaceLook,
// or paintFace() would go on showing an outdated pixmap.
void GradientButton::drawFace(QPainter &painter, const FaceLook &look)
{
    const bool pushed = look.pushed;
    const ButtonColours &colours = look.colours;
    QColor top = WinColor::toQColor(pushed ? colours.backcolorpushed1 : colours.backcolor1);
    QColor bottom = WinColor::toQColor(pushed ? colours.backcolorpushed2 : colours.backcolor2);
    if (!look.enabled) {
        top = greyed(top);
        bottom = greyed(bottom);
    }

    // The half-pixel inset centres the one-pixel edge on whole pixels, which keeps it sharp and
    // inside the pixmap.
    const QRectF face = QRectF(QPointF(0, 0), QSizeF(look.size)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The corners shrink on small buttons: a face 59 high gets the full 8, one 19 high gets 19 / 4
    // = 4.75.
    const qreal radius = qMin(8.0, qMin(face.width(), face.height()) / 4);
    QPainterPath outline;
    outline.addRoundedRect(face, radius, radius);

    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, gradient);

    // A faint light rim on the resting face and a darker edge give the button its relief.
    if (!pushed && look.enabled) {
        QPainterPath rim;
        const QRectF inner = face.adjusted(1, 1, -1, -1);
        rim.addRoundedRect(inner, qMax(radius - 1, 0.0), qMax(radius - 1, 0.0));
        painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
        painter.drawPath(rim);
    }
    QColor edge = bottom.darker(pushed ? 190 : 160);
    edge.setAlpha(220);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(outline);
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFace(painter);

    QRect area = rect().adjusted(captionPadding, captionPadding, -captionPadding, -captionPadding);
    if (showsPushed())
        area.translate(0, 1);
    // The caption is drawn at the set size; a caption too long for the face is made smaller
    // rather than cut off.
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QFont captionAt = captionFont();
    // Goes down a point at a time, from 12 to 11 and so on to 7, until the wrapped text fits. At 7
    // the loop ends and the caption is drawn even if it still does not fit; a font set to 7 or
    // less is never changed.
    while (captionAt.pointSizeF() > smallestCaptionPoints) {
        const QRect needed = QFontMetrics(captionAt).boundingRect(area, flags, text());
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
        // The lower bound matters for fractional sizes: 7.5 goes to 7, not to 6.5.
        captionAt.setPointSizeF(qMax(smallestCaptionPoints, captionAt.pointSizeF() - 1));
    }
    painter.setFont(captionAt);
    painter.setPen(captionColour());
    painter.drawText(area, flags, text());
}

void GradientButton::mousePressEvent(QMouseEvent *event)
{
    // The base class never sees the right button, so the face does not look pushed; the action
    // waits for the release.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_longPressFired = false;
    QAbstractButton::mousePressEvent(event);
    // Checked after the base class has handled the press, since that is what puts the button down.
    if (isDown() && m_longPressIsRightClick)
        m_longPress->start();
}

void GradientButton::mouseMoveEvent(QMouseEvent *event)
{
    // After a long press the finger may still move; the press is spent and must not come back.
    if (m_longPressFired) {
        event->accept();
        return;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void GradientButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (rect().contains(event->position().toPoint()))
            Q_EMIT rightClicked();
        return;
    }
    // A release within the interval ends the wait, leaving the press an ordinary click.
    m_longPress->stop();
    if (event->button() == Qt::LeftButton && m_longPressFired) {
        m_longPressFired = false;
        setDown(false);  // the base class then ends the press without a click
    }
    QAbstractButton::mouseReleaseEvent(event);
}

GradientButton *touchButton(const QString &name, const QString &caption,
                            const ButtonColours &colours, QWidget *parent)
{
    auto *button = new GradientButton(caption, parent);
    button->setObjectName(name);
    button->setColours(colours);
    button->setFontSize(14);
    // Only a starting value: GroupChoice and KdvRateChoice lower it to 44 and 48 on their own
    // buttons.
    button->setMinimumHeight(60);
    return button;
}
