#pragma once

#include <functional>

class QWidget;

// Runs `act` on the modal dialog as soon as one is shown (QApplication::activeModalWidget()).
// It looks again on each turn of the event loop through a timer that schedules itself anew, so
// nothing ever waits inside a timer callback; after `attempts` looks it gives up. `act` must
// close the dialog; what it sees is checked by the test once the dialog has returned.
void whenModalShown(std::function<void(QWidget *)> act, int attempts = 500);
// The same for the first modal dialog that `wanted` accepts (one opened from another, say).
void whenModalShown(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> act,
                    int attempts = 500);
