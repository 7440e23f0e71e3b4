/*
 * Holds a view of the keyboard target table and delivers typed text through it to visible windows.
 */
#include "keyboards/keyboardtargets.h"

#include <QWidget>

namespace {
// A span owns nothing: the pointers findKeyboardTarget returns point into the caller's array.
std::span<const KeyboardTarget> installed;
}  // namespace

void setKeyboardTargets(std::span<const KeyboardTarget> targets)
{
    installed = targets;
}

std::span<const KeyboardTarget> keyboardTargets()
{
    return installed;
}

const KeyboardTarget *findKeyboardTarget(KeyboardKind kind, int code)
{
    // Kind and code must both match; of duplicate entries the first wins.
    for (const KeyboardTarget &target : installed)
        if (target.kind == kind && target.code == code)
            return &target;
    return nullptr;
}

QWidget *deliverTyped(KeyboardKind kind, int code, const QString &text)
{
    const KeyboardTarget *target = findKeyboardTarget(kind, code);
    if (!target)
        return nullptr;
    QWidget *window = target->window();
    if (!window || !window->isVisible())
        return nullptr;
    target->receive(window, text);
    return window;
}
