// Lists the shop's backups of kelo.db and puts one back in place while the program is closed.
//
//   tavo_yedek [--klasor <data folder>]                       lists the backups, oldest first
//   tavo_yedek [--klasor <data folder>] geri-yukle <backup>   puts the backup in place
//
// The data folder is the program's: the folder of the installed program when it is writable,
// otherwise the user's own (~/.local/share/tavo). The replaced kelo.db is kept in the backup
// folder as kelo-degistirilen-<moment>.db. Exits 0 when done, 1 with the problem otherwise.

#include "data/backups.h"
#include "data/programfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cstdio>

namespace {
int usage()
{
    std::fputs("usage: tavo_yedek [--klasor <data folder>] [geri-yukle <backup file>]\n", stderr);
    return 2;
}

int fail(const QString &problem)
{
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    return 1;
}

void list()
{
    for (const QString &backup : Backups::existing(ProgramFolder::databaseFile()))
        std::printf("%s  %lld KB\n", qPrintable(QDir::toNativeSeparators(backup)),
                    QFileInfo(backup).size() / 1024);
}

int restore(const QString &backupFile)
{
    // The program holds the lock while it runs; so does this restore. A second till on the
    // same folder runs without it, and other programs know nothing of it: the restore itself
    // refuses while any of them has kelo.db open.
    QLockFile running(ProgramFolder::runningLockFile());
    if (!running.tryLock(0))
        return fail(QStringLiteral("Tavo çalışıyor: önce programı kapatın."));
    const Backups::Outcome outcome =
        Backups::restore(backupFile, ProgramFolder::databaseFile(), QDateTime::currentDateTime());
    if (!outcome.ok)
        return fail(QStringLiteral("Geri yüklenmedi: ") + outcome.problem);
    std::printf("%s geri yüklendi.\n", qPrintable(QDir::toNativeSeparators(backupFile)));
    if (!outcome.file.isEmpty())
        std::printf("Eski veritabanı: %s\n", qPrintable(QDir::toNativeSeparators(outcome.file)));
    return 0;
}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The user's data folder is named after the program, not after this tool.
    QCoreApplication::setApplicationName(QStringLiteral("tavo"));
    QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == QLatin1StringView("--klasor")) {
        if (arguments.size() < 2)
            return usage();
        ProgramFolder::set(arguments[1]);
        arguments = arguments.mid(2);
    } else {
        ProgramFolder::set(ProgramFolder::chooseForExecutable(QCoreApplication::applicationDirPath()));
    }
    // A database put back is the shop's as much as the one it replaces.
    ProgramFolder::keepPrivate();
    if (arguments.isEmpty()) {
        list();
        return 0;
    }
    if (arguments.size() == 2 && arguments[0] == QLatin1StringView("geri-yukle"))
        return restore(arguments[1]);
    return usage();
}
