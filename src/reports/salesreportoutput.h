#pragma once

#include "common/kdv.h"
#include "platform/exportfile.h"

#include <QDateTime>

class DataGrid;
struct PrintedReport;

// What the sales report sends out of the program: the grid as it is shown (the loaded range
// through the filter, in the current order; the footers only while no filter is active), and
// under it the range's KDV per rate, which like the footers covers every line of the range and
// goes out only while no filter is active.

// The range the report lists: both ends, with their times.
struct ReportRange {
    QDateTime from;
    QDateTime to;
};

// The page of the printed report: header "Rapor" and the long date with the range at its right,
// the three-part footer with the shop's name and the page numbers, the grid's columns and rows.
// The KDV rows follow the grid's after an empty row, from the second column on (the figures
// need the wider columns): a row of their headings, a row per rate and the sums.
PrintedReport salesReportPrint(const DataGrid &grid, const ReportRange &range,
                               const std::vector<Kdv::Share> &kdv, const QDate &today);
// "YAZDIR": the print preview, from which the user prints.
void printSalesReport(const DataGrid &grid, const ReportRange &range,
                      const std::vector<Kdv::Share> &kdv, const QDate &today);

enum class SalesReportFile {
    Spreadsheet,    // "EXCEL'E KAYDET": Satış raporu.xls
    WordProcessor,  // "WORD 'A KAYDET": SİTE.doc
    WebPage,        // "HTML  KAYDET": "Satış  raporu.html" in the program folder, then opened
};
// Writes the grid as an HTML table captioned with the range, the KDV per rate as a second
// table, replacing an earlier export, and
// tells the user: the
// spreadsheet and word-processor files go to "c:\" where it takes files, otherwise to the user's
// Documents folder, and the message names the folder; the web page is opened instead of a
// message. A failed write names the file and the system's reason. Returns whether the file was
// written.
bool exportSalesReport(const DataGrid &grid, const ReportRange &range,
                       const std::vector<Kdv::Share> &kdv, SalesReportFile kind,
                       const ExportFolders &folders = ExportFolders::ofThisSystem(
                           QStringLiteral("C:/")));
