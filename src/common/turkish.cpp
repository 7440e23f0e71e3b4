#include "common/turkish.h"

#include <QLocale>

namespace {
const QLocale &turkishLocale()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}
} // namespace

QString turkishUpper(const QString &text)
{
    return turkishLocale().toUpper(text);
}

QString turkishLower(const QString &text)
{
    return turkishLocale().toLower(text);
}
