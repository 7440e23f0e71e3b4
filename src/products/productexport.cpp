#include "products/productexport.h"

#include "platform/datagrid.h"
#include "platform/platform.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString messageTitle = QStringLiteral("  Kelo Pos");

QString fileName()
{
    return QStringLiteral("Ürün raporu.xls");
}

// A folder that exists (or could be made) and takes files.
bool usable(const QString &folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}

// "C:\dadezeder\": the folder as the user's system writes it, with its closing separator.
QString shownFolder(const QString &folder)
{
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

void tellFailure(const QString &file, const QString &reason)
{
    platform().information(QStringLiteral("Ürün raporu kaydedilemedi:\n%1\n%2")
                               .arg(QDir::toNativeSeparators(file), reason),
                           messageTitle, Platform::Icon::Warning);
}

} // namespace

ExportFolders ExportFolders::ofThisSystem()
{
    ExportFolders folders;
#ifdef Q_OS_WIN
    folders.fixed = QStringLiteral("C:/dadezeder");
#endif
    folders.documents = platform().documentsFolder();
    return folders;
}

bool exportProductList(const DataGrid &grid, const ExportFolders &folders)
{
    const QString folder = usable(folders.fixed)
                               ? folders.fixed
                               : QDir(folders.documents).filePath(QStringLiteral("dadezeder"));
    const QString file = QDir(folder).filePath(fileName());
    if (!QDir().mkpath(folder)) {
        tellFailure(file, QStringLiteral("Klasör oluşturulamadı."));
        return false;
    }
    // The byte order mark and the declared charset both tell a spreadsheet the text is UTF-8.
    const QByteArray content = QByteArrayLiteral("\xEF\xBB\xBF") + grid.htmlTable().toUtf8();
    QString reason;
    if (!saveFileAtomically(file, content, &reason)) {
        tellFailure(file, reason);
        return false;
    }
    platform().information(QStringLiteral("Ürün raporu   %1 klasörüne aktarılmıştır.")
                               .arg(shownFolder(folder)),
                           messageTitle, Platform::Icon::Information);
    return true;
}
