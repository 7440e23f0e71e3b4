// Scale barcodes: any text is a scale barcode with a product part and a weight, or an ordinary
// barcode.
#include "fuzzinput.h"
#include "till/scalebarcode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzInput::bytes(data, size));
    const auto scale = readScaleBarcode(text);
    if (!scale)
        return 0;
    if (scale->productBarcode != text.mid(3, 4))
        FuzzInput::fail("the product is digits 4-7", text);
    if (scale->quantity < Quantity() || scale->quantity > Quantity::fromThousandths(99'999))
        FuzzInput::fail("the weight is five digits of grams", text);
    return 0;
}
