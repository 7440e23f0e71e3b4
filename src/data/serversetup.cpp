#include "data/serversetup.h"

#include "data/database.h"
#include "data/postgresengine.h"
#include "data/serverfunctions.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Names that need no quoting anywhere they stand in a statement.
bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

// The statements below with the roles put in: %1 the owner, %2 the till's role (plain names, so
// neither holds the other's mark).
QString withRoles(QString statement, const ServerRoles &roles)
{
    return statement.replace(QStringLiteral("%1"), roles.owner)
        .replace(QStringLiteral("%2"), roles.till);
}

// Each CREATE ROLE only where the role is missing.
const QStringList adminSteps = {
    QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1')"
                   " THEN CREATE ROLE %1 NOLOGIN; END IF; END $$"),
    QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%2')"
                   " THEN CREATE ROLE %2 LOGIN; END IF; END $$"),
    QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1 AUTHORIZATION %1"),
    QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER ROLE %2 IN DATABASE %I SET search_path = %1',"
                   " current_database()); END $$"),
};

// What selling and the back office need, and no more. The catalogue count is kept by the
// triggers of urunler as the writer.
const QStringList tillRights = {
    QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2"),
    QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2"),
    QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON urunler TO %2"),
    QStringLiteral("GRANT SELECT, INSERT ON satislar, stored_sales, stored_writes, sale_payments,"
                   " sale_lines, account_payments TO %2"),
    QStringLiteral("GRANT SELECT ON deleted_sale_lines TO %2"),
    // A parked sale is taken back or cleared by marking its row, never by deleting it.
    QStringLiteral("GRANT SELECT, INSERT, UPDATE ON parked_sales TO %2"),
    QStringLiteral("GRANT SELECT, INSERT ON parked_lines TO %2"),
    // A return is written once and stays; only its running sums move.
    QStringLiteral("GRANT SELECT, INSERT ON returns, return_lines TO %2"),
    QStringLiteral("GRANT SELECT, INSERT, UPDATE ON returned_quantities, refunded_sales TO %2"),
    // A product written at the till carries its rate; plans are the manager's, through the
    // owner's functions.
    QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON urun_kdv TO %2"),
    QStringLiteral("GRANT SELECT ON kdv_plans TO %2"),
    // A product's group is written with the product, at any till.
    QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON urun_gruplari TO %2"),
    // Campaigns too are the manager's.
    QStringLiteral("GRANT SELECT ON campaigns, campaign_items TO %2"),
    QStringLiteral("GRANT SELECT, INSERT ON sale_kdv, sale_savings TO %2"),
    QStringLiteral("GRANT SELECT, INSERT, UPDATE ON customers TO %2"),
    QStringLiteral("GRANT SELECT (id, personeladi, yetki) ON kullanici TO %2"),
    QStringLiteral("GRANT SELECT, UPDATE ON catalogue_version TO %2"),
    // A till takes a number of its own and counts its receipts (on the server only when it
    // has no copy of its own to count in).
    QStringLiteral("GRANT SELECT, INSERT, UPDATE ON tills TO %2"),
    QStringLiteral("GRANT SELECT, INSERT ON sale_numbers TO %2"),
    QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %1 FROM PUBLIC, %2"),
};

class SetUpConnection {
public:
    SetUpConnection(const QString &name, const QString &connection) : m_name(name)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        m_db.setConnectOptions(connection);
        if (!m_db.open())
            m_problem = m_db.lastError().text().trimmed();
    }
    ~SetUpConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    SetUpConnection(const SetUpConnection &) = delete;
    SetUpConnection &operator=(const SetUpConnection &) = delete;

    // Runs each statement, with the roles put in, until one fails.
    QString run(const QStringList &statements, const ServerRoles &roles)
    {
        for (const QString &statement : statements) {
            if (!m_problem.isEmpty())
                return m_problem;
            QSqlQuery query(m_db);
            if (!query.exec(withRoles(statement, roles)))
                m_problem = query.lastError().text().trimmed();
        }
        return m_problem;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_problem;
};

// The owner's part, on the program's own connection as the owner: the tables, their additions
// and the functions as the program makes them, then the till's rights on them.
QString setUpAsOwner(const QString &adminConnection, const ServerRoles &roles)
{
    const QString asOwner = adminConnection
                            + QStringLiteral(" options='-c role=%1 -c search_path=%1'")
                                  .arg(roles.owner);
    DatabasePlace place = DatabasePlace::server(asOwner);
    place.defaultKdv = roles.defaultKdv;
    Database owner(QStringLiteral("setup-owner"), place);
    if (owner.outcome() != OpenOutcome::Opened && owner.outcome() != OpenOutcome::Created)
        return owner.problemMessage();
    QSqlQuery check(owner.sql());
    if (!check.exec(QStringLiteral("SELECT to_regclass('catalogue_version') IS NOT NULL"))
        || !check.next() || !check.value(0).toBool())
        return QStringLiteral("the catalogue count could not be made");
    QStringList rights = tillRights;
    for (const ServerFunction &function : serverFunctions()) {
        if (!check.prepare(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL")))
            return check.lastError().text();
        check.addBindValue(function.signature);
        if (!check.exec() || !check.next() || !check.value(0).toBool())
            return QStringLiteral("the function %1 could not be made").arg(function.signature);
        if (function.calledByTills)
            rights << QStringLiteral("GRANT EXECUTE ON FUNCTION ") + function.signature
                          + QStringLiteral(" TO %2");
    }
    for (const QString &statement : rights) {
        QSqlQuery query(owner.sql());
        if (!query.exec(withRoles(statement, roles)))
            return query.lastError().text().trimmed();
    }
    return {};
}

}  // namespace

QString setUpServer(const QString &adminConnection, const ServerRoles &roles)
{
    if (!plainName(roles.owner) || !plainName(roles.till) || roles.owner == roles.till)
        return QStringLiteral("role names must be two different names of lower-case letters,"
                              " digits and \"_\"");
    const QString connection = libpqConnectionText(adminConnection);
    if (connection.isEmpty())
        return QStringLiteral("the connection string cannot be read or holds a password");
    {
        SetUpConnection admin(QStringLiteral("setup-admin"), connection);
        const QString problem = admin.run(adminSteps, roles);
        if (!problem.isEmpty())
            return problem;
    }
    return setUpAsOwner(adminConnection, roles);
}
