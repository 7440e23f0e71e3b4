/*
 * Picks the folder for an export, formats folder names for display and writes the HTML file.
 */
#include "platform/exportfile.h"

#include "platform/platform.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

ExportFolders ExportFolders::ofThisSystem(const QString &windowsFolder)
{
    ExportFolders folders;
#ifdef Q_OS_WIN
    folders.fixed = windowsFolder;
#else
    Q_UNUSED(windowsFolder)
#endif
    folders.documents = platform().documentsFolder();
    return folders;
}

// An empty `fixed` fails first, so nothing is created for it. The probe file is deleted again at
// the end of the expression, but a folder made by mkpath() stays.
QString ExportFolders::chosen(const QString &documentsSubfolder) const
{
    // A real file, not the folder's attributes: a drive root can look writable and refuse files.
    const bool fixedUsable = !fixed.isEmpty() && QDir().mkpath(fixed)
                             && QTemporaryFile(QDir(fixed).filePath(QStringLiteral("tavo-XXXXXX")))
                                    .open();
    if (fixedUsable)
        return fixed;
    return documentsSubfolder.isEmpty() ? documents : QDir(documents).filePath(documentsSubfolder);
}

QString shownFolder(const QString &folder)
{
    // cleanPath() drops a closing separator except at a root, so "C:/" must not get a second one.
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

bool writeHtmlExport(const QString &file, const QString &html, QString *reason)
{
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (reason)
            *reason = QStringLiteral("Klasör oluşturulamadı.");
        return false;
    }
    return saveFileAtomically(file, QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8(), reason);
}
