#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Copies of kelo.db in the folder "yedek" beside it, made with SQLite's online backup API: a
// copy of the file alone can miss sales that the write-ahead log still holds. Each copy is a
// single self-contained file, kelo-2026-12-14-09-30-00.db, checked (the file's own integrity
// check and our three tables) before it takes a place among the last `kept`.
namespace Backups {

constexpr int kept = 30;

struct Outcome {
    bool ok = false;
    QString file;     // the backup made (or, for a restore, the file kept aside)
    QString problem;  // why not, when not ok
};

QString folderFor(const QString &databaseFile);
// The backups in the folder, oldest first.
QStringList existing(const QString &databaseFile);
bool takenOn(const QString &databaseFile, const QDate &day);

// Takes a backup of the database as it stood when the copy began; sales stored meanwhile by
// other connections are not held up (in WAL mode a reader never blocks the writer). The oldest
// backups beyond `kept` are removed only once the new one passed the check. What backups and
// restores cut short left behind goes first, but never a file that another one still writes.
Outcome take(const QString &databaseFile, const QDateTime &now);
// Empty when the file is a sound database holding our tables; otherwise what is wrong.
QString problemWith(const QString &backupFile);

// Puts a backup in place of the database, which no program may have open (refused while any
// holds it open in WAL mode, as the program and the sqlite3 shell do after their first read).
// The backup is copied and checked beside the database, then takes its name in one rename; the
// replaced database (its log folded into it) stays in the backup folder as
// kelo-degistirilen-<moment>.db. Cut short at any moment, a restore leaves the old database or
// the new one whole, and at most the new one's unfinished copy beside it.
Outcome restore(const QString &backupFile, const QString &databaseFile, const QDateTime &now);

// A backup that failed is written down beside the database and shown to the next manager who
// logs in; taking the problems removes them.
void recordProblem(const QString &databaseFile, const QDateTime &when, const QString &problem);
QString takeRecordedProblems(const QString &databaseFile);

}  // namespace Backups
