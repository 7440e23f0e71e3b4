#include "sales/fontscaler.h"

#include <algorithm>

void FontScaler::add(QWidget *widget, qreal designPoints)
{
    m_widgets.insert(widget, {widget, designPoints});
    QFont font = widget->font();
    font.setPointSizeF(designPoints * m_factor);
    widget->setFont(font);
}

void FontScaler::apply(const QSize &windowSize)
{
    const qreal byWidth = qreal(windowSize.width()) / designSize.width();
    const qreal byHeight = qreal(windowSize.height()) / designSize.height();
    const qreal factor = std::clamp(std::min(byWidth, byHeight), 0.6, 2.5);
    if (qFuzzyCompare(factor, m_factor))
        return;
    m_factor = factor;
    for (const auto &[widget, points] : std::as_const(m_widgets)) {
        if (widget.isNull())
            continue;
        QFont font = widget->font();
        font.setPointSizeF(points * m_factor);
        widget->setFont(font);
    }
}
