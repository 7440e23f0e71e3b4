#pragma once

#include <QPoint>

class QWidget;

// Taps as a finger does: on whatever widget is on top at that point of the window. A hidden,
// disabled or covered target fails the test instead of receiving the tap. `position` is in the
// target's coordinates.
void tapOn(QWidget *target, QPoint position);
void doubleTapOn(QWidget *target, QPoint position);
// Taps the centre of a widget.
void tapCentre(QWidget *target);
// The widget a finger at `position` of `target` would touch: the target or one of its children.
// nullptr, and a failed test, when the target is hidden, disabled or covered there.
QWidget *widgetUnderFinger(QWidget *target, QPoint position);
