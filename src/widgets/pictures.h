#pragma once

#include <QPixmap>

// The program's own pictures, drawn in code so that they stay sharp at any size.
namespace Pictures {

// The product mark: a rounded square with "TV" on a blue-to-teal gradient.
QPixmap logo(int side);
// The product name "Tavo Vuzod" in its two colours, from the left edge, on a transparent ground.
QPixmap wordmark(QSize size);
// A keyboard of few keys, that reads at the size of a corner of a box (the sales screen's
// given-amount box).
QPixmap smallKeyboard(int width, int height);
// A small touch keyboard (the button that opens an on-screen keyboard).
QPixmap keyboard(QSize size);
// A bar chart with a rising line (the reports menu).
QPixmap reports(QSize size);
// A round button with an arrow: one day back (pointing left) or forward (pointing right).
QPixmap dayStep(QSize size, bool forward);
// A calendar page (the button that opens the quick date ranges).
QPixmap calendar(QSize size);

}  // namespace Pictures
