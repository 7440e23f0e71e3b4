/*
 * Keeps the design size of each registered widget and sets its font to that size times the current
 * factor, so repeated resizing never builds on an already scaled size.
 */
#include "sales/fontscaler.h"

void FontScaler::add(QWidget *widget, qreal designPoints)
{
    // Adding a widget again replaces its design size.
    m_widgets.insert(widget, {widget, designPoints});
    QFont font = widget->font();
    font.setPointSizeF(designPoints * m_factor);
    widget->setFont(font);
}

void FontScaler::apply(const QSize &windowSize)
{
    const qreal factor = TouchScale::factor(windowSize);
    if (qFuzzyCompare(factor, m_factor))
        return;
    m_factor = factor;
    for (const auto &[widget, points] : std::as_const(m_widgets)) {
        // The QPointer turns null when its widget is destroyed, so such entries are passed over.
        if (widget.isNull())
            continue;
        QFont font = widget->font();
        font.setPointSizeF(points * m_factor);
        widget->setFont(font);
    }
}
