/*
 * Locks a file through SQLite's own file layer, without a database connection. FileLock opens its
 * file once and keeps it open until destruction, and both kinds of lock request go through one
 * retry loop. OpeningGate applies this to a companion file next to the database, so passing and
 * closing exclude each other there.
 */
#include "data/databaselocks.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
// As long as SQLite waits for a busy file.
constexpr int openingWaitMs = 5000;
constexpr int retryMs = 10;
}  // namespace

FileLock::FileLock(const QString &file, Missing missing)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    // The file layer needs this name unchanged until xClose, so the destructor frees it last.
    m_name = sqlite3_create_filename(path.constData(), "", "", 0, nullptr);
    m_file = static_cast<sqlite3_file *>(sqlite3_malloc(vfs->szOsFile));
    if (!m_name || !m_file)
        return;
    const int flags = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE
                      | (missing == Missing::Create ? SQLITE_OPEN_CREATE : 0);
    int openedAs = 0;
    // The file layer sets no methods when the open fails.
    m_open = vfs->xOpen(vfs, m_name, m_file, flags, &openedAs) == SQLITE_OK && m_file->pMethods;
}

FileLock::~FileLock()
{
    if (m_open)
        m_file->pMethods->xClose(m_file);  // lets every lock go
    sqlite3_free(m_file);
    sqlite3_free_filename(m_name);
}

FileLock::Outcome FileLock::takeShared(int waitMs)
{
    return take(SQLITE_LOCK_SHARED, waitMs);
}

FileLock::Outcome FileLock::takeExclusive(int waitMs)
{
    return take(SQLITE_LOCK_EXCLUSIVE, waitMs);
}

void FileLock::keepShared()
{
    // Steps down from exclusive without being unlocked in between, so no other exclusive holder
    // can slip in.
    if (m_open)
        m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_SHARED);
}

void FileLock::letGo()
{
    if (m_open)
        m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_NONE);
}

FileLock::Outcome FileLock::take(int level, int waitMs)
{
    if (!m_open)
        return Outcome::Failed;
    const sqlite3_io_methods *file = m_file->pMethods;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // The steps a writer of the old journal mode takes: shared, reserved, exclusive.
        int status = file->xLock(m_file, SQLITE_LOCK_SHARED);
        if (status == SQLITE_OK && level == SQLITE_LOCK_EXCLUSIVE) {
            status = file->xLock(m_file, SQLITE_LOCK_RESERVED);
            if (status == SQLITE_OK)
                status = file->xLock(m_file, SQLITE_LOCK_EXCLUSIVE);
        }
        if (status == SQLITE_OK)
            return Outcome::Taken;
        // Two waiters that both kept their shared lock would block each other's exclusive step
        // until time ran out. This also drops a lock held before the call.
        file->xUnlock(m_file, SQLITE_LOCK_NONE);
        if (status != SQLITE_BUSY)
            return Outcome::Failed;
        // Checked after the attempt, so a wait of 0 still tries once.
        if (deadline.hasExpired())
            return Outcome::InUse;
        sqlite3_sleep(retryMs);
    }
}

OpeningGate::OpeningGate(const QString &databaseFile)
    : m_lock(databaseFile + QStringLiteral(".kilit"), FileLock::Missing::Create)
{
}

FileLock::Outcome OpeningGate::pass()
{
    return m_lock.takeShared(openingWaitMs);
}

// Succeeds only once every passer has let go; the lock outlasts this call.
FileLock::Outcome OpeningGate::close()
{
    return m_lock.takeExclusive(openingWaitMs);
}
