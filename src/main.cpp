/*
 * Creates the QApplication before runProgram, whose result becomes the exit code.
 */
#include "app/programstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    return runProgram(application);
}
