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

} // namespace

namespace {

bool touch(QWidget *target, int heldMilliseconds)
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
    const QPoint inWindow = target->mapTo(window, target->rect().center());
    QWidget *hit = window->childAt(inWindow);
    if (!hit && target == window)
        hit = window;
    if (hit != target && !target->isAncestorOf(hit)) {
        qWarning().noquote() << "tap:" << nameOf(target) << "is covered by" << nameOf(hit);
        return false;
    }
    const QPoint at = hit->mapFrom(window, inWindow);
    QTest::mousePress(hit, Qt::LeftButton, {}, at);
    if (heldMilliseconds > 0)
        QTest::qWait(heldMilliseconds);
    QTest::mouseRelease(hit, Qt::LeftButton, {}, at);
    return true;
}

} // namespace

bool tap(QWidget *target)
{
    return touch(target, 0);
}

bool hold(QWidget *target, int milliseconds)
{
    return touch(target, milliseconds);
}
