/*
 * Turns the report's grid as it stands, the range and the KDV shares into something the user can
 * take away: a printed page or a file holding HTML tables. Printing builds a whole PrintedReport
 * first and then hands it to the platform's preview. Exporting chooses name, title and folder by
 * the kind of file, builds the HTML, writes it, and then opens the page or shows a message.
 * Nothing is kept between calls, so the caller has to pass figures that belong together.
 */
#include "reports/salesreportoutput.h"

#include "common/datetimes.h"
#include "data/programfolder.h"
#include "data/settingsfile.h"
#include "data/settingskeys.h"
#include "grids/datagrid.h"
#include "platform/platform.h"
#include "platform/reportpages.h"
#include "reports/kdvfigures.h"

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

// What each file export writes and how it tells the user.
struct FileKind {
    // The name is joined to the folder as it stands, so its blanks and Turkish letters become part
    // of the path.
    QString name;
    // Title of the message box, for the success message and the failure message alike.
    QString title;
    QString gap;  // after "Satış raporu": the spreadsheet's message has always had three blanks
};

// WebPage leaves the switch and takes the return after it, so every path returns a value without a
// default case. Its title is used only when the write fails, since a written page is opened and
// not announced.
FileKind fileKind(SalesReportFile kind)
{
    switch (kind) {
    case SalesReportFile::Spreadsheet:
        return {QStringLiteral("Satış raporu.xls"), QStringLiteral("  Kelo Pos"),
                QStringLiteral("   ")};
    case SalesReportFile::WordProcessor:
        return {QStringLiteral("SİTE.doc"), QStringLiteral(" "), QStringLiteral(" ")};
    case SalesReportFile::WebPage:
        break;
    }
    return {QStringLiteral("Satış  raporu.html"), Platform::defaultTitle(), QString()};
}

// The fixed drive's message, or the same with the folder actually used.
QString doneMessage(const FileKind &kind, const QString &folder, bool fixedDrive)
{
    if (fixedDrive)
        return QStringLiteral("Satış raporu") + kind.gap
               + QStringLiteral("c:\\ sürücüsüne başarıyla aktarılmıştır.");
    return QStringLiteral("Satış raporu%1%2 klasörüne başarıyla aktarılmıştır.")
        .arg(kind.gap, shownFolder(folder));
}

QString rangeCaption(const ReportRange &range)
{
    return QStringLiteral("SATIŞ RAPORU ") + DateTimes::range(range.from, range.to);
}

// The KDV table's rows in a printed table of `columns` columns, from the second one on.
void appendKdvRows(PrintedReport &report, const std::vector<Kdv::Share> &kdv)
{
    // The width comes from the headings, so the grid must have filled the report before this runs.
    const qsizetype columns = report.headings.size();
    // Puts a short row into a full-width one, starting at index 1. With 12 columns, three cells
    // land in columns 1 to 3 and the others stay empty; cells that would pass the last column are
    // dropped.
    const auto row = [columns](const QStringList &cells) {
        QStringList placed(columns);
        for (qsizetype cell = 0; cell < cells.size() && cell + 1 < columns; ++cell)
            placed[cell + 1] = cells.at(cell);
        return placed;
    };
    report.rows.push_back(QStringList(columns));
    report.rows.push_back(row(KdvFigures::headings()));
    for (const QStringList &figures : KdvFigures::rows(kdv))
        report.rows.push_back(row(figures));
}

}  // namespace

PrintedReport salesReportPrint(const DataGrid &grid, const ReportRange &range,
                               const std::vector<Kdv::Share> &kdv, const QDate &today)
{
    PrintedReport report;
    report.caption = QStringLiteral("Rapor");
    // The locale is named so that month and weekday are Turkish on a system set to another
    // language, as in "5 Mart 2024 Salı".
    report.header = QStringLiteral("Rapor")
                    + QLocale(QLocale::Turkish).toString(today, QStringLiteral("d MMMM yyyy dddd"));
    report.headerRight = DateTimes::range(range.from, range.to);
    report.headerFont = timesNewRoman(14, true, true);
    // The shop's name at the left (a tab in it would move it into the footer's other parts).
    QString shopName = Ayar::read(SettingKeys::dukkanadi).trimmed();
    shopName.replace(u'\t', u' ');
    // The tabs separate the footer's parts: the name at the left, nothing in the middle, the page
    // number at the right.
    report.footer = shopName + QStringLiteral("\t\tPage \\p of \\P");
    report.footerFont = timesNewRoman(10, false, true);
    report.bodyFont = timesNewRoman(10, false, false);
    // This comes before the KDV rows because they are appended below the grid's rows and take
    // their width from its headings.
    grid.fillPrintedTable(report);
    if (!grid.filterActive())
        appendKdvRows(report, kdv);
    return report;
}

void printSalesReport(const DataGrid &grid, const ReportRange &range,
                      const std::vector<Kdv::Share> &kdv, const QDate &today)
{
    // The wait cursor covers only the building of the page; it is restored before the preview
    // opens, so the user does not work in the preview with a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintedReport report = salesReportPrint(grid, range, kdv, today);
    QApplication::restoreOverrideCursor();
    platform().printPreview(report);
}

bool exportSalesReport(const DataGrid &grid, const ReportRange &range,
                       const std::vector<Kdv::Share> &kdv, SalesReportFile kind,
                       const ExportFolders &folders)
{
    const bool webPage = kind == SalesReportFile::WebPage;
    const FileKind written = fileKind(kind);
    // The web page ignores the caller's folders; only the other two kinds ask them where to write.
    const QString folder = webPage ? ProgramFolder::path() : folders.chosen();
    const QString file = QDir(folder).filePath(written.name);
    QString reason;
    const QString kdvTable =
        grid.filterActive()
            ? QString()
            : KdvFigures::htmlTable(kdv, QStringLiteral("KDV ") + DateTimes::range(range.from, range.to));
    const QString html =
        grid.htmlTable(webPage ? QStringLiteral("100%") : QString(), rangeCaption(range), kdvTable);
    // On failure the function leaves here, so neither the success message nor the opening of the
    // page can follow a file that was not written.
    if (!writeHtmlExport(file, html, &reason)) {
        platform().information(QStringLiteral("Satış raporu kaydedilemedi:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(file), reason),
                               written.title, Platform::Icon::Warning);
        return false;
    }
    if (webPage)
        platform().openFile(file);  // a handler that fails to open it is not reported
    else
        platform().information(doneMessage(written, folder, folder == folders.fixed),
                               written.title, Platform::Icon::Information);
    return true;
}
