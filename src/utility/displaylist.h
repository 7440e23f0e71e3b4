#pragma once

class QWidget;

// Rebuilds the session's display list from the displays the platform reports, in its order,
// and with it the screen width: the right edge of the first display (unset when there is none).
void enumerateDisplays(QWidget *forWindow = nullptr);
