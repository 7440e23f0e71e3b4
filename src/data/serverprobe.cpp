#include "data/serverprobe.h"

#include "data/postgresengine.h"

#include <QCoreApplication>
#include <QPointer>
#include <libpq-fe.h>
#include <thread>

ServerProbe::ServerProbe(const QString &connection, QObject *parent)
    : QObject(parent), m_text(libpqConnectionText(connection).toUtf8())
{
}

void ServerProbe::start()
{
    if (m_asking)
        return;
    m_asking = true;
    // An empty text would reach libpq's defaults (the local server), not the shop's.
    if (m_text.isEmpty()) {
        QMetaObject::invokeMethod(this, [this] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    // The answer goes to the application object, which outlives any probe; the probe itself
    // may be gone by then (QPointer is copied on the thread, only read back here).
    QPointer<ServerProbe> self(this);
    std::thread([text = m_text, self] {
        const bool reachable = PQping(text.constData()) == PQPING_OK;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reachable] {
                if (self)
                    self->finish(reachable);
            },
            Qt::QueuedConnection);
    }).detach();
}

void ServerProbe::finish(bool reachable)
{
    m_asking = false;
    Q_EMIT answered(reachable);
}
