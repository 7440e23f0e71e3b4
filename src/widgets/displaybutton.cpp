#include "widgets/displaybutton.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr int figurePadding = 10;

}  // namespace

DisplayButton::DisplayButton(const QString &caption, QWidget *parent)
    : GradientButton(caption, parent)
{
    setColours({16777215, 16777215, 16777215, 16777215, 0});
    setFontSize(24);
    // Connected first, so every other receiver of clicked() sees the new state.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_toggle)
            setPressed(!m_pressed);
    });
}

void DisplayButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    update();
}

void DisplayButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFace(painter);

    // The figure is drawn at exactly the set size (the total's size follows its length), on one
    // line, right-aligned; its digits are centred by their cap height, not by the font's full
    // line, so that a large figure fits a display little taller than the digits themselves.
    const QFont figureFont = captionFont();
    const QFontMetricsF metrics(figureFont);
    const qreal right = width() - figurePadding;
    const qreal baseline = (height() + metrics.capHeight()) / 2;
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_glyphs.draw(painter, QPointF(right - m_glyphs.width(text(), figureFont), baseline), text(),
                  figureFont, captionColour());
}
