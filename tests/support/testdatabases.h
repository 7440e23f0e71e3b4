#pragma once

#include "data/databaseplace.h"

#include <QString>
#include <memory>

// A fresh, empty database for one test on either engine: a kelo.db path in the test's program
// folder, or a schema of its own on the test server (started by the test run; see
// tools/pg-test-cluster.sh). Tavo.dll in the program folder is pointed at it, so the program's
// own connections (baglantiac, the screens) use it too. A PostgreSQL schema is dropped when the
// database goes.
class TestDatabase {
public:
    // `engine` is "SQLite" or "PostgreSQL". Fails the test (fatally) when the server is not
    // reachable: the server rows never skip.
    TestDatabase(const QString &engine, const QString &programFolder);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const DatabasePlace &place() const { return m_place; }
    QString schema() const { return m_schema; }  // on the server
    bool isServer() const { return m_place.kind == DatabasePlace::Kind::PostgreSQL; }
    // Empty when the database is ready; otherwise why not.
    QString problem() const { return m_problem; }

private:
    DatabasePlace m_place;
    QString m_schema;
    QString m_problem;
};

// The test server's connection string (without a schema), or empty with `problem` set.
QString testServer(QString *problem = nullptr);
// Runs one statement on the test server outside any program connection; false on failure.
bool onTestServer(const QString &sql, QString *error = nullptr);
// The server's connection string that works in schema `schema`.
QString inSchema(const QString &server, const QString &schema);
