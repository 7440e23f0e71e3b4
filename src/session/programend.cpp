/*
 * Ends the program, with or without asking first, by emptying the window registry and then telling
 * the event loop to quit.
 */
#include "session/programend.h"

#include "platform/platform.h"
#include "session/windowregistry.h"

#include <QCoreApplication>

void endProgram()
{
    // Only hides the windows and schedules their deletion, so a window's own handler may call
    // this.
    windows().closeAll();
    QCoreApplication::quit();
}

bool askToEndProgram()
{
    if (!platform().askYesNo(QStringLiteral("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?"),
                             QStringLiteral("Program kapatma"), Platform::Icon::Question,
                             Platform::Button::No))
        return false;
    endProgram();
    return true;
}
