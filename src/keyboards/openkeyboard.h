#pragma once

// The numeric keyboard, or one of the two alphanumeric ones (chosen by the screen width).
enum class KeyboardKind { Numeric, Alphanumeric };

// "00" and "," share one place on the numeric keyboard; the caller hides one of them. With
// neither hidden "," shows, as it lies above "00".
enum class HiddenKey { None, DoubleZero, Comma };

// Opens an on-screen keyboard in front of the caller, without blocking it, for the receiving
// field of target code `code` (see app/keyboardtable.cpp). The alphanumeric kind is klavyeyeni on
// a screen wider than 1024 pixels and klavyeyeni2 otherwise.
void openKeyboard(KeyboardKind kind, int code, HiddenKey hidden = HiddenKey::None);

// The login's choice at each of its preparations, when every keyboard starts afresh: on a small
// screen the keyboards open maximised.
void setKeyboardsMaximised(bool maximised);
