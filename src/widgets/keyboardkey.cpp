/*
 * Refits the caption's font each time the layout resizes the key.
 */
#include "widgets/keyboardkey.h"

#include <QResizeEvent>

namespace {
// The caption's font height as a share of the key's height.
constexpr qreal captionShare = 0.42;
constexpr qreal smallestPoints = 10;
constexpr qreal largestPoints = 34;
}  // namespace

KeyboardKey::KeyboardKey(const QString &name, const QString &caption, const ButtonColours &colours,
                         QWidget *parent)
    : GradientButton(caption, parent)
{
    setObjectName(name);
    setColours(colours);
    setAutoRepeat(false);
    // With its size hints ignored, a growing font cannot make the key ask the layout for more
    // room.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void KeyboardKey::resizeEvent(QResizeEvent *event)
{
    GradientButton::resizeEvent(event);
    const qreal pixelsPerPoint = logicalDpiY() / 72.0;
    // At 96 dpi a key 60 pixels high gets 60 * 0.42 / 1.333 = 18.9 points.
    setFontSize(qBound(smallestPoints, event->size().height() * captionShare / pixelsPerPoint,
                       largestPoints));
}
