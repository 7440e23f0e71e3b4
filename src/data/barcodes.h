#pragma once

#include <QString>

// What two barcode texts share exactly when the database takes them for the same barcode (the
// till's look-up, a sale's stock change, an edit): the text the database keeps (its first 50
// characters) with the ASCII letters in lower case. Every other letter keeps its case, as
// SQLite's NOCASE and the server's translate() compare them: Turkish İ and i, I and ı are
// different barcodes. Blanks stay; the screens trim a scanned or typed barcode themselves.
QString barcodeKey(const QString &barcode);
