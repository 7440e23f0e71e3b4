#pragma once

// Connects the folders below the windows to the windows, which they may not include: the
// on-screen keyboards' target table (keyboards/keyboardtargets.h) and where the focus goes when
// a window closes (session/focushandover.h). The program does it as it starts
// (startProgram); a test or tool that builds windows without starting the program calls it
// itself. Calling it again changes nothing.
void wireWindows();
