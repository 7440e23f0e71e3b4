#pragma once

#include "common/money.h"

#include <QString>
#include <optional>

// Weighing-scale barcodes start with 27, 28 or 29; digits 4-7 are the product's barcode and
// digits 8-12 the weight in grams. 2701234012505 is product 1234, 1,25 units.
struct ScaleBarcode {
    QString productBarcode;
    Quantity quantity;
};

// nullopt when the text is an ordinary barcode, a scale prefix without a usable (five-digit)
// weight part included.
std::optional<ScaleBarcode> readScaleBarcode(const QString &text);
