#pragma once

#include <QString>

// The folder that holds the database and the settings file: the program's own folder, or the
// per-user data folder when that one is not writable (and holds no kelo.db) or is the system's
// folder of programs (/usr/bin, where the package installs it).
namespace ProgramFolder {

QString path();
void set(const QString &folder);
// Chooses the folder for the running executable; called once by main().
QString chooseForExecutable(const QString &executableFolder);
// Keeps the shop's data to the user the program runs as: password hashes, customers and every
// sale are in these files. The folder and its backup folder become 0700 and every file the
// program keeps there 0600 (also those an earlier version left readable), and every file the
// process makes from now on is made for its user alone (the umask). Called at start, before
// any connection opens.
void keepPrivate();

QString settingsFile();  // Tavo.dll
QString databaseFile();  // kelo.db
// yerelkopya.db: a till's own copy of a server's catalogue and the sales waiting for it.
QString tillCopyFile();
// tavo.lock: held while the program runs, so a backup is never put back under it.
QString runningLockFile();
// A program that lives beside this one's executable ("guncelle", "RIDOZEVOV"), whichever
// folder holds the data; ".exe" is added on Windows.
QString siblingProgram(const QString &baseName);

}  // namespace ProgramFolder
