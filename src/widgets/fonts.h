#pragma once

#include <QFont>

// `base` at another size, bold or not: the screens set their controls' fonts from the window's.
inline QFont sizedFont(const QFont &base, qreal points, bool bold = false)
{
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
