#include "data/databaselocks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
constexpr int exclusiveWaitMs = 1000;
constexpr int exclusiveRetryMs = 50;
} // namespace

ExclusiveFileLock::ExclusiveFileLock(const QString &file)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    m_name = sqlite3_create_filename(path.constData(), "", "", 0, nullptr);
    m_file = static_cast<sqlite3_file *>(sqlite3_malloc(vfs->szOsFile));
    if (!m_name || !m_file)
        return;
    int openedAs = 0;
    // The file layer sets no methods when the open fails.
    m_open = vfs->xOpen(vfs, m_name, m_file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE,
                        &openedAs)
                 == SQLITE_OK
             && m_file->pMethods;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (m_open)
        m_file->pMethods->xClose(m_file);  // lets every lock go
    sqlite3_free(m_file);
    sqlite3_free_filename(m_name);
}

ExclusiveFileLock::Outcome ExclusiveFileLock::take()
{
    if (!m_open)
        return Outcome::Failed;
    const sqlite3_io_methods *file = m_file->pMethods;
    const QDeadlineTimer deadline(exclusiveWaitMs);
    for (;;) {
        // The steps a writer of the old journal mode takes: shared, reserved, exclusive.
        int status = file->xLock(m_file, SQLITE_LOCK_SHARED);
        if (status == SQLITE_OK)
            status = file->xLock(m_file, SQLITE_LOCK_RESERVED);
        if (status == SQLITE_OK)
            status = file->xLock(m_file, SQLITE_LOCK_EXCLUSIVE);
        if (status == SQLITE_OK)
            return Outcome::Taken;
        file->xUnlock(m_file, SQLITE_LOCK_NONE);
        if (status != SQLITE_BUSY)
            return Outcome::Failed;
        if (deadline.hasExpired())
            return Outcome::InUse;
        sqlite3_sleep(exclusiveRetryMs);
    }
}
