#pragma once

class QApplication;

// Runs the program: chooses its folder, opens its database and shows the start-up window.
int runProgram(QApplication &application);
