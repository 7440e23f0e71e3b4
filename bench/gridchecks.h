#pragma once

// Checks on what a data grid shows, for the benchmarks that time its filter and its sorts: a
// timed step whose result nobody looks at could have timed nothing. They run after the timing
// and end the benchmark when the grid does not show what the step should have left.

#include "common/numbertext.h"
#include "grids/datagrid.h"

#include <QCollator>
#include <QLocale>
#include <QtGlobal>
#include <functional>
#include <optional>

// How two shown cells of a column compare: negative, zero or positive.
using CellOrder = std::function<int(const QString &, const QString &)>;

// Turkish alphabetical order as the collator gives it, which the grid's quick order must match.
inline int byTurkishText(const QString &a, const QString &b)
{
    static const QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    return collator.compare(a, b);
}

// A number column's cell without its unit ("1.234,50 TL." reads as 1.234,50).
inline std::optional<double> shownNumber(const QString &cell)
{
    const qsizetype unit = cell.indexOf(QLatin1Char(' '));
    return NumberText::parse(unit < 0 ? cell : cell.left(unit));
}

inline int byNumber(const QString &a, const QString &b)
{
    const std::optional<double> x = shownNumber(a);
    const std::optional<double> y = shownNumber(b);
    if (!x || !y)
        qFatal("not a number in a number column: \"%s\" or \"%s\"", qPrintable(a), qPrintable(b));
    return *x < *y ? -1 : *x > *y ? 1 : 0;
}

// Moments shown as dd.MM.yyyy HH:mm:ss compare as text once turned into yyyyMMdd HH:mm:ss.
inline int byMoment(const QString &a, const QString &b)
{
    const auto sortable = [](const QString &shown) -> QString {
        return shown.mid(6, 4) + shown.mid(3, 2) + shown.left(2) + shown.mid(10);
    };
    return sortable(a).compare(sortable(b));
}

inline void requireShownRows(const DataGrid &grid, qint64 expected, const char *what)
{
    if (grid.shownRowCount() != expected)
        qFatal("%s: the grid shows %d rows, the raw engine counts %lld", what,
               grid.shownRowCount(), expected);
}

// Every shown row of `column` in `order`; a grid with fewer than two rows proves nothing.
inline void requireSorted(const DataGrid &grid, int column, Qt::SortOrder order,
                          const CellOrder &compare, const char *what)
{
    if (grid.shownRowCount() < 2)
        qFatal("%s: fewer than two rows to sort", what);
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    QString previous = grid.shownText(0, column);
    for (int row = 1; row < grid.shownRowCount(); ++row) {
        QString text = grid.shownText(row, column);
        if (direction * compare(previous, text) > 0)
            qFatal("%s: \"%s\" shown before \"%s\"", what, qPrintable(previous), qPrintable(text));
        previous = std::move(text);
    }
}
