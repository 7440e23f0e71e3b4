#include "common/turkish.h"

#include <QLocale>

namespace {

const QLocale &turkishLocale()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

QString replaced(QString text, char16_t from1, char16_t to1, char16_t from2, char16_t to2)
{
    for (QChar &c : text) {
        if (c == from1)
            c = to1;
        else if (c == from2)
            c = to2;
    }
    return text;
}

} // namespace

QString turkishUpper(const QString &text, const QLocale &letters)
{
    return letters.toUpper(replaced(text, u'i', u'İ', u'ı', u'I'));
}

QString turkishLower(const QString &text, const QLocale &letters)
{
    return letters.toLower(replaced(text, u'İ', u'i', u'I', u'ı'));
}

QString turkishUpper(const QString &text)
{
    return turkishUpper(text, turkishLocale());
}

QString turkishLower(const QString &text)
{
    return turkishLower(text, turkishLocale());
}
