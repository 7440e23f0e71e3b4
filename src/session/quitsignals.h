#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program the way its own close does (the day's last backup taken, tavo.lock given
// back) when the system asks it to end: SIGTERM when the machine shuts down, SIGHUP when the
// till's user logs out. A signal handler may do almost nothing, so it only writes a byte to a
// pipe; the event loop reads it and quits. Qt has no portable way to do this.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers for the program's lifetime; one per program.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

private:
    void onSignalled();

    QSocketNotifier *m_notifier = nullptr;
};
