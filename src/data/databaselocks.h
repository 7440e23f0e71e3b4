#pragma once

#include <QString>

struct sqlite3_file;

// A lock of SQLite's own file layer on a file, taken without a connection: it holds also on a
// file SQLite cannot read as a database (the damaged one a backup replaces), it reads and
// writes nothing (a connection would fold the log into a database as it closed), and SQLite
// keeps the file open until no lock of this process is left on it, so letting go drops no
// other connection's lock. The system lets go of it when the process ends, however it ends.
// On a database, the shared lock is the one every connection in WAL mode keeps from its first
// read until it closes: the exclusive lock cannot be taken while any connection anywhere has
// the file open so, and keeps every new one out while held.
class FileLock {
public:
    enum class Outcome {
        Taken,
        InUse,   // another holds a lock in the way, still after the wait
        Failed,  // the file cannot be opened (or made) or locked
    };
    enum class Missing { Fail, Create };

    FileLock(const QString &file, Missing missing);
    ~FileLock();  // lets go
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Each waits up to `waitMs` for the locks in the way to go.
    Outcome takeShared(int waitMs);
    Outcome takeExclusive(int waitMs);
    // From exclusive down to shared, with no moment between in which another could take it.
    void keepShared();
    // Lets every lock go but keeps the file open, so that a connection of this process can
    // take the file's locks meanwhile (closing it would drop theirs on POSIX).
    void letGo();

private:
    Outcome take(int level, int waitMs);

    const char *m_name = nullptr;  // the file's name as SQLite's file layer takes it
    sqlite3_file *m_file = nullptr;
    bool m_open = false;
};

// Keeps the opening of a database file and the putting back of a backup in its place apart,
// through a lock on the file "<database>.kilit" beside it (left there, empty). Whoever opens
// the database passes the gate from the first look at the file until the connection holds
// SQLite's lock on the database itself; a restore closes it for its whole run. So a program
// started during a restore neither creates a fresh file while the old one is aside nor opens
// the copy half made, and a restore never begins between a program's look at the file and
// its lock. Programs pass it together; each waits as long as SQLite waits for a busy file.
class OpeningGate {
public:
    explicit OpeningGate(const QString &databaseFile);

    // InUse: a restore runs. Failed: there is no gate (a folder nobody may write to, where
    // nothing can be restored either).
    FileLock::Outcome pass();
    // InUse: a program is opening the database, or another restore runs.
    FileLock::Outcome close();

private:
    FileLock m_lock;
};
