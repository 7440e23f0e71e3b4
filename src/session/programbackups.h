#pragma once

#include "data/databaseplace.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QThread;

// The shop's own backups of kelo.db while the program runs: the day's first start takes one in
// the background, while the cashier already sells, and the end of the program another. A
// backup that fails is written down for the next manager's login. A shop on a PostgreSQL server
// backs the server up there.
class ProgramBackups {
public:
    explicit ProgramBackups(const DatabasePlace &place);
    ~ProgramBackups();  // waits for a backup still being taken
    ProgramBackups(const ProgramBackups &) = delete;
    ProgramBackups &operator=(const ProgramBackups &) = delete;

    // Starts a backup unless one of today's is there already (or there is no database yet).
    void atStart(const QDateTime &now);
    // Waits for the start's backup, then takes one.
    void atEnd(const QDateTime &now);

private:
    void wait();

    QString m_file;  // empty when there is nothing of ours to back up
    std::unique_ptr<QThread> m_running;
};

// Shows the backup problems written down since the last manager's login, once.
void reportBackupProblems(const DatabasePlace &place);
