#include "modalwait.h"

#include <QApplication>
#include <QTimer>

void whenModalShown(std::function<void(QWidget *)> act, int attempts)
{
    QTimer::singleShot(10, [act = std::move(act), attempts]() mutable {
        if (QWidget *dialog = QApplication::activeModalWidget())
            act(dialog);
        else if (attempts > 1)
            whenModalShown(std::move(act), attempts - 1);
    });
}
