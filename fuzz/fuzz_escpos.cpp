// ESC/POS receipts and customer display lines of any text: a receipt is always framed by the
// printer's reset and code page and its cut, every printed line fits the paper and holds no
// control byte, and a display always gets its clear and exactly 40 characters.
#include "fuzzinput.h"
#include "hardware/escpos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int width = EscPos::widths[data[0] % 3];
    const QString text = QString::fromUtf8(FuzzInput::bytes(data + 1, size - 1));
    const QByteArray receipt = EscPos::receipt(text, width, QString());
    const QByteArray start("\x1b@\x1bt\x0d", 5);
    const QByteArray cut("\x1dVB\x03", 4);
    if (!receipt.startsWith(start) || !receipt.endsWith(cut))
        FuzzInput::fail("a receipt starts with the reset and code page and ends with the cut", text);
    const QByteArray body = receipt.mid(start.size(), receipt.size() - start.size() - cut.size());
    if (!body.endsWith('\n'))
        FuzzInput::fail("every printed line ends with a line feed", text);
    const QList<QByteArray> lines = body.left(body.size() - 1).split('\n');
    if (lines.size() < text.count(QStringLiteral("\r\n")) + 1)
        FuzzInput::fail("no line of the receipt is lost", text);
    for (const QByteArray &line : lines) {
        if (line.size() > width)
            FuzzInput::fail("a printed line fits the paper", text);
        for (const char byte : line)
            if (quint8(byte) < 0x20)
                FuzzInput::fail("a printed line holds no control byte", text);
    }
    const QByteArray shown = EscPos::displayLines(text, text);
    if (shown.size() != 1 + 2 * EscPos::displayWidth || shown[0] != '\x0c')
        FuzzInput::fail("a display gets its clear and two lines of 20", text);
    for (const char byte : shown.mid(1))
        if (quint8(byte) < 0x20)
            FuzzInput::fail("a display line holds no control byte", text);
    return 0;
}
