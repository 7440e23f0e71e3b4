/*
 * Reaches a grid's headers and filter cells through the finger helpers, so a cell that a finger
 * could not reach makes the call return false.
 */
#include "gridfinger.h"

#include "finger.h"
#include "testenvironment.h"

#include "grids/datagrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

bool tapHeader(DataGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // The section's position is relative to the viewport, so scrolling is included: a section at
    // 100 that is 80 wide is tapped at x = 140.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    // The label's line at the top of the header: the filter cells lie below it.
    return tapAt(header->viewport(), QPoint(x, header->fontMetrics().height() / 2 + 2));
}

bool typeFilter(DataGrid *grid, int column, const QString &text)
{
    QLineEdit *cell = grid->filterCell(column);
    if (!tap(cell) || !cell->hasFocus())
        return false;
    // Selecting everything and deleting it comes first, as the new text would otherwise join the
    // old.
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(cell, Qt::Key_Backspace);
    typeText(cell, text);
    return true;
}

bool clearFilter(DataGrid *grid, int column)
{
    return typeFilter(grid, column, QString());
}
