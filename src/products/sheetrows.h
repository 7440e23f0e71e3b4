#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A supplier's spreadsheet as rows of cell texts, read from a CSV file or an .xlsx workbook:
// rows[i] is the file's row i + 1, a cell's text as the file holds it (a workbook's number as
// its stored value, "3.75" or "8690000000011"), missing cells as empty texts.
struct SheetRows {
    QList<QStringList> rows;
    QString problem;  // empty when the file was read
};
