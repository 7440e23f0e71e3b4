#include "hardware/escpos.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace {

constexpr char ESC = 0x1b;
constexpr char GS = 0x1d;
constexpr char pc857Page = 13;  // ESC t 13: PC857 (Turkish)
constexpr int tabStop = 8;

QByteArray command(std::initializer_list<char> bytes)
{
    return QByteArray(bytes.begin(), qsizetype(bytes.size()));
}

// The upper half of PC857 for the letters a Turkish shop's texts hold. Written out by hand:
// Qt's codecs leave the DOS code pages to ICU, which a till may not have.
const QHash<QChar, char> &pc857Letters()
{
    static const QHash<QChar, char> letters = {
        {u'Ç', char(0x80)}, {u'ü', char(0x81)}, {u'é', char(0x82)}, {u'â', char(0x83)},
        {u'ä', char(0x84)}, {u'à', char(0x85)}, {u'å', char(0x86)}, {u'ç', char(0x87)},
        {u'ê', char(0x88)}, {u'ë', char(0x89)}, {u'è', char(0x8a)}, {u'ï', char(0x8b)},
        {u'î', char(0x8c)}, {u'ı', char(0x8d)}, {u'Ä', char(0x8e)}, {u'Å', char(0x8f)},
        {u'É', char(0x90)}, {u'æ', char(0x91)}, {u'Æ', char(0x92)}, {u'ô', char(0x93)},
        {u'ö', char(0x94)}, {u'ò', char(0x95)}, {u'û', char(0x96)}, {u'ù', char(0x97)},
        {u'İ', char(0x98)}, {u'Ö', char(0x99)}, {u'Ü', char(0x9a)}, {u'Ş', char(0x9e)},
        {u'ş', char(0x9f)}, {u'á', char(0xa0)}, {u'í', char(0xa1)}, {u'ó', char(0xa2)},
        {u'ú', char(0xa3)}, {u'ñ', char(0xa4)}, {u'Ñ', char(0xa5)}, {u'Ğ', char(0xa6)},
        {u'ğ', char(0xa7)}, {u'Â', char(0xb6)}, {u'Î', char(0xd7)}, {u'Û', char(0xea)},
    };
    return letters;
}

// The plain letter a display without Turkish letters shows for each.
QChar plainLetter(QChar letter)
{
    static const QHash<QChar, QChar> plain = {
        {u'Ç', u'C'}, {u'ç', u'c'}, {u'Ğ', u'G'}, {u'ğ', u'g'}, {u'İ', u'I'}, {u'ı', u'i'},
        {u'Ö', u'O'}, {u'ö', u'o'}, {u'Ş', u'S'}, {u'ş', u's'}, {u'Ü', u'U'}, {u'ü', u'u'},
        {u'Â', u'A'}, {u'â', u'a'}, {u'Î', u'I'}, {u'î', u'i'}, {u'Û', u'U'}, {u'û', u'u'},
    };
    return plain.value(letter, letter);
}

QString expandTabs(const QString &line)
{
    QString expanded;
    for (QChar c : line) {
        if (c == u'\t')
            expanded += QString(tabStop - expanded.size() % tabStop, u' ');
        else
            expanded += c;
    }
    return expanded;
}

QString fitted(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

}  // namespace

namespace EscPos {

QByteArray pc857(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            bytes += char(c.unicode());
        else
            bytes += pc857Letters().value(c, '?');
    }
    return bytes;
}

QByteArray code128(const QString &payload)
{
    QByteArray data("{B");  // code set B: digits, letters and signs alike
    for (const QChar c : payload) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return {};
        // A brace starts a code set change: one of the payload's own is written twice.
        data += c == u'{' ? QByteArray("{{") : QByteArray(1, char(c.unicode()));
    }
    if (payload.isEmpty() || data.size() > 255)
        return {};
    constexpr char heightDots = 80;  // 10 mm
    constexpr char moduleDots = 2;
    constexpr char textBelow = 2;
    constexpr char code128System = 73;
    return command({ESC, 'a', 1, GS, 'h', heightDots, GS, 'w', moduleDots, GS, 'H', textBelow, GS,
                    'k', code128System, char(data.size())})
           + data + command({ESC, 'a', 0});
}

QByteArray receipt(const QString &text, int width, const QString &barcode)
{
    QByteArray bytes = command({ESC, '@', ESC, 't', pc857Page});
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const QString expanded = expandTabs(line);
        // A line longer than the paper goes on in the next line, as the page printer wraps it.
        for (qsizetype at = 0; at == 0 || at < expanded.size(); at += width)
            bytes += pc857(expanded.mid(at, width)) + '\n';
    }
    bytes += code128(barcode);
    // Feeds the last line past the cutter (3 lines) and cuts, leaving a hinge.
    bytes += command({GS, 'V', 66, 3});
    return bytes;
}

QByteArray drawerPulse(int pin, int onMilliseconds)
{
    const char steps = char(std::clamp(onMilliseconds / 2, 1, 255));
    return command({ESC, 'p', char(pin == 5 ? 1 : 0), steps, steps});
}

QByteArray displayLines(const QString &first, const QString &second)
{
    QString shown = fitted(first, displayWidth) + fitted(second, displayWidth);
    for (QChar &c : shown)
        c = plainLetter(c);
    // Form feed clears the display and puts the cursor home; the first line's 20 characters
    // bring it to the start of the second.
    return '\x0c' + pc857(shown);
}

}  // namespace EscPos
