#pragma once

#include <QString>

// The desktop's calculator program: on Windows calc.exe, elsewhere the first of the usual
// desktop calculators found in PATH. Empty when there is none.
QString findCalculator();
