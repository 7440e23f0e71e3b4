#pragma once

#include <QString>

class DataGrid;

// A finger on a data grid: its header cells and its red filter cells. Each returns whether the
// finger could do it; the test checks it (QVERIFY).

// Taps the header cell of `column`, which sorts by it.
[[nodiscard]] bool tapHeader(DataGrid *grid, int column);
// Taps the filter cell of `column` and types `text` in place of what it held.
[[nodiscard]] bool typeFilter(DataGrid *grid, int column, const QString &text);
// Empties the filter cell of `column` the same way.
[[nodiscard]] bool clearFilter(DataGrid *grid, int column);
