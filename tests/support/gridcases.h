#pragma once

#include <QList>
#include <QString>

// The products the data grid and the product list are both tried on, and the filter and sort
// cases over them that each test runs against its own grid.
namespace GridCases {

enum Column { No, Barkod, Urun, Alis, Satis, Stok };

struct ProductRow {
    int no;
    const char *barkod;
    QString urun;
    double alis, satis, stok;
};

// `no` 1 to 16, in this order; stored in this order, a database gives them the same numbers.
const QList<ProductRow> &catalogue();
// The `no` of every product, in order: what an unfiltered, unsorted list shows.
QString allNumbers();

// Rows for a test's _data function. Filters: columns "filters" (the text typed into each
// column's cell, by index; empty ones are not touched) and "shown" (the `no` of the shown rows,
// top to bottom, comma-separated).
void addFilterCases();
// Sorts: columns "taps" (the columns whose headers are tapped, in turn) and "shown".
void addSortCases();

}  // namespace GridCases
