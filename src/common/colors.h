#pragma once

#include <QColor>

// Colours are kept as Windows colour integers: R + 256*G + 65536*B; an integer with the top
// bit set (0x800000nn) names a colour of the desktop scheme, taken from the application palette.
namespace WinColor {

constexpr qint64 btnface = 0x8000000F;
constexpr qint64 btntext = 0x80000012;
constexpr qint64 winback = 0x80000005;
constexpr qint64 wintext = 0x80000008;
constexpr qint64 hltext = 0x8000000E;

QColor toQColor(qint64 value);
// The integer of an ordinary colour (never a scheme colour).
qint64 fromQColor(const QColor &colour);
// A colour from settings text ("16777215"); nullopt when the text is not a colour integer.
// Negative scheme colours of older files read as their unsigned value.
std::optional<qint64> parse(const QString &text);

}  // namespace WinColor
