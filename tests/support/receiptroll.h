#pragma once

#include <QString>

class QPrinter;

// The paper of an 80 mm thermal roll, 72 mm of it printable, as such printers print.
inline constexpr double rollWidthMm = 80;
inline constexpr double rollMarginMm = 4;

// Makes `printer` a PDF printer with the page of such a roll, writing to `file`.
void setUpRoll(QPrinter &printer, const QString &file);
