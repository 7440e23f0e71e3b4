#include "session/programstart.h"

#include "data/database.h"
#include "data/programfolder.h"
#include "platform/qtlanguage.h"
#include "platform/qtplatform.h"
#include "session/frmSplash.h"
#include "session/windowregistry.h"

#include <QApplication>

int runProgram(QApplication &application)
{
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    speakTurkishInQt();
    ProgramFolder::set(ProgramFolder::chooseForExecutable(QApplication::applicationDirPath()));
    startProgram();
    const int exitCode = application.exec();
    baglanti() = Database();  // closed while QtSql is still there
    return exitCode;
}

void startProgram()
{
    // The login window's preparation, at the end of the start-up window, opens the shared
    // connection and tells the user about a database file it cannot use.
    showInFront(windows().get<frmSplash>());
}
