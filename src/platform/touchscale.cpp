/*
 * Takes the tighter of the width and height ratios, clamped to 0.6 to 2.5: 1920 x 1080 gives
 * min(1.875, 1.406) = 1.406.
 */
#include "platform/touchscale.h"

#include <QtGlobal>
#include <algorithm>

qreal TouchScale::factor(const QSize &screen)
{
    const qreal byWidth = qreal(screen.width()) / designSize.width();
    const qreal byHeight = qreal(screen.height()) / designSize.height();
    return std::clamp(std::min(byWidth, byHeight), 0.6, 2.5);
}
