/*
 * Delivers mouse events as a finger would: the point is mapped into the window, the topmost child
 * there is looked up, and the click goes to that child in its own coordinates.
 */
#include "touch.h"

#include <QTest>
#include <QWidget>

QWidget *widgetUnderFinger(QWidget *target, QPoint position)
{
    // QVERIFY2 leaves its enclosing function with a plain return, so it needs a void lambda here;
    // currentTestFailed() then tells whether a check failed.
    [&] {
        QVERIFY2(target, "nothing to tap");
        QVERIFY2(target->isVisible(), qPrintable(target->objectName() + " is not visible"));
        QVERIFY2(target->isEnabled(), qPrintable(target->objectName() + " is not enabled"));
    }();
    if (QTest::currentTestFailed())
        return nullptr;
    QWidget *window = target->window();
    QWidget *hit = window->childAt(target->mapTo(window, position));
    [&] {
        QVERIFY2(hit == target || target->isAncestorOf(hit),
                 qPrintable(target->objectName() + " is covered by "
                            + (hit ? hit->objectName() : QStringLiteral("nothing"))));
    }();
    return QTest::currentTestFailed() ? nullptr : hit;
}

void tapOn(QWidget *target, QPoint position)
{
    if (QWidget *hit = widgetUnderFinger(target, position))
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(target, position));
}

void doubleTapOn(QWidget *target, QPoint position)
{
    if (QWidget *hit = widgetUnderFinger(target, position))
        QTest::mouseDClick(hit, Qt::LeftButton, {}, hit->mapFrom(target, position));
}

void tapCentre(QWidget *target)
{
    // A null target is still passed on, so the failure is reported in one place.
    tapOn(target, target ? target->rect().center() : QPoint());
}
