#pragma once

#include "data/database.h"

#include <functional>

// A write only a manager may make, as the manager the session holds the password of: the one
// who logged in, or the one whose password the prompt took since. A server checks it; with no
// password held the write goes as nobody's, which only kelo.db takes. Returns what `write`
// returns.
bool asSessionManager(const std::function<bool(const ActingManager &)> &write);
