#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

struct pg_conn;

// Asks a PostgreSQL server whether it takes connections again, without holding the till: the
// connection is made the way libpq does it step by step, each step taken when the socket is
// ready, so a server that does not answer at all costs the till nothing while it waits.
class ServerProbe : public QObject {
    Q_OBJECT
public:
    // `connection`: the server's libpq connection string, as Tavo.dll names it.
    explicit ServerProbe(const QString &connection, QObject *parent = nullptr);
    ~ServerProbe() override;

    // Starts a try unless one is under way; `answered` follows.
    void start();

Q_SIGNALS:
    // The server took the connection (and it was closed again), or it did not.
    void answered(bool reachable);

private:
    // One step of the connection, when the socket is ready for it.
    void step();
    void waitFor(int polling);
    void finish(bool reachable);
    // Done with from the event loop: the notifier may be the one whose signal is being handled.
    void dropNotifier();

    QString m_text;
    pg_conn *m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_deadline;
};
