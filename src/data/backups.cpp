#include "data/backups.h"

#include "data/databaselocks.h"
#include "data/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <fcntl.h>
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

// The database file and the log and index SQLite keeps beside it in WAL mode.
QStringList databaseParts(const QString &file)
{
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
}

// Renames a closed database with its log; the log's index is rebuilt from the log when the
// database is next opened, so it is dropped.
bool moveDatabase(const QString &from, const QString &to)
{
    QFile::remove(from + QStringLiteral("-shm"));
    if (!QFile::rename(from, to))
        return false;
    const QString log = from + QStringLiteral("-wal");
    if (QFileInfo::exists(log) && !QFile::rename(log, to + QStringLiteral("-wal"))) {
        QFile::rename(to, from);
        return false;
    }
    return true;
}

// A reader of a database in the old journal mode lets go within moments; one that holds it in
// WAL mode does not.
constexpr int soleUseWaitMs = 1000;

// Closes the gate and takes the database's exclusive lock for a restore, which holds both until
// the backup is in place; empty when both are held, otherwise why not. A program that started
// meanwhile and opened the database would create a fresh file while the old one is aside, or
// open the copy half made; one that has it open already keeps writing into the file it opened,
// the one moved aside.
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
    switch (sole.takeExclusive(soleUseWaitMs)) {
    case FileLock::Outcome::Taken:
        break;
    case FileLock::Outcome::InUse:
        return QStringLiteral("Tavo ya da başka bir program %1 dosyasını açık tutuyor: önce "
                              "programı kapatın.")
            .arg(file);
    case FileLock::Outcome::Failed:
        return QStringLiteral("%1 kilitlenemedi").arg(file);
    }
    return {};
}
} // namespace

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
    // The replaced database moves aside whole, with its log, as it was: it may be the damaged
    // file the backup replaces, which a copy through SQLite could not read.
    QString keptAside;
    if (QFileInfo::exists(databaseFile)) {
        keptAside = freshPath(folder, QStringLiteral("kelo-degistirilen-") + now.toString(momentFormat)
                                          + QStringLiteral(".db"));
        if (!moveDatabase(databaseFile, keptAside))
            return {false, {}, QStringLiteral("%1 kenara alınamadı").arg(QDir::toNativeSeparators(databaseFile))};
    }
    QString problem = copyDatabase(backupFile, databaseFile);
    if (problem.isEmpty())
        problem = problemWith(databaseFile);
    if (!problem.isEmpty()) {
        // Nothing changes: the replaced database goes back.
        for (const QString &part : databaseParts(databaseFile))
            QFile::remove(part);
        if (!keptAside.isEmpty())
            moveDatabase(keptAside, databaseFile);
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

} // namespace Backups
