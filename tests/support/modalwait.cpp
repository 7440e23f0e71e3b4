/*
 * Polls for a modal dialog with single-shot timers and hands the first wanted one to a callback,
 * once.
 */
#include "modalwait.h"

#include <QApplication>
#include <QTimer>

void whenModalShown(std::function<void(QWidget *)> act, int attempts)
{
    whenModalShown([](QWidget *) { return true; }, std::move(act), attempts);
}

void whenModalShown(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> act,
                    int attempts)
{
    // Start this before a call that blocks in the dialog, whose own event loop then runs the
    // timer. With 3 attempts it looks after about 10, 20 and 30 ms, then stops without reporting
    // anything.
    QTimer::singleShot(10, [wanted = std::move(wanted), act = std::move(act), attempts]() mutable {
        if (QWidget *dialog = QApplication::activeModalWidget(); dialog && wanted(dialog))
            act(dialog);
        else if (attempts > 1)
            whenModalShown(std::move(wanted), std::move(act), attempts - 1);
    });
}
