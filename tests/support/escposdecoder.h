#pragma once

#include <QByteArray>
#include <QStringList>

// Reads back what the program sent to an ESC/POS printer or a customer display, one event per
// entry: "reset", "code page 13", "line <text>" (PC857 decoded), "cut", "drawer pin 2 100 ms",
// "clear", "align centre" / "align left", "barcode height 80", "barcode module 2",
// "barcode text below" (or "... above", "... none", "... both"), "code128 <data>" (the data as
// sent, code set prefix included), "bytes <hex>" for anything else. Written apart from the program's encoder, with the
// code page's Turkish letters typed from the printer manual's table, so that a wrong byte in
// either shows.
QStringList decodeEscPos(const QByteArray &bytes);

// A customer display's last screen: its two lines of 20 characters, after the last "clear".
QStringList displayedLines(const QByteArray &bytes);
