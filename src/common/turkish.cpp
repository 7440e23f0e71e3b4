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

}  // namespace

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

QString turkishSearchKey(const QString &text)
{
    constexpr char16_t dottedCapitalI = u'\u0130';
    constexpr char16_t dotlessSmallI = u'\u0131';
    auto lowered = [](char16_t c) -> char16_t {
        if (c == u'I')
            return dotlessSmallI;
        if (c == dottedCapitalI)
            return u'i';
        if (c < 128)
            return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        return char16_t(QChar::toLower(char32_t(c)));
    };
    // Barcodes and texts already in lower case are shared, not copied.
    qsizetype first = 0;
    while (first < text.size() && lowered(text.at(first).unicode()) == text.at(first).unicode())
        ++first;
    if (first == text.size())
        return text;
    QString key = text;
    // data() detaches key from text, so the caller's string stays as it was; the units before
    // first are already right and are skipped.
    QChar *out = key.data();
    for (qsizetype i = first; i < key.size(); ++i)
        out[i] = QChar(lowered(out[i].unicode()));
    return key;
}
