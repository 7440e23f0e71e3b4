#pragma once

#include <QString>

class DataGrid;

// The folders a product list export may go to.
struct ExportFolders {
    // The shop's fixed export folder ("C:\dadezeder\"); empty where the system has no such
    // place (every system but Windows).
    QString fixed;
    // The user's Documents folder; the export goes into its "dadezeder" folder when the fixed
    // folder cannot be used.
    QString documents;

    static ExportFolders ofThisSystem();
};

// "EXCEL'E KAYDET": writes the rows the product list shows, in its order and through its
// filter, as an HTML table a spreadsheet opens, into "Ürün raporu.xls" (replacing an earlier
// export), and tells the user the folder or, when writing failed, the file and the reason.
// Returns whether the file was written.
bool exportProductList(const DataGrid &grid, const ExportFolders &folders = ExportFolders::ofThisSystem());
