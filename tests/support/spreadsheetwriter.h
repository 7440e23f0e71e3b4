#pragma once

#include <QByteArray>
#include <QString>

// Test workbooks are written by a real spreadsheet writer: Python's openpyxl, from Debian's
// python3-openpyxl, which serves Debian's python3 (a python3 earlier on PATH may lack it).

// The python3 that imports openpyxl; empty when none does.
QString pythonWithOpenpyxl();
// Runs `script` with `file` as sys.argv[1] and `input` on its standard input. Empty when it ran;
// otherwise its error output.
QString runPython(const QString &python, const QString &script, const QString &file,
                  const QByteArray &input = {});
