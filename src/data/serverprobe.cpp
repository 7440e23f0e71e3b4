#include "data/serverprobe.h"

#include "data/postgresengine.h"

#include <libpq-fe.h>

namespace {
// A try that takes longer counts as no answer (the connection's own time limit is per address).
constexpr int probeDeadlineMs = 10'000;
} // namespace

ServerProbe::ServerProbe(const QString &connection, QObject *parent)
    : QObject(parent), m_text(libpqConnectionText(connection))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(probeDeadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false); });
}

ServerProbe::~ServerProbe()
{
    if (m_connection)
        PQfinish(m_connection);
}

void ServerProbe::start()
{
    if (m_connection)
        return;
    // An empty text would reach libpq's defaults (the local server), not the shop's.
    if (!m_text.isEmpty())
        m_connection = PQconnectStart(m_text.toUtf8().constData());
    if (!m_connection || PQstatus(m_connection) == CONNECTION_BAD) {
        // Said from the event loop, as every other answer, not inside the caller.
        QTimer::singleShot(0, this, [this] { finish(false); });
        return;
    }
    m_deadline.start();
    waitFor(PGRES_POLLING_WRITING);
}

void ServerProbe::waitFor(int polling)
{
    const int socket = PQsocket(m_connection);
    if (socket < 0) {
        finish(false);
        return;
    }
    dropNotifier();
    m_notifier = new QSocketNotifier(
        socket, polling == PGRES_POLLING_READING ? QSocketNotifier::Read : QSocketNotifier::Write,
        this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ServerProbe::step);
}

void ServerProbe::step()
{
    // The notifier is replaced at every step: libpq may move to another socket (another
    // address of the same host).
    switch (const PostgresPollingStatusType polling = PQconnectPoll(m_connection)) {
    case PGRES_POLLING_OK:
        finish(true);
        return;
    case PGRES_POLLING_FAILED:
        finish(false);
        return;
    default:
        waitFor(polling);
    }
}

void ServerProbe::dropNotifier()
{
    if (!m_notifier)
        return;
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
}

void ServerProbe::finish(bool reachable)
{
    m_deadline.stop();
    dropNotifier();
    if (m_connection)
        PQfinish(m_connection);
    m_connection = nullptr;
    Q_EMIT answered(reachable);
}
