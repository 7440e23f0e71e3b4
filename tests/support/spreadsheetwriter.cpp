/*
 * Runs Python scripts in a child process, and finds an interpreter with openpyxl by trying the
 * import in each candidate.
 */
#include "spreadsheetwriter.h"

#include <QProcess>
#include <QStandardPaths>

QString pythonWithOpenpyxl()
{
    for (const QString &python :
         {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (!python.isEmpty() && runPython(python, QStringLiteral("import openpyxl"), QString()).isEmpty())
            return python;
    }
    return {};
}

QString runPython(const QString &python, const QString &script, const QString &file,
                  const QByteArray &input)
{
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, file});
    process.write(input);
    // Ends the script's input, so one that reads to the end does not wait for more.
    process.closeWriteChannel();
    // A script still running after 60 seconds counts as failed.
    if (process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0)
        return {};
    const QString error = QString::fromUtf8(process.readAllStandardError());
    return error.isEmpty() ? QStringLiteral("%1 did not run: %2").arg(python, process.errorString()) : error;
}
