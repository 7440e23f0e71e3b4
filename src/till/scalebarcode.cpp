/*
 * Cuts the text at fixed positions, giving nullopt at the first part that does not fit.
 */
#include "till/scalebarcode.h"

#include "common/numbertext.h"

namespace {
bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}
}  // namespace

std::optional<ScaleBarcode> readScaleBarcode(const QString &text)
{
    const auto prefix = NumberText::parse(text.left(2));
    if (!prefix || (*prefix != 27 && *prefix != 28 && *prefix != 29))
        return std::nullopt;
    const QString weight = text.mid(7, 5);
    // mid() comes back shorter on a short text; toInt() alone would accept a sign, as in +1250.
    if (weight.size() != 5 || !allDigits(weight))
        return std::nullopt;
    // 2701234012505 gives 1234 and 01250, so 1250 thousandths; the third and thirteenth digits are
    // not read.
    return ScaleBarcode{text.mid(3, 4), Quantity::fromThousandths(weight.toInt())};
}
