#pragma once

#include "products/sheetrows.h"

#include <QByteArray>

class QIODevice;

// A CSV file as a spreadsheet writes it: UTF-8 (with or without its byte-order mark) or, when
// the bytes are no UTF-8, Windows-1254, the Turkish code page of older spreadsheet programs;
// fields separated by ";", "," or a tab, whichever the first line uses most outside quotes;
// quoted fields with "" for a quote and line breaks inside.
// The device is read from its start twice, a piece at a time: first for the encoding, the
// separator and the sheet's size (a file past SheetLimits is refused before anything is kept),
// then for the cells.
SheetRows readCsv(QIODevice &device, const WorkProgress &progress = {});
// The same from bytes in memory.
SheetRows parseCsv(const QByteArray &bytes);
