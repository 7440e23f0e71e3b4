#pragma once

#include <QString>

// What a test finds in the build folder it runs from. None of it is fixed when the test
// compiles: the sanitizer build links the normal build's test objects unchanged and runs them
// beside its own programs (which tests find with ProgramFolder::siblingProgram).

// The file the test run's PostgreSQL fixture writes the server's connection string to.
QString testServerStateFile();
// Whether the programs carry the memory and undefined-behaviour checks, which make every step
// several times slower; ctest says so (TAVO_SANITIZED=1) in the sanitizer build.
bool underSanitizers();
