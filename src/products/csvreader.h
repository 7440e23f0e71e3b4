#pragma once

#include "products/sheetrows.h"

#include <QByteArray>

// A CSV file as a spreadsheet writes it: UTF-8 (with or without its byte-order mark) or, when
// the bytes are no UTF-8, Windows-1254, the Turkish code page of older spreadsheet programs;
// fields separated by ";", "," or a tab, whichever the first line uses most outside quotes;
// quoted fields with "" for a quote and line breaks inside.
SheetRows parseCsv(const QByteArray &bytes);
