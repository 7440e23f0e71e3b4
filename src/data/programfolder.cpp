#include "data/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <sys/stat.h>

namespace {
QString currentFolder;

bool isWritableFolder(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe-XXXXXX")));
    return probe.open();
}
// The installed program lives among every other program: its data never goes there, not even
// when the administrator runs it and could write there.
bool isSharedWithOtherPrograms(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    return path == QLatin1StringView("/usr/bin") || path == QLatin1StringView("/usr/local/bin")
           || path == QLatin1StringView("/bin");
}
}  // namespace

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
    // A shop's database beside the program stays the shop's database: a folder that cannot be
    // written is said at the login, never swapped for an empty shop in the user's folder.
    const bool holdsTheShop = QFileInfo::exists(QDir(executableFolder).filePath(QStringLiteral("kelo.db")));
    if (!isSharedWithOtherPrograms(executableFolder)
        && (holdsTheShop || isWritableFolder(executableFolder)))
        return executableFolder;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userFolder);
    return userFolder;
}

void keepPrivate()
{
    ::umask(S_IRWXG | S_IRWXO);
    const QDir folder(currentFolder);
    const QDir backups(folder.filePath(QStringLiteral("yedek")));
    constexpr QFile::Permissions ownerOnlyFolder =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
    for (const QDir &kept : {folder, backups}) {
        if (!kept.exists())
            continue;
        QFile::setPermissions(kept.path(), ownerOnlyFolder);
        // Only the program's own files: a folder beside the program also holds the program.
        const QStringList ours = {QStringLiteral("kelo*"), QStringLiteral("yerelkopya.db*"),
                                  QStringLiteral("Tavo.dll"), QStringLiteral("tavo.lock"),
                                  QStringLiteral("yedekleme-sorunlari.txt*")};
        for (const QString &name : kept.entryList(ours, QDir::Files | QDir::Hidden))
            QFile::setPermissions(kept.filePath(name), ownerOnlyFile);
    }
}

QString settingsFile()
{
    return QDir(currentFolder).filePath(QStringLiteral("Tavo.dll"));
}

QString databaseFile()
{
    return QDir(currentFolder).filePath(QStringLiteral("kelo.db"));
}

QString tillCopyFile()
{
    return QDir(currentFolder).filePath(QStringLiteral("yerelkopya.db"));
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

}  // namespace ProgramFolder
