#pragma once

#include <QString>

// Turkish letter case: i/İ and ı/I pair up, which QString::toUpper gets wrong.
QString turkishUpper(const QString &text);
QString turkishLower(const QString &text);
