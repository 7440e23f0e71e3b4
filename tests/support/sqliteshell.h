#pragma once

#include <QString>

// The sqlite3 shell run on `file` as another program of the shop (its own tools, a backup
// script) runs it: its first line of output, or a text in brackets saying why it failed.
QString sqliteShell(const QString &file, const QString &command);
