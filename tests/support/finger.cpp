/*
 * Sends mouse events to the widget that really lies under a point, as a finger would. The public
 * functions differ only in position, holding time and gesture, and share touch(), which makes its
 * checks before sending anything. A true result means the events were sent, not that the widget
 * reacted.
 */
#include "finger.h"

#include <QDebug>

namespace {

QString nameOf(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

enum class Gesture { Tap, DoubleTap };

bool touch(QWidget *target, QPoint position, int heldMilliseconds, Gesture gesture = Gesture::Tap)
{
    if (!target) {
        qWarning("tap: no target");
        return false;
    }
    if (!target->isVisible() || !target->isEnabled()) {
        qWarning().noquote() << "tap:" << nameOf(target)
                             << (target->isVisible() ? "is disabled" : "is not visible");
        return false;
    }
    QWidget *window = target->window();
    const QPoint inWindow = target->mapTo(window, position);
    // childAt() does not return the window itself, so a null result is a hit only when the window
    // is the target.
    QWidget *hit = window->childAt(inWindow);
    if (!hit && target == window)
        hit = window;
    // A child of the target, such as a label on a panel, may take the events.
    if (hit != target && !target->isAncestorOf(hit)) {
        qWarning().noquote() << "tap:" << nameOf(target) << "is covered by" << nameOf(hit);
        return false;
    }
    // With the target at (10, 20) in the window and a child at (3, 3) in it, position (5, 5)
    // becomes (15, 25), then (2, 2) in the child.
    const QPoint at = hit->mapFrom(window, inWindow);
    if (gesture == Gesture::DoubleTap) {
        QTest::mouseDClick(hit, Qt::LeftButton, {}, at);
        return true;
    }
    QTest::mousePress(hit, Qt::LeftButton, {}, at);
    // qWait() keeps the event loop running, so long-press timers can fire.
    if (heldMilliseconds > 0)
        QTest::qWait(heldMilliseconds);
    QTest::mouseRelease(hit, Qt::LeftButton, {}, at);
    return true;
}

}  // namespace

// A null target gives a null point, leaving touch() to report it.
QPoint centreOf(const QWidget *target)
{
    return target ? target->rect().center() : QPoint();
}

bool tap(QWidget *target)
{
    return touch(target, centreOf(target), 0);
}

bool hold(QWidget *target, int milliseconds)
{
    return touch(target, centreOf(target), milliseconds);
}

bool tapAt(QWidget *target, QPoint position)
{
    return touch(target, position, 0);
}

bool doubleTapAt(QWidget *target, QPoint position)
{
    return touch(target, position, 0, Gesture::DoubleTap);
}
