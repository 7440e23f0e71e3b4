/*
 * Runs the write while the opened password is still alive; the lambda returns true even for a
 * failed write, which is therefore not repeated as nobody's.
 */
#include "session/sessionmanager.h"

#include "session/sessionstate.h"

bool asSessionManager(const std::function<bool(const ActingManager &)> &write)
{
    const ManagerPassword &held = session().girissifresi;
    bool written = false;
    const bool handed = held.handTo([&](QByteArrayView password) {
        written = write(ActingManager{held.loginManagerId(), password});
        return true;
    });
    return handed ? written : write(ActingManager{});
}
