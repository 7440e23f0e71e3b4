/*
 * Carries work to a fresh thread and brings percentages and the result back as queued calls. Both
 * sides share a Job. The worker reads its stopped flag, while the queued calls compare it with
 * m_current to drop what is outdated.
 */
#include "products/backgroundwork.h"

#include <algorithm>

BackgroundWork::BackgroundWork(QObject *parent) : QObject(parent) {}

BackgroundWork::~BackgroundWork()
{
    stop();
    for (const QPointer<QThread> &thread : std::as_const(m_threads))
        if (thread) {
            // Blocks until the work returns, soon only if it heeds a false from its progress call.
            thread->wait();
            delete thread;
        }
}

void BackgroundWork::stop()
{
    if (m_current)
        m_current->stopped = true;
    m_current.reset();
}

std::shared_ptr<BackgroundWork::Job> BackgroundWork::begin()
{
    stop();
    m_current = std::make_shared<Job>();
    return m_current;
}

WorkProgress BackgroundWork::progressOf(const std::shared_ptr<Job> &job)
{
    return [this, job](double done) {
        const int percent = std::clamp(int(done * 100), 0, 100);
        // A report per percent: the screen's thread gets a hundred events, not one per row.
        if (percent != job->percent && !job->stopped) {
            job->percent = percent;
            QMetaObject::invokeMethod(
                this,
                [this, job, percent] {
                    // Checked again, as stop() or another start() may have run while this event
                    // was queued.
                    if (job == m_current)
                        Q_EMIT progressed(percent);
                },
                Qt::QueuedConnection);
        }
        return !job->stopped;
    };
}

bool BackgroundWork::finish(const std::shared_ptr<Job> &job)
{
    if (job != m_current)
        return false;
    // Cleared before done runs, so done can itself start new work.
    m_current.reset();
    return true;
}

void BackgroundWork::launch(QThread *thread)
{
    // Finished threads deleted through deleteLater have left null pointers here.
    m_threads.removeAll(nullptr);
    m_threads << thread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
