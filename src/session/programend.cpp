#include "session/programend.h"

#include "session/windowregistry.h"

#include <QCoreApplication>

void endProgram()
{
    windows().closeAll();
    QCoreApplication::quit();
}
