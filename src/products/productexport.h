#pragma once

#include "platform/exportfile.h"

class DataGrid;

// "EXCEL'E KAYDET": writes the rows the product list shows, in its order and through its
// filter, as an HTML table a spreadsheet opens, into "Ürün raporu.xls" (replacing an earlier
// export) in "C:\dadezeder\" or else Documents/dadezeder, and tells the user the folder or,
// when writing failed, the file and the reason. Returns whether the file was written.
bool exportProductList(const DataGrid &grid,
                       const ExportFolders &folders =
                           ExportFolders::ofThisSystem(QStringLiteral("C:/dadezeder")));
