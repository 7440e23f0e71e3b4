#include "session/programstart.h"

#include "data/programfolder.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QLabel>

int runProgram(QApplication &application)
{
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    ProgramFolder::set(ProgramFolder::chooseForExecutable(QApplication::applicationDirPath()));
    QLabel window(QStringLiteral("Tavo Vuzod"));
    window.show();
    return application.exec();
}
