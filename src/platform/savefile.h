#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file or nothing: the content goes to a temporary file beside it, which then
// replaces the file. False on failure, with the system's reason in *reason.
bool saveFileAtomically(const QString &path, const QByteArray &content, QString *reason);
