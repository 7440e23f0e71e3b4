/*
 * Turns the byte stream for a receipt printer or customer display into readable text that tests
 * can compare. decodeEscPos walks the bytes once, turning each command it knows into an event and
 * gathering printable bytes until a newline ends the line. displayedLines instead shows what
 * remains on a two-line display after its last clear. Both translate text through fromPc857.
 */
#include "escposdecoder.h"

#include <QHash>

namespace {

QChar fromPc857(unsigned char byte)
{
    static const QHash<unsigned char, QChar> letters = {
        {0x80, u'Ç'}, {0x87, u'ç'}, {0xa6, u'Ğ'}, {0xa7, u'ğ'}, {0x98, u'İ'}, {0x8d, u'ı'},
        {0x99, u'Ö'}, {0x94, u'ö'}, {0x9e, u'Ş'}, {0x9f, u'ş'}, {0x9a, u'Ü'}, {0x81, u'ü'},
        {0xb6, u'Â'}, {0x83, u'â'}, {0xd7, u'Î'}, {0x8c, u'î'}, {0xea, u'Û'}, {0x96, u'û'},
    };
    if (byte < 0x80)
        return QChar(char16_t(byte));
    // A high byte outside the table becomes the replacement character, so it shows up in a
    // comparison instead of vanishing.
    return letters.value(byte, u'\uFFFD');
}

}  // namespace

QStringList decodeEscPos(const QByteArray &bytes)
{
    QStringList events;
    QString line;
    // Reading past the end gives 0, so a command cut short decodes with zero arguments instead of
    // reading outside the array.
    const auto at = [&bytes](qsizetype i) { return i < bytes.size() ? quint8(bytes[i]) : 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 byte = at(i);
        if (byte == 0x1b && at(i + 1) == '@') {
            events << QStringLiteral("reset");
            // Each branch skips only the bytes after the first, since the loop's own ++i steps
            // over that one.
            i += 1;
        } else if (byte == 0x1b && at(i + 1) == 't') {
            events << QStringLiteral("code page %1").arg(at(i + 2));
            i += 2;
        } else if (byte == 0x1b && at(i + 1) == 'p') {
            // The pulse time is sent in units of 2 ms, so a byte of 25 reads as 50 ms; the off
            // time after it is skipped unreported.
            events << QStringLiteral("drawer pin %1 %2 ms")
                          .arg(at(i + 2) == 1 ? 5 : 2)
                          .arg(at(i + 3) * 2);
            i += 4;
        } else if (byte == 0x1b && at(i + 1) == 'a') {
            events << (at(i + 2) == 1   ? QStringLiteral("align centre")
                       : at(i + 2) == 0 ? QStringLiteral("align left")
                                        : QStringLiteral("align %1").arg(at(i + 2)));
            i += 2;
        } else if (byte == 0x1d && at(i + 1) == 'h') {
            events << QStringLiteral("barcode height %1").arg(at(i + 2));
            i += 2;
        } else if (byte == 0x1d && at(i + 1) == 'w') {
            events << QStringLiteral("barcode module %1").arg(at(i + 2));
            i += 2;
        } else if (byte == 0x1d && at(i + 1) == 'H') {
            static const QStringList places{QStringLiteral("none"), QStringLiteral("above"),
                                            QStringLiteral("below"), QStringLiteral("both")};
            const quint8 place = at(i + 2);
            // A value outside the four names is shown as its number, so 2 gives "below" but 50
            // gives "50".
            events << QStringLiteral("barcode text ") + places.value(place, QString::number(place));
            i += 2;
        } else if (byte == 0x1d && at(i + 1) == 'k' && at(i + 2) == 73) {
            // Function B: the count of data bytes, then the data.
            const int count = at(i + 3);
            events << QStringLiteral("code128 ") + QString::fromLatin1(bytes.mid(i + 4, count));
            // Four header bytes precede the data: with a count of 8 the command takes 12 bytes, 11
            // skipped here and one by the loop.
            i += 3 + count;
        } else if (byte == 0x1d && at(i + 1) == 'V' && at(i + 2) == 66) {
            events << QStringLiteral("cut");
            i += 3;
        } else if (byte == 0x0c) {
            events << QStringLiteral("clear");
        } else if (byte == '\n') {
            events << QStringLiteral("line ") + line;
            line.clear();
        } else if (byte >= 0x20) {
            line += fromPc857(byte);
        } else {
            // An unknown command loses only its lead byte here; its remaining bytes are decoded as
            // ordinary input.
            events << QStringLiteral("bytes %1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    // Text with no newline after it is reported as "text", which keeps it distinct from a finished
    // line.
    if (!line.isEmpty())
        events << QStringLiteral("text ") + line;
    return events;
}

QStringList displayedLines(const QByteArray &bytes)
{
    // Without a clear this is -1, and mid(0) then takes all the bytes.
    const qsizetype clear = bytes.lastIndexOf('\x0c');
    QString shown;
    for (const char byte : bytes.mid(clear + 1))
        shown += fromPc857(quint8(byte));
    // Each line holds 20 characters: 25 split into 20 and 5, and anything past 40 is dropped.
    return {shown.left(20), shown.mid(20, 20)};
}
