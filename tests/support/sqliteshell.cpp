/*
 * Runs one command in the sqlite3 shell and returns the first line of its output, or a note in
 * parentheses when the shell is absent, fails or takes over 30 seconds.
 */
#include "sqliteshell.h"

#include <QProcess>
#include <QStandardPaths>

QString sqliteShell(const QString &file, const QString &command)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        return QStringLiteral("(no sqlite3 shell: package sqlite3)");
    QProcess process;
    process.start(shell, {file, command});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(failed: %1)").arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0);
}
