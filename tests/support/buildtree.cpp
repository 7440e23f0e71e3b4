#include "buildtree.h"

#include "data/programfolder.h"

#include <QCoreApplication>
#include <QDir>

QString builtProgram(const QString &name)
{
    return ProgramFolder::siblingProgram(name);
}

QString testServerStateFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pg-test-server"));
}

bool underSanitizers()
{
    return qEnvironmentVariableIntValue("TAVO_SANITIZED") == 1;
}
