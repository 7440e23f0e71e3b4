/*
 * Chooses the keyboard window for a request, takes it from the window registry and opens it for
 * the target code.
 */
#include "keyboards/openkeyboard.h"

#include "keyboards/onscreenkeyboard.h"
#include "session/sessionstate.h"
#include "session/windowregistry.h"

namespace {
constexpr int widestScreenForLargeKeys = 1024;
}  // namespace

void openKeyboard(KeyboardKind kind, int code, HiddenKey hidden)
{
    OnScreenKeyboard *keyboard = nullptr;
    // An unknown screen width counts as INT_MAX and picks klavyeyeni; a width of exactly 1024
    // picks klavyeyeni2.
    if (kind == KeyboardKind::Numeric)
        keyboard = &windows().get<klavyesayi>();
    else if (session().ekrangenisligi.value_or(INT_MAX) > widestScreenForLargeKeys)
        keyboard = &windows().get<klavyeyeni>();
    else
        keyboard = &windows().get<klavyeyeni2>();
    keyboard->openFor(code, hidden);
}

void setKeyboardsMaximised(bool maximised)
{
    session().keyboardsMaximised = maximised;
}
