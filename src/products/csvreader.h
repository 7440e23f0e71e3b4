#pragma once

#include "products/sheetrows.h"

#include <QByteArray>

class QIODevice;

// A CSV file as a spreadsheet writes it: UTF-8 (with or without its byte-order mark) or
// Windows-1254, the Turkish code page of older spreadsheet programs, when the bytes are no
// UTF-8 and hold no character in UTF-8's several-byte form either. A UTF-8 file with a byte
// that is no UTF-8 (one line saved by another program) is refused with that byte's row: read as
// Windows-1254, every Turkish letter of the file would turn into two wrong ones ("Şeker" ->
// "Åeker"). Fields are separated by ";", "," or a tab, whichever the first line uses most
// outside quotes; quoted fields have "" for a quote and may hold line breaks.
// The device is read from its start twice, a piece at a time: first for the encoding, the
// separator and the sheet's size (a file past SheetLimits is refused before anything is kept),
// then for the cells.
SheetRows readCsv(QIODevice &device, const WorkProgress &progress = {});
// The same from bytes in memory.
SheetRows parseCsv(const QByteArray &bytes);
