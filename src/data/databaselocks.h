#pragma once

#include <QString>

struct sqlite3_file;

// SQLite's exclusive lock on a database file, taken through SQLite's own file layer rather
// than through a connection: it holds also on a file SQLite cannot read as a database (the
// damaged one a backup replaces), it reads and writes nothing (a connection of its own would
// fold the log into the replaced file as it closed), and SQLite keeps the file open until no
// lock of this process is left on it, so letting go drops no other connection's lock. It
// cannot be taken while any connection anywhere holds the file open in WAL mode (each keeps a
// shared lock on it from its first read until it closes), and keeps every new one out while
// held.
class ExclusiveFileLock {
public:
    enum class Outcome { Taken, InUse, Failed };

    explicit ExclusiveFileLock(const QString &file);
    ~ExclusiveFileLock();  // lets go
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    // A reader of a file in the old journal mode lets go within moments, one that holds the
    // file in WAL mode does not: after a short wait it is InUse.
    Outcome take();

private:
    const char *m_name = nullptr;  // the file's name as SQLite's file layer takes it
    sqlite3_file *m_file = nullptr;
    bool m_open = false;
};
