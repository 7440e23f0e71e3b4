#pragma once

#include <QImage>
#include <QString>

class QPrinter;
class QTextDocument;

// Lays a plain-text receipt out on the printable area of `printer`'s page, in the printer's own
// resolution, in a monospaced font small enough that a 32-character line fits an 80 mm thermal
// roll (72 mm printable); longer lines wrap instead of being cut.
void layOutReceipt(QTextDocument &document, const QString &text, QPrinter &printer);

// Prints a receipt, laid out as above, on `printer`, whatever the printer's output is, page by
// page. A `barcode` (empty: none) goes under the text as a Code 128 symbol drawn in the
// printer's whole dots, with its text under the bars; on a page of its own when the last page
// has no room left for it.
void renderReceipt(QPrinter &printer, const QString &text, const QString &barcode);

// The receipt as renderReceipt paints it on `printer`, painted instead on one picture of the
// printer's printable width and resolution, its pages one under the other: what a test reads.
QImage receiptImage(QPrinter &printer, const QString &text, const QString &barcode);

// Sends a receipt to `printer` only when it is a real printer: with none installed Qt falls back
// to a PDF without a file name, and then nothing is sent. False when nothing was printed.
bool printReceipt(QPrinter &printer, const QString &text, const QString &barcode);
