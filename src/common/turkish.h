#pragma once

#include <QString>

class QLocale;

// Turkish letter case: i/İ and ı/I pair up, which QString::toUpper gets wrong. The two i's are
// mapped first and only then the locale cases the other letters, so the result is right on a Qt
// built without ICU too, whose locales case letters by the general Unicode rules.
QString turkishUpper(const QString &text);
QString turkishLower(const QString &text);
// The same with the remaining letters cased by `letters`.
QString turkishUpper(const QString &text, const QLocale &letters);
QString turkishLower(const QString &text, const QLocale &letters);

// The lower-case key that searches compare: turkishLower() letter by letter (İ->i, I->ı), fast
// enough to run over every row of a long list. Returns the text itself when nothing changes.
QString turkishSearchKey(const QString &text);
