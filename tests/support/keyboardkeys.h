#pragma once

#include "keyboards/onscreenkeyboard.h"
#include "widgets/keyboardkey.h"

#include <QString>
#include <QStringList>

// The on-screen keyboards and their keys, found by the caption a user reads on them.

// The keyboard window on screen, if any.
OnScreenKeyboard *keyboardOnScreen();
// The key of `keyboard` a user reads `caption` on, if it is on screen.
KeyboardKey *keyOf(const QWidget *keyboard, const QString &caption);
// The same on whichever keyboard is on screen.
KeyboardKey *visibleKey(const QString &caption);
// Taps the key, or each key in turn; false at the first that is not on screen.
[[nodiscard]] bool tapKey(const QString &caption);
[[nodiscard]] bool tapKeys(const QStringList &captions);
