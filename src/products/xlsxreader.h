#pragma once

#include "products/sheetrows.h"

#include <QString>

// Reads the first worksheet, in the workbook's tab order, of an .xlsx file. Each cell keeps the
// text the file stores: numbers as written ("3.75", "8690000000011", "8.69E+12"), booleans as
// "0"/"1", errors as "#N/A", formulas as their saved result. Blank cells and rows are left out
// at the ends of rows and of the sheet; between filled ones they are empty texts and lists.
// A file that can't be read gives no rows and a problem text to show the user; so does a file
// past SheetLimits, or whose parts unpack to more than 200 MB together (a zip bomb).
SheetRows readXlsxWorkbook(const QString &path, const WorkProgress &progress = {});
