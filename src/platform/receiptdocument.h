#pragma once

#include <QString>

class QTextDocument;

// Lays a plain-text receipt out for a page of the given printable width, in a monospaced
// font small enough that a 32-character line fits an 80 mm thermal roll (72 mm printable).
void layOutReceipt(QTextDocument &document, const QString &text, int printableWidthPixels,
                   int dotsPerInch);
