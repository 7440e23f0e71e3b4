/*
 * Keeps one named connection usable for the operations built on it. Reads and writes pass through
 * statement(), which reopens a lost connection and prepares each SQL text once, and run(), which
 * binds and executes; failures land in noteFailure(), where the engine judges whether the
 * connection is gone. Write transactions build on these: tryTransaction() makes one attempt and
 * classifies its end, writeTransaction() repeats it, and writeOnce() adds an identity so that a
 * repeat cannot store twice. A registry of owners by name decides which object may remove a Qt
 * connection.
 */
#include "data/database.h"

#include "common/datetimes.h"
#include "data/postgresengine.h"
#include "data/queryreading.h"
#include "data/sqliteengine.h"

#include <QGlobalStatic>
#include <QHash>
#include <QSqlError>
#include <QUuid>

// The connection itself: opening and closing, the statement cache, running a statement and a
// write transaction. The named operations live beside it by table group: products.cpp,
// sales.cpp, reports.cpp, users.cpp, accounts.cpp (payments and customers).

namespace {

using namespace DatabaseRows;

// Each connection name belongs to one live Database at a time: a new one of the same name
// closes the earlier one, and only the owner may remove the named connection.
using OwnerMap = QHash<QString, Database *>;
Q_GLOBAL_STATIC(OwnerMap, connectionOwners)

// A sale is tried this often when it keeps losing to other tills' sales.
constexpr int saleAttempts = 5;

std::unique_ptr<Engine> engineFor(const DatabasePlace &place)
{
    if (place.kind == DatabasePlace::Kind::PostgreSQL)
        return std::make_unique<PostgresEngine>(place.connection, place.defaultKdv);
    return std::make_unique<SqliteEngine>(place.file, place.defaultKdv);
}

}  // namespace

Database::Database() = default;

Database::Database(const QString &name) : Database(name, DatabasePlace::configured()) {}

Database::Database(const QString &name, const QString &file)
    : Database(name, DatabasePlace::sqliteFile(file))
{
}

Database::Database(const QString &name, const DatabasePlace &place)
    : m_name(name), m_engine(engineFor(place)), m_defaultKdv(place.defaultKdv)
{
    // The earlier owner must let go first, since its close() removes the Qt connection of this
    // name, which open() then makes anew.
    if (Database *earlier = connectionOwners->value(name))
        earlier->close();
    open();
}

// QSqlDatabase is a shared handle, so the source's copy is reset: its destructor then finds no
// valid connection and leaves this one open. The registry entry moves along, or close() here would
// not count as the owner's.
Database::Database(Database &&other) noexcept
    : m_name(other.m_name),
      m_engine(std::move(other.m_engine)),
      m_db(other.m_db),
      m_outcome(other.m_outcome),
      m_statements(std::move(other.m_statements)),
      m_lost(other.m_lost),
      m_defaultKdv(other.m_defaultKdv),
      m_today(std::move(other.m_today)),
      m_keptPlans(std::move(other.m_keptPlans)),
      m_lineKeysRepeat(other.m_lineKeysRepeat)
{
    other.m_statements.clear();
    other.m_db = QSqlDatabase();
    if (connectionOwners->value(m_name) == &other)
        connectionOwners->insert(m_name, this);
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this == &other)
        return *this;
    // Its own connection is closed before the name and engine are replaced, as close() looks up
    // the owner by the old name.
    close();
    m_name = other.m_name;
    m_engine = std::move(other.m_engine);
    m_db = other.m_db;
    m_outcome = other.m_outcome;
    m_statements = std::move(other.m_statements);
    m_lost = other.m_lost;
    m_defaultKdv = other.m_defaultKdv;
    m_today = std::move(other.m_today);
    m_keptPlans = std::move(other.m_keptPlans);
    m_lineKeysRepeat = other.m_lineKeysRepeat;
    other.m_statements.clear();
    other.m_db = QSqlDatabase();
    if (connectionOwners->value(m_name) == &other)
        connectionOwners->insert(m_name, this);
    return *this;
}

Database::~Database()
{
    close();
}

void Database::open()
{
    connectionOwners->insert(m_name, this);
    m_outcome = m_engine->open(m_db, m_name);
    if (!m_db.isOpen())
        connectionOwners->remove(m_name);
}

// The order matters: Qt wants no query and no handle left on a connection when removeDatabase() is
// called, so the statements go first and m_db is reset before the removal.
void Database::close()
{
    m_statements.clear();
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    // At program exit the registry may be destroyed before a static Database such as the one in
    // baglanti(), so it is asked for first.
    if (!connectionOwners.isDestroyed() && connectionOwners->value(m_name) == this) {
        connectionOwners->remove(m_name);
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Database::isOpen() const
{
    return m_db.isOpen();
}

QString Database::problemMessage() const
{
    return m_engine ? m_engine->problemMessage(m_outcome) : QString();
}

QString Database::readFailure() const
{
    return m_engine ? m_engine->readFailure() : QStringLiteral("Veritabanına ulaşılamadı.");
}

// A server that went away (restarted, network cut) is connected to again at the next operation
// after it is back; its prepared statements went with the old connection.
bool Database::reconnectIfLost()
{
    if (!m_lost)
        return true;
    // Pointers handed out by statement() end here, so none may be kept across a reconnection. When
    // open() fails, m_lost stays set and the next operation tries again.
    m_statements.clear();
    m_db.close();
    if (!m_db.open())
        return false;
    m_lost = false;
    return true;
}

// A connection that was never made goes through the engine's full open(); one that was lost is
// only reopened.
bool Database::connectAgain()
{
    if (!m_engine)
        return false;
    if (!m_db.isValid()) {
        open();
        return m_db.isOpen();
    }
    return reconnectIfLost() && m_db.isOpen();
}

void Database::noteFailure(const QSqlError &error)
{
    m_lastError = error;
    if (m_engine && m_engine->connectionLost(m_db, error))
        m_lost = true;
}

// The map's nodes do not move, so a pointer stays good while other statements are added. The same
// text gives the same query object, so running it again ends a reading still under way on it.
QSqlQuery *Database::statement(const QString &sql)
{
    if (!m_db.isValid() || !reconnectIfLost() || !m_db.isOpen())
        return nullptr;
    auto found = m_statements.find(sql);
    if (found == m_statements.end()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            noteFailure(query.lastError());
            return nullptr;
        }
        found = m_statements.emplace(sql, std::move(query)).first;
    }
    return &found->second;
}

// Accepts nullptr, so that callers can pass statement() straight in and check for failure once.
bool Database::run(QSqlQuery *query, std::initializer_list<QVariant> values)
{
    if (!query)
        return false;
    int index = 0;
    for (const QVariant &value : values)
        query->bindValue(index++, value);
    if (query->exec())
        return true;
    noteFailure(query->lastError());
    return false;
}

// Transaction control is not prepared: a server prepares only reads and writes.
bool Database::execute(const QString &sql)
{
    if (!m_db.isValid() || !reconnectIfLost() || !m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    noteFailure(query.lastError());
    return false;
}

QString Database::barcodeCondition() const
{
    return m_engine ? m_engine->barcodeMatches() : QString();
}

QString newWriteId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The body may run up to five times, so it must set its results afresh in each run and do nothing
// outside the database that cannot be repeated. Conflicts use up attempts; a second lost
// connection ends the loop at once.
bool Database::writeTransaction(const TransactionBody &body)
{
    bool reconnected = false;
    for (int attempt = 0; attempt < saleAttempts; ++attempt) {
        switch (tryTransaction(body)) {
        case Attempt::Stored:
            return true;
        case Attempt::Failed:
            return false;
        case Attempt::Lost:
            // Whether the lost commit went through, the body finds out in the next attempt.
            if (reconnected)
                return false;
            reconnected = true;
            break;
        case Attempt::Conflict:
            break;
        }
    }
    return false;
}

Database::Attempt Database::tryTransaction(const TransactionBody &body)
{
    if (!m_engine)
        return Attempt::Failed;
    bool nothingToCommit = false;
    const bool written = execute(m_engine->beginWrite()) && body(nothingToCommit);
    if (written && nothingToCommit) {
        execute(QStringLiteral("ROLLBACK"));
        return Attempt::Stored;
    }
    if (written && execute(QStringLiteral("COMMIT")))
        return Attempt::Stored;
    // Copied before the ROLLBACK, whose own failure would overwrite m_lastError and with it the
    // reason to retry.
    const QSqlError cause = m_lastError;
    // Checked before the ROLLBACK, because execute() would reconnect, clear m_lost and send it to
    // a connection with no transaction open.
    if (m_lost)
        return Attempt::Lost;  // the server rolled back whatever it had not committed
    execute(QStringLiteral("ROLLBACK"));
    return m_engine->worthRetrying(cause) ? Attempt::Conflict : Attempt::Failed;
}

// The claim and the body's work commit together or not at all. If a commit went through but its
// answer was lost, the next attempt inserts 0 rows, skips the body and counts as stored.
bool Database::writeOnce(const QString &writeId, const QDateTime &moment,
                         const TransactionBody &body, bool *storedEarlier)
{
    return writeTransaction([&](bool &nothingToCommit) {
        QSqlQuery *claim = statement(QStringLiteral("INSERT INTO stored_writes (write_id,"
                                                    " stored_at) VALUES (?, ?)"
                                                    " ON CONFLICT DO NOTHING"));
        if (!run(claim, {writeId, DateTimes::stored(moment)}))
            return false;
        const bool claimedBefore = claim->numRowsAffected() == 0;
        if (storedEarlier)
            *storedEarlier = claimedBefore;
        if (claimedBefore) {
            nothingToCommit = true;
            return true;
        }
        return body(nothingToCommit);
    });
}

// Inside an open transaction the body just joins it: a false result is the outer one's to roll
// back or retry.
bool Database::inTransaction(const std::function<bool()> &body)
{
    if (m_engine && m_engine->transactionOpen(m_db))
        return body();
    return writeTransaction([&body](bool &) { return body(); });
}

QDate Database::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

// When several products share the barcode, the lowest key is taken; when none has it, the subquery
// gives null, which equals no key.
QString Database::firstWithBarcode() const
{
    return QStringLiteral("(SELECT no FROM urunler WHERE %1 ORDER BY no LIMIT 1)")
        .arg(barcodeCondition());
}

Database &baglanti()
{
    static Database shared;
    return shared;
}

void baglantiac()
{
    // The new object's constructor closes the shared one under the same name before it opens; the
    // move then hands over the fresh connection.
    baglanti() = Database(QStringLiteral("baglanti"));
}

