#pragma once

// Ends the program at once: every window closes without being asked, nothing is written.
void endProgram();
