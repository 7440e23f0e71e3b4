#include "data/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString currentFolder;

bool isWritableFolder(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open();
}
} // namespace

namespace ProgramFolder {

QString path()
{
    return currentFolder;
}

void set(const QString &folder)
{
    currentFolder = folder;
}

QString chooseForExecutable(const QString &executableFolder)
{
    if (isWritableFolder(executableFolder))
        return executableFolder;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userFolder);
    return userFolder;
}

QString settingsFile()
{
    return QDir(currentFolder).filePath(QStringLiteral("Tavo.dll"));
}

QString databaseFile()
{
    return QDir(currentFolder).filePath(QStringLiteral("kelo.db"));
}

QString runningLockFile()
{
    return QDir(currentFolder).filePath(QStringLiteral("tavo.lock"));
}

QString siblingProgram(const QString &baseName)
{
    // Beside the executable, also when the data lives in the per-user folder.
    const QDir executableFolder(QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    return executableFolder.filePath(baseName + QStringLiteral(".exe"));
#else
    return executableFolder.filePath(baseName);
#endif
}

} // namespace ProgramFolder
