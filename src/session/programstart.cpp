#include "session/programstart.h"

#include "data/database.h"
#include "data/programfolder.h"
#include "platform/qtplatform.h"

#include <QApplication>
#include <QLabel>

int runProgram(QApplication &application)
{
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    ProgramFolder::set(ProgramFolder::chooseForExecutable(QApplication::applicationDirPath()));
    baglantiac();
    const OpenOutcome outcome = baglanti().outcome();
    if (outcome == OpenOutcome::NotDatabase || outcome == OpenOutcome::Failed)
        platform().information(baglanti().problemMessage(), Platform::defaultTitle(),
                               Platform::Icon::Critical);
    QLabel window(QStringLiteral("Tavo Vuzod"));
    window.show();
    const int exitCode = application.exec();
    baglanti() = Database();  // closed while QtSql is still there
    return exitCode;
}
