#pragma once

class QApplication;

// Runs the program: chooses its folder, sets up the platform and starts it.
int runProgram(QApplication &application);
// Starts the program in the folder and on the platform already set: the windows are wired to
// what lies below them, the start-up window appears and hands over to the login.
void startProgram();
