#pragma once

#include <QString>

// A text as one line: a product name read from a spreadsheet may hold a line break or a tab,
// which would split a receipt's row, shift its columns on paper or show half a name in a cell.
// Each such character becomes a blank.
QString onOneLine(QString text);
