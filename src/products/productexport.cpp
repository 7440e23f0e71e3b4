/*
 * Writes the grid's HTML table into the chosen export folder and tells the user how it went, so
 * the returned bool is for callers that have more to do.
 */
#include "products/productexport.h"

#include "grids/datagrid.h"
#include "platform/platform.h"

#include <QDir>

bool exportProductList(const DataGrid &grid, const ExportFolders &folders)
{
    const QString messageTitle = QStringLiteral("  Kelo Pos");
    const QString folder = folders.chosen(QStringLiteral("dadezeder"));
    const QString file = QDir(folder).filePath(QStringLiteral("Ürün raporu.xls"));
    QString reason;
    // `reason` collects the writer's explanation for the message below; returning here keeps the
    // success message from following it.
    if (!writeHtmlExport(file, grid.htmlTable(), &reason)) {
        platform().information(QStringLiteral("Ürün raporu kaydedilemedi:\n%1\n%2")
                                   .arg(QDir::toNativeSeparators(file), reason),
                               messageTitle, Platform::Icon::Warning);
        return false;
    }
    platform().information(QStringLiteral("Ürün raporu   %1 klasörüne aktarılmıştır.")
                               .arg(shownFolder(folder)),
                           messageTitle, Platform::Icon::Information);
    return true;
}
