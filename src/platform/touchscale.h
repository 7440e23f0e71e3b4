#pragma once

#include <QSize>

// The touch screens are designed at 1024 x 768; on a larger screen everything grows with the
// smaller of the two ratios (within limits), so that it reads the same at arm's length.
namespace TouchScale {

constexpr QSize designSize{1024, 768};
// Point size of the captions of the sales screen's command buttons at the design size.
constexpr qreal buttonPoints = 12;
// The smallest size of a button a finger has to hit, at the design size.
constexpr QSize buttonSize{110, 56};

qreal factor(const QSize &screen);

}  // namespace TouchScale
