#pragma once

// Ends the program at once: every window closes without being asked, nothing is written.
void endProgram();

// Asks "PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?" (No is the default) and ends the
// program on Yes. Returns whether it ended.
bool askToEndProgram();
