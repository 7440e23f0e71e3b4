#include "platform/exportfile.h"

#include "platform/platform.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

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

QString ExportFolders::chosen() const
{
    const bool fixedUsable = !fixed.isEmpty() && QDir().mkpath(fixed) && QFileInfo(fixed).isWritable();
    return fixedUsable ? fixed : QDir(documents).filePath(QStringLiteral("dadezeder"));
}

QString shownFolder(const QString &folder)
{
    QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    return shown;
}

bool writeHtmlExport(const QString &file, const QString &html, QString *reason)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (reason)
            *reason = QStringLiteral("Klasör oluşturulamadı.");
        return false;
    }
    return saveFileAtomically(file, QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8(), reason);
}
