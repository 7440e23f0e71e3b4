#include "data/backups.h"

#include "data/databaselocks.h"
#include "data/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString momentFormat = QStringLiteral("yyyy-MM-dd-HH-mm-ss");
const QString problemsFileName = QStringLiteral("yedekleme-sorunlari.txt");

QString backupName(const QDateTime &moment)
{
    return QStringLiteral("kelo-") + moment.toString(momentFormat) + QStringLiteral(".db");
}

bool isBackupName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^kelo-\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}(-\\d+)?\\.db$"));
    return pattern.match(name).hasMatch();
}

// A name no other backup has: two in one second get "-2", "-3".
QString freshPath(const QDir &folder, const QString &name)
{
    QString path = folder.filePath(name);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(name.chopped(3) + QStringLiteral("-%1.db").arg(n));
    return path;
}

class Connection {
public:
    Connection(const QString &file, int flags)
    {
        m_status = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_handle, flags, nullptr);
        if (m_handle)
            sqlite3_busy_timeout(m_handle, 5000);
    }
    ~Connection() { sqlite3_close(m_handle); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ok() const { return m_status == SQLITE_OK; }
    sqlite3 *handle() const { return m_handle; }
    QString error() const
    {
        return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                        : QString::fromUtf8(sqlite3_errstr(m_status));
    }
    // Every row's first column of one statement; nothing when it fails.
    std::optional<QStringList> column(const QString &sql) const
    {
        sqlite3_stmt *statement = nullptr;
        const auto finalize = qScopeGuard([&statement] { sqlite3_finalize(statement); });
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &statement, nullptr)
            != SQLITE_OK)
            return std::nullopt;
        QStringList values;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            values << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (step != SQLITE_DONE)
            return std::nullopt;
        return values;
    }

private:
    sqlite3 *m_handle = nullptr;
    int m_status = SQLITE_ERROR;
};

// Writes a new copy to the disk a megabyte at a time. SQLite's one sync of the whole copy
// held every sale's own sync up behind it (the file system commits the two together) for as
// long as the whole file took to write: 70-170 ms at 140 MB, against 10-14 ms in pieces.
bool flushToDisk(const QString &file)
{
    QFile copy(file);
    if (!copy.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_LINUX
    constexpr qint64 piece = 1024 * 1024;
    for (qint64 at = 0; at < copy.size(); at += piece)
        if (sync_file_range(copy.handle(), at, piece,
                            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE
                                | SYNC_FILE_RANGE_WAIT_AFTER)
            != 0)
            return false;
#endif
    return ::fsync(copy.handle()) == 0;
}

// Copies the whole database `from` into the new file `to` with the online backup API. One
// step copies every page inside one read transaction: in WAL mode the program's sales go on
// meanwhile, and the copy holds what was committed when it began. (Smaller steps would start
// over whenever another connection stored a sale between them.)
QString copyDatabase(const QString &from, const QString &to)
{
    const Connection source(from, SQLITE_OPEN_READWRITE);
    if (!source.ok())
        return source.error();
    const Connection target(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.ok())
        return target.error();
    // The copy goes to the disk through flushToDisk, a piece at a time.
    if (!target.column(QStringLiteral("PRAGMA synchronous=OFF")))
        return target.error();
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        return target.error();
    int step = SQLITE_OK;
    // A writer that holds the file locked in the old journal mode lets go within moments.
    for (int attempt = 0; attempt < 100; ++attempt) {
        step = sqlite3_backup_step(backup, -1);
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED)
            break;
        sqlite3_sleep(50);
    }
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(step));
    // A copy is one file, without a log of its own beside it.
    if (!target.column(QStringLiteral("PRAGMA journal_mode=DELETE")))
        return target.error();
    if (!flushToDisk(to))
        return QStringLiteral("%1 diske yazılamadı").arg(QDir::toNativeSeparators(to));
    return {};
}

// A database file and what SQLite keeps beside it: the journal of a write in the old journal
// mode, the log and its index in WAL mode.
QStringList sqliteFiles(const QString &file)
{
    return {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal"),
            file + QStringLiteral("-shm")};
}

void removeAll(const QStringList &files)
{
    for (const QString &file : files)
        QFile::remove(file);
}

// The new database a restore writes beside kelo.db until it takes kelo.db's name: on the same
// file system, so that the name passes in one rename.
QString restoringFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".geri-yukleniyor");
}

// Held shared by every backup while its copy is unfinished (<backup>.yarim), exclusively by one
// that removes the unfinished copies of backups cut short: so none is removed while written,
// by the program's own backup on its thread or by a second till's on the same folder.
QString unfinishedCopiesLock(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".yarim.kilit");
}

bool sameFile(const QString &first, const QString &second)
{
    struct stat one {};
    struct stat other {};
    return ::stat(QFile::encodeName(first).constData(), &one) == 0
           && ::stat(QFile::encodeName(second).constData(), &other) == 0 && one.st_dev == other.st_dev
           && one.st_ino == other.st_ino;
}

// What a restore cut short leaves: the new database half written or checked, and, when cut
// between the two steps of putInPlace, a second name of kelo.db in the backup folder (which
// would follow every later sale as if it were the database kept aside).
void removeRestoreLeftovers(const QString &databaseFile)
{
    removeAll(sqliteFiles(restoringFile(databaseFile)));
    const QDir folder(Backups::folderFor(databaseFile));
    for (const QString &name : folder.entryList({QStringLiteral("kelo-degistirilen-*.db")}, QDir::Files))
        if (sameFile(folder.filePath(name), databaseFile))
            QFile::remove(folder.filePath(name));
}

// A backup removing leftovers holds the lock for as long as that takes, a moment.
constexpr int cleaningWaitMs = 1000;

// Removes what backups and restores cut short left behind (full-size copies each), but never a
// file that one still writes: another backup's copy, or the new database of a restore that runs.
void removeLeftovers(const QString &databaseFile, FileLock &unfinishedCopies)
{
    if (unfinishedCopies.takeExclusive(0) == FileLock::Outcome::Taken) {
        const QDir folder(Backups::folderFor(databaseFile));
        for (const QString &name : folder.entryList({QStringLiteral("*.yarim*")}, QDir::Files))
            QFile::remove(folder.filePath(name));
        unfinishedCopies.keepShared();
    } else {
        // Another backup writes its copy, or removes leftovers for a moment. Not taken still only
        // where none can take it (a folder nobody may write to): then none removes anything.
        unfinishedCopies.takeShared(cleaningWaitMs);
    }
    OpeningGate gate(databaseFile);
    if (gate.pass() == FileLock::Outcome::Taken)
        removeRestoreLeftovers(databaseFile);
}

// Puts the names of a rename on the disk: until then a power cut may undo it.
void syncFolder(const QString &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// True while a journal or a log beside the database holds something of it.
bool hasLog(const QString &databaseFile)
{
    return QFileInfo(databaseFile + QStringLiteral("-journal")).size() > 0
           || QFileInfo(databaseFile + QStringLiteral("-wal")).size() > 0;
}

// The log beside a database (of a program that ended without closing it) or the journal of a
// write cut short belong to that file alone: left beside the backup put in its place, SQLite
// would replay them into the backup. SQLite folds the log into the file and rolls the cut write
// back, even in a file too damaged to be read further, so that the file alone is the whole
// database; closing the connection removes the emptied log.
QString foldLog(const QString &databaseFile)
{
    const Connection database(databaseFile, SQLITE_OPEN_READWRITE);
    if (!database.ok())
        return database.error();
    // The first read rolls back a cut write and opens the log; what it finds does not matter.
    database.column(QStringLiteral("PRAGMA schema_version"));
    if (sqlite3_wal_checkpoint_v2(database.handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                  nullptr)
        != SQLITE_OK)
        return database.error();
    return {};
}

// Gives the checked new file kelo.db's name. The replaced kelo.db first gets a second name in
// the backup folder, then the new file takes the name kelo.db in one rename, so that kelo.db is
// at every moment the whole old database or the whole new one, and never missing (a program
// would create an empty one in its place). No log of the old database is left beside it.
QString putInPlace(const QString &newFile, const QString &databaseFile, const QString &keptAside)
{
    const QString file = QDir::toNativeSeparators(databaseFile);
    // Empty (hasLog) and unused, or left by a database no longer there: none may meet the new file.
    removeAll(sqliteFiles(databaseFile).mid(1));
    if (!keptAside.isEmpty()
        && ::link(QFile::encodeName(databaseFile).constData(), QFile::encodeName(keptAside).constData())
               != 0)
        return QStringLiteral("%1 kenara alınamadı: %2").arg(file, qt_error_string(errno));
    if (::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(databaseFile).constData()) != 0) {
        const QString reason = qt_error_string(errno);
        if (!keptAside.isEmpty())
            QFile::remove(keptAside);
        return QStringLiteral("%1 yerine konamadı: %2").arg(file, reason);
    }
    syncFolder(QFileInfo(databaseFile).path());
    syncFolder(Backups::folderFor(databaseFile));
    return {};
}

// A reader of a database in the old journal mode lets go within moments; one that holds it in
// WAL mode does not.
constexpr int soleUseWaitMs = 1000;

// Takes the database's exclusive lock; empty when held, otherwise why not.
QString takeSoleUse(FileLock &sole, const QString &databaseFile)
{
    const QString file = QDir::toNativeSeparators(databaseFile);
    switch (sole.takeExclusive(soleUseWaitMs)) {
    case FileLock::Outcome::Taken:
        return {};
    case FileLock::Outcome::InUse:
        return QStringLiteral("Tavo ya da başka bir program %1 dosyasını açık tutuyor: önce "
                              "programı kapatın.")
            .arg(file);
    case FileLock::Outcome::Failed:
        break;
    }
    return QStringLiteral("%1 kilitlenemedi").arg(file);
}

// Closes the gate and takes the database's exclusive lock for a restore, which holds both until
// the backup is in place; empty when both are held and the database is one file without a log,
// otherwise why not. A program that started meanwhile would open the copy half made or the
// database about to be replaced; one that has it open already would keep writing into the file
// it opened, the one kept aside.
QString keepProgramsAway(OpeningGate &gate, FileLock &sole, const QString &databaseFile)
{
    const QString file = QDir::toNativeSeparators(databaseFile);
    switch (gate.close()) {
    case FileLock::Outcome::Taken:
        break;
    case FileLock::Outcome::InUse:
        return QStringLiteral("%1 şu anda açılıyor ya da geri yükleniyor: biraz sonra yeniden "
                              "deneyin.")
            .arg(file);
    case FileLock::Outcome::Failed:
        return QStringLiteral("%1 klasörüne yazılamıyor")
            .arg(QDir::toNativeSeparators(QFileInfo(databaseFile).path()));
    }
    if (!QFileInfo::exists(databaseFile))
        return {};
    if (const QString problem = takeSoleUse(sole, databaseFile); !problem.isEmpty() || !hasLog(databaseFile))
        return problem;
    // The connection that folds the log would find this process's own lock in its way. The
    // gate stays closed meanwhile; the lock is taken again before anything is changed.
    sole.letGo();
    if (const QString problem = foldLog(databaseFile); !problem.isEmpty())
        return QStringLiteral("%1 dosyasının günlüğü işlenemedi: %2").arg(file, problem);
    if (const QString problem = takeSoleUse(sole, databaseFile); !problem.isEmpty())
        return problem;
    if (hasLog(databaseFile))
        return QStringLiteral("%1 dosyasının günlüğü işlenemedi").arg(file);
    return {};
}
}  // namespace

namespace Backups {

QString folderFor(const QString &databaseFile)
{
    return QFileInfo(databaseFile).dir().filePath(QStringLiteral("yedek"));
}

QStringList existing(const QString &databaseFile)
{
    const QDir folder(folderFor(databaseFile));
    QStringList backups;
    // The names sort by the moment they carry.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        if (isBackupName(name))
            backups << folder.filePath(name);
    return backups;
}

bool takenOn(const QString &databaseFile, const QDate &day)
{
    const QString prefix = QStringLiteral("kelo-") + day.toString(QStringLiteral("yyyy-MM-dd-"));
    const QStringList backups = existing(databaseFile);
    return std::any_of(backups.begin(), backups.end(), [&prefix](const QString &path) {
        return QFileInfo(path).fileName().startsWith(prefix);
    });
}

QString problemWith(const QString &backupFile)
{
    if (!QFileInfo(backupFile).isFile())
        return QStringLiteral("dosya yok");
    const Connection backup(backupFile, SQLITE_OPEN_READONLY);
    if (!backup.ok())
        return backup.error();
    const std::optional<QStringList> integrity = backup.column(QStringLiteral("PRAGMA integrity_check"));
    if (!integrity)
        return QStringLiteral("bozuk: ") + backup.error();
    if (*integrity != QStringList{QStringLiteral("ok")})
        return QStringLiteral("bozuk: ") + integrity->mid(0, 3).join(QStringLiteral("; "));
    const bool ours = holdsOurTables([&backup](const QString &table) {
        QStringList columns = backup.column(QStringLiteral("SELECT lower(name) FROM pragma_table_info('%1')")
                                                .arg(table))
                                  .value_or(QStringList());
        return columns;
    });
    return ours ? QString() : QStringLiteral("programın tabloları yok");
}

Outcome take(const QString &databaseFile, const QDateTime &now)
{
    const QDir folder(folderFor(databaseFile));
    if (!QDir().mkpath(folder.path()))
        return {false, {}, QStringLiteral("%1 klasörü açılamadı").arg(QDir::toNativeSeparators(folder.path()))};
    FileLock unfinishedCopies(unfinishedCopiesLock(databaseFile), FileLock::Missing::Create);
    removeLeftovers(databaseFile, unfinishedCopies);
    const QString backupFile = freshPath(folder, backupName(now));
    // Written under another name until checked, so an unfinished copy never counts as one.
    const QString unfinished = backupFile + QStringLiteral(".yarim");
    QString problem = copyDatabase(databaseFile, unfinished);
    if (problem.isEmpty())
        problem = problemWith(unfinished);
    if (problem.isEmpty() && !QFile::rename(unfinished, backupFile))
        problem = QStringLiteral("%1 yazılamadı").arg(QDir::toNativeSeparators(backupFile));
    if (!problem.isEmpty()) {
        QFile::remove(unfinished);
        return {false, {}, problem};
    }
    QStringList backups = existing(databaseFile);
    while (backups.size() > kept)
        QFile::remove(backups.takeFirst());
    return {true, backupFile, {}};
}

Outcome restore(const QString &backupFile, const QString &databaseFile, const QDateTime &now)
{
    if (const QString problem = problemWith(backupFile); !problem.isEmpty())
        return {false, {}, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(backupFile), problem)};
    OpeningGate gate(databaseFile);
    FileLock sole(databaseFile, FileLock::Missing::Fail);
    if (const QString problem = keepProgramsAway(gate, sole, databaseFile); !problem.isEmpty())
        return {false, {}, problem};
    const QDir folder(folderFor(databaseFile));
    if (!QDir().mkpath(folder.path()))
        return {false, {}, QStringLiteral("%1 klasörü açılamadı").arg(QDir::toNativeSeparators(folder.path()))};
    // The gate keeps every other restore away: what is there is left by one cut short.
    removeRestoreLeftovers(databaseFile);
    // The new database is written and checked beside kelo.db, which stays as it is until then.
    const QString newFile = restoringFile(databaseFile);
    QString problem = copyDatabase(backupFile, newFile);
    if (problem.isEmpty())
        problem = problemWith(newFile);
    // The replaced database is kept aside whole, as it was (but for its log, folded into it):
    // it may be the damaged file the backup replaces, which a copy through SQLite could not read.
    QString keptAside;
    if (problem.isEmpty() && QFileInfo::exists(databaseFile))
        keptAside = freshPath(folder, QStringLiteral("kelo-degistirilen-") + now.toString(momentFormat)
                                          + QStringLiteral(".db"));
    if (problem.isEmpty())
        problem = putInPlace(newFile, databaseFile, keptAside);
    if (!problem.isEmpty()) {
        removeAll(sqliteFiles(newFile));
        return {false, {}, problem};
    }
    return {true, keptAside, {}};
}

void recordProblem(const QString &databaseFile, const QDateTime &when, const QString &problem)
{
    QFile problems(QFileInfo(databaseFile).dir().filePath(problemsFileName));
    if (problems.open(QIODevice::Append | QIODevice::Text))
        problems.write((when.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("  ")
                        + problem + QLatin1Char('\n'))
                           .toUtf8());
}

QString takeRecordedProblems(const QString &databaseFile)
{
    // Moved aside before it is read: a backup failing meanwhile on the start's thread writes a
    // new file, told at the next login, instead of into one being removed.
    const QDir folder = QFileInfo(databaseFile).dir();
    const QString pending = folder.filePath(problemsFileName);
    const QString taken = pending + QStringLiteral(".okunuyor");
    QString text;
    const auto takeFile = [&text](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        text += QString::fromUtf8(file.readAll());
        file.close();
        file.remove();
    };
    takeFile(taken);  // left by a login that stopped half-way
    if (QFile::rename(pending, taken))
        takeFile(taken);
    return text.trimmed();
}

}  // namespace Backups
