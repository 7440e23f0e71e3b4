#pragma once

#include <QImage>
#include <QStringList>

// The barcodes a real scanner's decoder (zbarimg, of Debian's zbar-tools) reads in `image`, each
// as "TYPE:data" ("CODE-128:1-000042"); `problem` says why nothing could be read when zbarimg
// is missing or failed, and is empty otherwise (also when the picture holds no barcode).
QStringList readBarcodes(const QImage &image, QString *problem);
