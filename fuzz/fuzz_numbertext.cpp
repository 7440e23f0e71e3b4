// Number texts: any text either is a number or is not, and every number parsed comes back from
// its own texts.
#include "common/numbertext.h"
#include "fuzzinput.h"

#include <cmath>
#include <cstring>

namespace {
// The two-decimal forms round to cents; the plain form keeps 15 significant digits.
bool near(double shown, double value, double slack)
{
    return std::fabs(shown - value) <= slack + 1e-14 * std::fabs(value);
}

void checkForms(double value, const QString &typed)
{
    const QString grouped = NumberText::grouped(value);
    const QString ungrouped = NumberText::ungrouped(value);
    const QString plain = NumberText::plain(value);
    const auto fromGrouped = NumberText::parse(grouped);
    const auto fromUngrouped = NumberText::parse(ungrouped);
    const auto fromPlain = NumberText::parse(plain);
    if (!fromGrouped || !fromUngrouped || !fromPlain)
        FuzzInput::fail("a number's own text parses", typed + u' ' + grouped + u' ' + plain);
    if (*fromGrouped != *fromUngrouped || !near(*fromGrouped, value, 0.005)
        || !near(*fromPlain, value, 0))
        FuzzInput::fail("a number's texts read back as the number", typed + u' ' + grouped
                                                                         + u' ' + plain);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzInput::bytes(data, size));
    for (const auto &parsed : {NumberText::parse(text), NumberText::parseAmount(text),
                               NumberText::parseTyped(text)}) {
        if (!parsed)
            continue;
        if (!std::isfinite(*parsed))
            FuzzInput::fail("parsed numbers are finite", text);
        checkForms(*parsed, text);
    }
    if (size == sizeof(double)) {  // any bit pattern as a value, NaN and infinities included
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value))
            checkForms(value, NumberText::plain(value));
        else if (NumberText::grouped(value) != QStringLiteral("0,00"))
            FuzzInput::fail("no figure shows for a value that is none", text);
    }
    return 0;
}
