#pragma once

#include "products/sheetrows.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

// One piece of long work at a time on a thread of its own, so that the screen's thread stays
// free for taps and paints: reading a supplier's list of a million rows takes seconds. Starting
// new work stops the work before it, whose result is never delivered. The work gets a
// WorkProgress to report how far it is and to learn that it was stopped; it must touch no
// widget and no database connection of the screen's thread (connections belong to the thread
// that opened them).
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWork(QObject *parent = nullptr);
    // Stops the work and waits for its thread: the work must not outlive what it reports to.
    ~BackgroundWork() override;

    // Runs work(progress) on a new thread, then done(result) on this object's thread, unless
    // other work was started or stop() called meanwhile.
    template <class Work, class Done>
    void start(Work work, Done done)
    {
        const std::shared_ptr<Job> job = begin();
        launch(QThread::create([this, job, work = std::move(work), done = std::move(done)]() mutable {
            using Result = decltype(work(WorkProgress()));
            auto result = std::make_shared<Result>(work(progressOf(job)));
            QMetaObject::invokeMethod(
                this,
                [this, job, result, done = std::move(done)]() mutable {
                    if (finish(job))
                        done(std::move(*result));
                },
                Qt::QueuedConnection);
        }));
    }
    void stop();
    bool isWorking() const { return m_current != nullptr; }

Q_SIGNALS:
    // How far the running work is, from 0 to 100.
    void progressed(int percent);

private:
    struct Job {
        std::atomic_bool stopped = false;
        int percent = -1;  // the last one reported; the work's thread alone reads and writes it
    };

    std::shared_ptr<Job> begin();
    WorkProgress progressOf(const std::shared_ptr<Job> &job);
    // Whether the job's result is still wanted; it is then no longer running.
    bool finish(const std::shared_ptr<Job> &job);
    void launch(QThread *thread);

    std::shared_ptr<Job> m_current;
    QList<QPointer<QThread>> m_threads;  // stopped ones may still be finishing
};
