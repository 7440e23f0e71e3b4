/*
 * Strokes a rectangle just inside the widget's edges and repaints it whenever a new colour is set.
 */
#include "widgets/frameline.h"

#include "common/colors.h"

#include <QPainter>

namespace {
constexpr int lineWidth = 4;
}  // namespace

FrameLine::FrameLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrameLine::setLinecolor(qint64 colour)
{
    m_lineColour = colour;
    update();
}

void FrameLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(WinColor::toQColor(m_lineColour), lineWidth));
    // A pen straddles its path, so an inset of 2, half the width, keeps the whole line inside the
    // widget.
    painter.drawRect(rect().adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2));
}
