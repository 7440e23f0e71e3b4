#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Taps what a finger would hit at the centre of `target`. Refuses, with the reason in the test
// log, a target that is missing, hidden, disabled or covered by another widget: the test checks
// the result (QVERIFY(tap(...))).
[[nodiscard]] bool tap(QWidget *target);
// The same finger kept down on `target` for `milliseconds` before it is lifted (a long press).
[[nodiscard]] bool hold(QWidget *target, int milliseconds);
// A tap and a double tap at `position`, in the target's coordinates, instead of its centre.
[[nodiscard]] bool tapAt(QWidget *target, QPoint position);
[[nodiscard]] bool doubleTapAt(QWidget *target, QPoint position);

// The named control of a window. A missing control fails the running test and a blank stand-in
// comes back, so that the test goes on to its next check instead of crashing.
template <class T = QWidget>
T *control(const QWidget *window, QAnyStringView name)
{
    if (T *found = window ? window->findChild<T *>(name.toString()) : nullptr)
        return found;
    QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(name.toString())), __FILE__, __LINE__);
    static T *const standIn = new T;  // never shown, never deleted: outlives the application
    return standIn;
}
