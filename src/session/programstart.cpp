#include "session/programstart.h"

#include "data/programfolder.h"
#include "platform/qtplatform.h"
#include "session/frmSplash.h"
#include "session/windowregistry.h"

#include <QApplication>

int runProgram(QApplication &application)
{
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    ProgramFolder::set(ProgramFolder::chooseForExecutable(QApplication::applicationDirPath()));
    showInFront(windows().get<frmSplash>());
    return application.exec();
}
