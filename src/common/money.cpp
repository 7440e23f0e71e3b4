#include "common/money.h"

#include "common/numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Kurus largestFigure = Kurus(1'000'000'000'000'000) * 1'000'000'000'000'000'000;

// `value` × `scale` to the nearest whole number, halves away from zero, as the figure reads
// in its first 15 digits (the way the screens show a number: 1,005 is 1,01). Only a figure
// within a hair of a half needs that reading; every other one is rounded directly.
Kurus scaled(double value, int scale)
{
    if (!std::isfinite(value))
        return 0;
    const long double x = static_cast<long double>(value) * scale;
    const long double fraction = std::fabs(x - std::trunc(x));
    if (std::fabs(fraction - 0.5L) > 1e-12L + std::fabs(x) * 1e-14L)
        return Kurus(std::round(x));
    const QString shown = NumberText::plain(value);
    return scale == 100 ? NumberText::parseMoney(shown).value_or(Money()).kurus()
                        : NumberText::parseQuantity(shown).value_or(Quantity()).thousandths();
}

}  // namespace

Money Money::fromNumber(double value)
{
    return Money(scaled(value, 100));
}

double Money::toNumber() const
{
    // A correctly rounded division: the nearest double to the two-decimal figure.
    return double(m_kurus) / 100;
}

Quantity Quantity::fromNumber(double value)
{
    return fromThousandths(scaled(value, 1000));
}

Kurus clamped(Kurus value)
{
    return std::clamp(value, -largestFigure, largestFigure);
}

Kurus roundedDivision(Kurus numerator, Kurus denominator)
{
    const Kurus quotient = numerator / denominator;
    const Kurus remainder = numerator % denominator;
    // Twice the remainder against the divisor decides: a half goes away from zero.
    if (2 * (remainder < 0 ? -remainder : remainder) >= denominator)
        return quotient + (numerator < 0 ? -1 : 1);
    return quotient;
}

Money lineTotal(Quantity quantity, Money unitPrice)
{
    // Both factors stop at 10^33, so their product may not fit: one past 2^125 is clamped.
    const Kurus a = quantity.thousandths() < 0 ? -quantity.thousandths() : quantity.thousandths();
    const Kurus b = unitPrice.kurus() < 0 ? -unitPrice.kurus() : unitPrice.kurus();
    const bool negative = (quantity.thousandths() < 0) != (unitPrice.kurus() < 0);
    if (a != 0 && b > (Kurus(1) << 125) / a)
        return Money::fromKurus(negative ? -largestFigure : largestFigure);
    return Money::fromKurus(roundedDivision(quantity.thousandths() * unitPrice.kurus(), 1000));
}
