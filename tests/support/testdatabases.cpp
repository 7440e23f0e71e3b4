/*
 * Gives each test a database place of its own, in a SQLite file or in a schema on a shared
 * PostgreSQL server. The server's connection string comes from a state file; the schema is made
 * first, and only then is a string with it as search_path written to the settings. Failures travel
 * up as text, and an empty m_schema means that there is nothing to drop.
 */
#include "testdatabases.h"

#include "buildtree.h"

#include "data/programfolder.h"
#include "data/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
std::atomic<int> schemasMade = 0;
}

QString testServer(QString *problem)
{
    QFile state(testServerStateFile());
    if (!state.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = QStringLiteral("no test server: %1 is missing; run the tests through ctest"
                                      " (it starts the server) or tools/pg-test-cluster.sh start %1")
                           .arg(state.fileName());
        return {};
    }
    return QString::fromUtf8(state.readAll()).trimmed();
}

QString inSchema(const QString &server, const QString &schema)
{
    return server + QStringLiteral(" options='-c search_path=%1'").arg(schema);
}

bool onTestServer(const QString &sql, QString *error)
{
    QString problem;
    const QString server = testServer(&problem);
    const QString name = QStringLiteral("test-server-admin");
    bool done = false;
    {
        // The block ends the life of `db` and its query before removeDatabase(), which must not
        // run while either still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setConnectOptions(server + QStringLiteral(" options='-c client_min_messages=warning'"));
        // Nothing to open: `problem` already holds the reason from testServer().
        if (server.isEmpty()) {
        } else if (!db.open()) {
            problem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            done = query.exec(sql);
            if (!done)
                problem = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (error)
        *error = problem;
    return done;
}

TestDatabase::TestDatabase(const QString &engine, const QString &programFolder)
{
    if (engine == u"SQLite") {
        m_place = DatabasePlace::sqliteFile(QDir(programFolder).filePath(QStringLiteral("kelo.db")));
        return;
    }
    const QString server = testServer(&m_problem);
    if (server.isEmpty())
        return;
    // The process id separates test programs running at once, the counter the databases of one:
    // process 4321 makes t4321_1, then t4321_2. A killed run can leave its schema behind and ids
    // are reused, hence the drop before the create.
    m_schema = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++schemasMade);
    if (!onTestServer(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1")
                          .arg(m_schema),
                      &m_problem)) {
        m_problem = QStringLiteral("test server %1: %2").arg(server, m_problem);
        // Keeps the destructor from dropping a schema that was not set up.
        m_schema.clear();
        return;
    }
    m_place = DatabasePlace::server(inSchema(server, m_schema));
    const QString settings = QDir(programFolder).filePath(QStringLiteral("Tavo.dll"));
    ayaryaz(QStringLiteral("ayar"), QStringLiteral("veritabani"), QStringLiteral("PostgreSQL"),
            settings);
    ayaryaz(QStringLiteral("ayar"), QStringLiteral("sunucu"), m_place.connection, settings);
}

TestDatabase::~TestDatabase()
{
    if (!m_schema.isEmpty())
        onTestServer(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
}
