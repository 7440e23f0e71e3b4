/*
 * Backs up the SQLite file on a background thread at the start and on the calling thread at the
 * end, and records a failure for a later login to show. For other kinds of database m_file stays
 * empty, which turns both calls into no-ops.
 */
#include "session/programbackups.h"

#include "data/backups.h"
#include "platform/platform.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {
void takeAndRecord(const QString &file, const QDateTime &now)
{
    const Backups::Outcome outcome = Backups::take(file, now);
    if (!outcome.ok)
        Backups::recordProblem(file, now, outcome.problem);
}
}  // namespace

ProgramBackups::ProgramBackups(const DatabasePlace &place)
{
    if (place.kind == DatabasePlace::Kind::SQLiteFile)
        m_file = place.file;
}

ProgramBackups::~ProgramBackups()
{
    wait();
}

// QFileInfo::size() gives 0 for a missing file as well as for an empty one.
void ProgramBackups::atStart(const QDateTime &now)
{
    // A first start has no database yet: the login creates it.
    if (m_file.isEmpty() || QFileInfo(m_file).size() == 0 || Backups::takenOn(m_file, now.date()))
        return;
    // The thread gets its own copies of the path and the time and does not touch this object.
    m_running.reset(QThread::create(takeAndRecord, m_file, now));
    // Only when the processor has nothing else to do, so the till's screen and sales come first.
    m_running->start(QThread::IdlePriority);
}

void ProgramBackups::atEnd(const QDateTime &now)
{
    wait();
    if (!m_file.isEmpty() && QFileInfo(m_file).size() > 0)
        takeAndRecord(m_file, now);
}

void ProgramBackups::wait()
{
    if (m_running)
        m_running->wait();
    // The thread has to be finished before its object is deleted; a second wait() then finds null.
    m_running.reset();
}

void reportBackupProblems(const DatabasePlace &place)
{
    if (place.kind != DatabasePlace::Kind::SQLiteFile)
        return;
    const QString problems = Backups::takeRecordedProblems(place.file);
    if (problems.isEmpty())
        return;
    platform().information(
        QStringLiteral("VERİTABANININ YEDEĞİ ALINAMADI:\n\n%1\n\nYedekler: %2")
            .arg(problems, QDir::toNativeSeparators(Backups::folderFor(place.file))),
        Platform::defaultTitle(), Platform::Icon::Warning);
}
