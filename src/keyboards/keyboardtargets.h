#pragma once

#include "keyboards/openkeyboard.h"

#include <QString>
#include <span>

class QWidget;

// Where a keyboard's text goes: the receiving field of a window, by target code. The code alone
// is not enough, as the numeric and the alphanumeric keyboards use some codes for different
// fields.
struct KeyboardTarget {
    KeyboardKind kind;
    int code;
    // objectName of the receiving field.
    const char *field;
    // The field is a password box: the keyboard's line is masked like it.
    bool password;
    // The receiving window if it exists; never creates it.
    QWidget *(*window)();
    // Replaces the field's whole text, as typing it there would, and gives the field the focus.
    void (*receive)(QWidget *window, const QString &text);
};

// The table the keyboards deliver through. Its targets are the windows, which lie above the
// keyboards: the program's wiring (app/windowwiring.h) sets it once at start, and until then no
// code has a target. `targets` must outlive every delivery.
void setKeyboardTargets(std::span<const KeyboardTarget> targets);

// Every target in use.
std::span<const KeyboardTarget> keyboardTargets();
// The target of a code, or nullptr for a code nobody uses.
const KeyboardTarget *findKeyboardTarget(KeyboardKind kind, int code);

// Hands `text` to the target of `code` when its window still exists and is on screen. Returns
// that window, or nullptr when nothing was delivered.
QWidget *deliverTyped(KeyboardKind kind, int code, const QString &text);
