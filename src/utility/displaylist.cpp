/*
 * Copies each platform display into the session as edge coordinates, replacing the earlier list.
 */
#include "utility/displaylist.h"

#include "platform/platform.h"
#include "session/sessionstate.h"

void enumerateDisplays(QWidget *)
{
    SessionState &state = session();
    state.monitorler.clear();
    for (const Platform::Display &display : platform().displays()) {
        const QRect &b = display.bounds;
        // Left plus width, as QRect::right() is one less: left 0, width 1920 gives 1920, not 1919.
        state.monitorler.append({display.handle, display.primary, b.left(), b.top(),
                                 b.left() + b.width(), b.top() + b.height()});
    }
    if (state.monitorler.isEmpty())
        state.ekrangenisligi.reset();
    else
        state.ekrangenisligi = state.monitorler.first().right;
}
