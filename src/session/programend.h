#pragma once

// Ends the program at once: every window closes without being asked, nothing is written, and
// the event loop stops (when one runs; tests call this without one).
void endProgram();
