#pragma once

#include "keyboards/keyboardtargets.h"

#include <span>

// The fields of every window that the on-screen keyboards type into, by target code. A window
// that offers a field to the keyboards adds one line to this table.
std::span<const KeyboardTarget> windowKeyboardTargets();
