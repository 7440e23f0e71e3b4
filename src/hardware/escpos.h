#pragma once

#include <QByteArray>
#include <QString>

// The bytes ESC/POS receipt printers and customer displays understand.
namespace EscPos {

// The receipt widths of 58 and 80 mm printers, in characters of the standard font.
inline constexpr int widths[] = {32, 42, 48};

// Text in PC857, the Turkish code page of ESC/POS printers: ASCII stays, every Turkish letter
// (and the other letters the page holds) takes its byte, anything else prints as "?".
QByteArray pc857(const QString &text);

// A receipt text (lines separated by CR LF, tab stops every 8 columns, as the page printer gets
// it) as the printer prints it: the printer reset, PC857 selected, each line with its tabs
// expanded and broken into lines of `width` characters, then the Code 128 barcode of `barcode`
// centred with its text under it (none when it is empty or holds anything but printable ASCII),
// then paper fed past the cutter and a partial cut.
QByteArray receipt(const QString &text, int width, const QString &barcode);

// The printer's own Code 128 symbol of `payload` in code set B: 10 mm high, modules of 2 dots
// (0.25 mm on the 8 dots per millimetre of receipt printers), the text under the bars. Empty
// when the payload is empty, longer than one command takes or not printable ASCII.
QByteArray code128(const QString &payload);

// The printer's drawer kick: a pulse on connector pin 2 (`pin` 2) or pin 5 (`pin` 5), on for
// `onMilliseconds` and off for as long (in the printer's 2 ms steps, at most 510 ms).
QByteArray drawerPulse(int pin, int onMilliseconds);

// A two-line, 20-character customer display: cleared, then both lines, each cut or padded to
// 20 characters. Turkish letters become the plain letters such displays show (Ş as S, ı as i).
QByteArray displayLines(const QString &first, const QString &second);
inline constexpr int displayWidth = 20;

}  // namespace EscPos
