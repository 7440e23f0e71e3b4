/*
 * Answers questions about the running test build from its program folder and environment.
 */
#include "buildtree.h"

#include <QCoreApplication>
#include <QDir>

QString testServerStateFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pg-test-server"));
}

bool underSanitizers()
{
    return qEnvironmentVariableIntValue("TAVO_SANITIZED") == 1;
}
