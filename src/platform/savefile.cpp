/*
 * Opens, writes and commits in that order; the first failure skips the rest and leaves the old
 * file in place.
 */
#include "platform/savefile.h"

#include <QSaveFile>

bool saveFileAtomically(const QString &path, const QByteArray &content, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}
