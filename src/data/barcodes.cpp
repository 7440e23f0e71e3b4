/*
 * Folds a barcode's stored text to a comparison key: "AB-İ1" becomes "ab-İ1".
 */
#include "data/barcodes.h"

#include "data/queryreading.h"

QString barcodeKey(const QString &barcode)
{
    QString key = DatabaseRows::storedText(barcode);
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}
