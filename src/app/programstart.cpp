#include "app/programstart.h"

#include "app/windowwiring.h"
#include "data/database.h"
#include "data/programfolder.h"
#include "login/frmSplash.h"
#include "platform/qtlanguage.h"
#include "platform/qtplatform.h"
#include "session/programbackups.h"
#include "session/quitsignals.h"
#include "session/windowregistry.h"

#include <QApplication>
#include <QLockFile>

int runProgram(QApplication &application)
{
    // First: a shutdown from here on ends the program as its own close does.
    const QuitSignals quitSignals;
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    speakTurkishInQt();
    ProgramFolder::set(ProgramFolder::chooseForExecutable(QApplication::applicationDirPath()));
    ProgramFolder::keepPrivate();
    // Held while the program runs (a second till on the same folder goes without it).
    QLockFile running(ProgramFolder::runningLockFile());
    running.tryLock(0);
    ProgramBackups backups(DatabasePlace::configured());
    backups.atStart(platform().now());
    startProgram();
    const int exitCode = application.exec();
    baglanti() = Database();  // closed while QtSql is still there
    backups.atEnd(platform().now());
    return exitCode;
}

void startProgram()
{
    wireWindows();
    // The login window's preparation, at the end of the start-up window, opens the shared
    // connection and tells the user about a database file it cannot use.
    showInFront(windows().get<frmSplash>());
}
