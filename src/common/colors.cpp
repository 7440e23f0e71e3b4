#include "common/colors.h"

#include <QApplication>
#include <QPalette>

namespace {

// Windows system colour indices (COLOR_*) and the palette role closest to each.
QColor schemeColour(int index)
{
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0: return QColor(200, 200, 200);                          // scroll bar
    case 1: return palette.color(QPalette::Window);                // desktop
    case 2: case 27: return palette.color(QPalette::Highlight);    // active caption
    case 3: case 28: return palette.color(QPalette::Mid);          // inactive caption
    case 4: return palette.color(QPalette::Window);                // menu
    case 5: return palette.color(QPalette::Base);                  // window
    case 6: return palette.color(QPalette::Shadow);                // window frame
    case 7: return palette.color(QPalette::WindowText);            // menu text
    case 8: return palette.color(QPalette::Text);                  // window text
    case 9: return palette.color(QPalette::HighlightedText);       // caption text
    case 10: case 11: return palette.color(QPalette::Midlight);    // borders
    case 12: return palette.color(QPalette::Dark);                 // app workspace
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);                 // button shadow
    case 17: return palette.color(QPalette::PlaceholderText);      // grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 19: return palette.color(QPalette::WindowText);           // inactive caption text
    case 20: return palette.color(QPalette::Light);                // button highlight
    case 21: return palette.color(QPalette::Shadow);               // 3-D dark shadow
    case 22: return palette.color(QPalette::Midlight);             // 3-D light
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    case 26: return palette.color(QPalette::Link);                 // hot-track
    case 29: return palette.color(QPalette::Highlight);            // menu highlight
    case 30: return palette.color(QPalette::Window);               // menu bar
    default: return palette.color(QPalette::Window);
    }
}

}  // namespace

namespace WinColor {

QColor toQColor(qint64 value)
{
    if (value & 0x80000000LL)
        return schemeColour(int(value & 0xFF));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 fromQColor(const QColor &colour)
{
    return colour.red() + 256LL * colour.green() + 65536LL * colour.blue();
}

std::optional<qint64> parse(const QString &text)
{
    bool ok = false;
    qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < -0x80000000LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    // The earlier Windows program wrote scheme colours as signed 32-bit numbers
    // ("-2147483633" for the button face).
    if (value < 0)
        value += 0x100000000LL;
    // Above the ordinary colours only the scheme colours 0x800000nn exist.
    if (value > 0xFFFFFF && (value & ~0xFFLL) != 0x80000000LL)
        return std::nullopt;
    return value;
}

}  // namespace WinColor
