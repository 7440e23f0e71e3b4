#pragma once

#include <QtGlobal>
#include <compare>

// Money to the kuruş and quantities to the thousandth (what a scale weighs), held as whole
// numbers so that sums are exact and a total reads the same on the screen, the receipt and the
// reports. A figure is rounded once, where it is made: a line's total from its quantity and unit
// price, or a number that came from elsewhere (a stored figure, a coin's value); always to the
// nearest, halves away from zero. Their texts are made and read by NumberText.

// Wide enough for every total the sales screen can show before it refuses a sale as too long
// (26 characters); a 64-bit count of kuruş stops at 92 quadrillion lira.
__extension__ typedef __int128 Kurus;

// Figures stop at ±10^33 of their smallest unit: far past what any display shows, so that a
// figure made of absurd input is refused as too long instead of wrapping around, and its text
// still reads back.
Kurus clamped(Kurus value);

class Money {
public:
    constexpr Money() = default;
    static Money fromKurus(Kurus kurus) { return Money(clamped(kurus)); }
    // A figure kept as a number (a stored column, a coin's value), to the nearest kuruş.
    static Money fromNumber(double value);

    constexpr Kurus kurus() const { return m_kurus; }
    // The figure as a number for the file's REAL columns: the nearest double to the two-decimal
    // figure, so that reading it back gives the same kuruş.
    double toNumber() const;

    Money operator+(Money other) const { return fromKurus(m_kurus + other.m_kurus); }
    Money operator-(Money other) const { return fromKurus(m_kurus - other.m_kurus); }
    Money operator-() const { return Money(-m_kurus); }
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(Kurus kurus) : m_kurus(kurus) {}
    Kurus m_kurus = 0;
};

class Quantity {
public:
    constexpr Quantity() = default;
    static Quantity fromThousandths(Kurus thousandths) { return Quantity(clamped(thousandths)); }
    static Quantity units(qint64 count) { return fromThousandths(Kurus(count) * 1000); }
    // A quantity kept as a number, to the nearest thousandth.
    static Quantity fromNumber(double value);

    constexpr Kurus thousandths() const { return m_thousandths; }
    double toNumber() const { return double(m_thousandths) / 1000; }

    Quantity operator+(Quantity other) const
    {
        return fromThousandths(m_thousandths + other.m_thousandths);
    }
    Quantity operator-(Quantity other) const
    {
        return fromThousandths(m_thousandths - other.m_thousandths);
    }
    Quantity &operator+=(Quantity other) { return *this = *this + other; }
    constexpr auto operator<=>(const Quantity &) const = default;

private:
    constexpr explicit Quantity(Kurus thousandths) : m_thousandths(thousandths) {}
    Kurus m_thousandths = 0;
};

// quantity × unit price, rounded once to the kuruş: what a sale line costs the customer.
Money lineTotal(Quantity quantity, Money unitPrice);

// `numerator` / `denominator` (> 0) to the nearest whole number, halves away from zero.
Kurus roundedDivision(Kurus numerator, Kurus denominator);
