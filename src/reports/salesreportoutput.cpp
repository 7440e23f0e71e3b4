#include "reports/salesreportoutput.h"

#include "data/programfolder.h"
#include "platform/datagrid.h"
#include "platform/platform.h"
#include "platform/reportpages.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

namespace {

QFont timesNewRoman(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The fixed drive's message for the file kind, or the same with the folder actually used.
QString doneMessage(SalesReportFile kind, const QString &folder, bool fixedDrive)
{
    // The spreadsheet's message has always had three blanks after "raporu", the other one.
    const QString gap = kind == SalesReportFile::Spreadsheet ? QStringLiteral("   ")
                                                             : QStringLiteral(" ");
    if (fixedDrive)
        return QStringLiteral("Satış raporu") + gap
               + QStringLiteral("c:\\ sürücüsüne başarıyla aktarılmıştır.");
    return QStringLiteral("Satış raporu%1%2 klasörüne başarıyla aktarılmıştır.")
        .arg(gap, shownFolder(folder));
}

QString fileName(SalesReportFile kind)
{
    switch (kind) {
    case SalesReportFile::Spreadsheet:
        return QStringLiteral("Satış raporu.xls");
    case SalesReportFile::WordProcessor:
        return QStringLiteral("SİTE.doc");
    case SalesReportFile::WebPage:
        break;
    }
    return QStringLiteral("Satış  raporu.html");
}

QString messageTitle(SalesReportFile kind)
{
    switch (kind) {
    case SalesReportFile::Spreadsheet:
        return QStringLiteral("  Kelo Pos");
    case SalesReportFile::WordProcessor:
        return QStringLiteral(" ");
    case SalesReportFile::WebPage:
        break;
    }
    return Platform::defaultTitle();
}

} // namespace

PrintedReport salesReportPrint(const DataGrid &grid, const QDate &today)
{
    PrintedReport report;
    report.caption = QStringLiteral("Rapor");
    report.header = QStringLiteral("Rapor")
                    + QLocale(QLocale::Turkish).toString(today, QStringLiteral("d MMMM yyyy dddd"));
    report.headerFont = timesNewRoman(14, true, true);
    report.footer = QStringLiteral("ACME International Co.\t\tPage \\p of \\P");
    report.footerFont = timesNewRoman(10, false, true);
    report.bodyFont = timesNewRoman(10, false, false);
    grid.fillPrintedTable(report);
    return report;
}

void printSalesReport(const DataGrid &grid, const QDate &today)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintedReport report = salesReportPrint(grid, today);
    QApplication::restoreOverrideCursor();
    platform().printPreview(report);
}

bool exportSalesReport(const DataGrid &grid, SalesReportFile kind, const ExportFolders &folders)
{
    const bool webPage = kind == SalesReportFile::WebPage;
    const QString folder = webPage ? ProgramFolder::path() : folders.chosen();
    const QString file = QDir(folder).filePath(fileName(kind));
    QString reason;
    if (!writeHtmlExport(file, grid.htmlTable(webPage ? QStringLiteral("100%") : QString()),
                         &reason)) {
        platform().information(QStringLiteral("Satış raporu kaydedilemedi:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(file), reason),
                               messageTitle(kind), Platform::Icon::Warning);
        return false;
    }
    if (webPage)
        platform().openFile(file);  // a handler that fails to open it is not reported
    else
        platform().information(doneMessage(kind, folder, folder == folders.fixed),
                               messageTitle(kind), Platform::Icon::Information);
    return true;
}
