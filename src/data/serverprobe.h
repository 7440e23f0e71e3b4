#pragma once

#include <QObject>
#include <QString>

// Asks a PostgreSQL server whether it takes connections again, without holding the till: the
// question (libpq's ping: the host looked up, each of its addresses tried within the
// connection's time limit) is asked on a thread of its own, which touches nothing of the
// program's, and the answer comes back through the event loop.
class ServerProbe : public QObject {
    Q_OBJECT
public:
    // `connection`: the server's libpq connection string, as Tavo.dll names it.
    explicit ServerProbe(const QString &connection, QObject *parent = nullptr);

    // Asks unless a question is under way; `answered` follows.
    void start();

Q_SIGNALS:
    // The server takes connections, or it did not answer (or refused).
    void answered(bool reachable);

private:
    void finish(bool reachable);

    QByteArray m_text;
    bool m_asking = false;
};
