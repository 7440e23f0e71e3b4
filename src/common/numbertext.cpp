#include "common/numbertext.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int significantDigits = 15;

// The value as the decimal a user sees: its first 15 significant digits and the position of
// the decimal point. std::to_chars does the correctly rounded conversion; the rest (rounding
// halves away from zero on those digits, grouping) is what no library formatter offers.
struct Decimal {
    bool negative = false;
    QString digits;     // without leading zeros, at least one digit
    int pointPosition;  // digits before the decimal point (may be <= 0 or > digits.size())
};

Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    // Next to the largest double, 15 digits round up past it and the text would read back as
    // infinity: those few values show every digit they need.
    constexpr double roundsPastTheLargest = 1.797693134862315e308;
    const auto result =
        std::fabs(value) >= roundsPastTheLargest
            ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                            std::chars_format::scientific)
            : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                            std::chars_format::scientific, significantDigits - 1);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.append(QLatin1Char(c));
    d.pointPosition = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

// Integer and fraction digits of d rounded to `decimals` places, halves away from zero.
std::pair<QString, QString> roundDigits(const Decimal &d, int decimals)
{
    QString all = d.digits;
    int point = d.pointPosition;
    if (point < 0) {
        all.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    const int keep = point + decimals;
    if (all.size() < keep)
        all.append(QString(keep - all.size(), QLatin1Char('0')));
    const bool roundUp = all.size() > keep && all.at(keep) >= QLatin1Char('5');
    all.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (all[i] == QLatin1Char('9')) {
                all[i] = QLatin1Char('0');
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            all.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString integer = all.left(point);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    return {integer, all.mid(point)};
}

QString withGrouping(const QString &integer)
{
    QString out;
    for (int i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            out.append(QLatin1Char('.'));
        out.append(integer.at(i));
    }
    return out;
}

bool allZero(const QString &a, const QString &b)
{
    for (const QString &s : {a, b})
        for (QChar c : s)
            if (c != QLatin1Char('0'))
                return false;
    return true;
}

// The digits of a whole number too wide for QString::number.
QString wideDigits(Kurus value)
{
    QString digits;
    do {
        digits.prepend(QLatin1Char(char('0' + int(value % 10))));
        value /= 10;
    } while (value > 0);
    return digits;
}

// `value` scaled by 10^decimals as integer and fraction digits, without sign.
std::pair<QString, QString> fixedDigits(Kurus value, int decimals)
{
    QString all = wideDigits(value < 0 ? -value : value);
    if (all.size() <= decimals)
        all.prepend(QString(decimals + 1 - all.size(), QLatin1Char('0')));
    return {all.left(all.size() - decimals), all.right(decimals)};
}

QString signOf(Kurus value)
{
    return value < 0 ? QStringLiteral("-") : QString();
}

// `value` scaled by 10^decimals in its shortest form: no trailing zeros, no comma when whole.
QString shortestForm(Kurus value, int decimals)
{
    auto [integer, fraction] = fixedDigits(value, decimals);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return signOf(value) + integer + (fraction.isEmpty() ? QString() : QLatin1Char(',') + fraction);
}

// A decimal text read exactly, scaled by 10^decimals; further digits round half away from
// zero. The characters accepted are parse()'s.
std::optional<Kurus> parseScaled(const QString &text, int decimals)
{
    // Every figure a Money or Quantity holds reads back; anything longer is not a figure.
    constexpr int longest = 34;
    int i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        i = 1;
    Kurus value = 0;
    int digits = 0;
    int fractionDigits = -1;  // -1 until the comma
    bool roundUp = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            const int digit = c.unicode() - '0';
            if (fractionDigits >= decimals) {
                // Past the kept decimals only the first digit matters: 5 or more rounds up.
                if (fractionDigits == decimals)
                    roundUp = digit >= 5;
                ++fractionDigits;
                continue;
            }
            if (fractionDigits < 0 && (value != 0 || digit != 0))
                ++digits;
            if (digits > longest)
                return std::nullopt;
            value = value * 10 + digit;
            if (fractionDigits >= 0)
                ++fractionDigits;
        } else if (c == QLatin1Char('.') && fractionDigits < 0) {
            // thousands separator: carries no value
        } else if (c == QLatin1Char(',') && fractionDigits < 0) {
            fractionDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    for (int kept = qMax(0, fractionDigits); kept < decimals; ++kept)
        value *= 10;
    if (roundUp)
        ++value;
    return negative ? -value : value;
}

enum class IntegerPart { Grouped, Ungrouped, NoLeadingZero };

QString twoDecimals(double value, IntegerPart form)
{
    const Decimal d = toDecimal(std::isfinite(value) ? value : 0.0);
    const auto [integer, fraction] = roundDigits(d, 2);
    const QString sign = d.negative && !allZero(integer, fraction) ? QStringLiteral("-") : QString();
    switch (form) {
    case IntegerPart::Grouped:
        return sign + withGrouping(integer) + QLatin1Char(',') + fraction;
    case IntegerPart::NoLeadingZero:
        if (integer == QLatin1StringView("0"))
            return sign + QLatin1Char(',') + fraction;
        break;
    case IntegerPart::Ungrouped:
        break;
    }
    return sign + integer + QLatin1Char(',') + fraction;
}

}  // namespace

namespace NumberText {

QString grouped(double value)
{
    return twoDecimals(value, IntegerPart::Grouped);
}

QString ungrouped(double value)
{
    return twoDecimals(value, IntegerPart::Ungrouped);
}

QString ungroupedNoLeadingZero(double value)
{
    return twoDecimals(value, IntegerPart::NoLeadingZero);
}

QString plain(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const Decimal d = toDecimal(value);
    const int decimals = std::max(0, int(d.digits.size()) - d.pointPosition);
    auto [integer, fraction] = roundDigits(d, decimals);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    const QString sign = d.negative && !allZero(integer, fraction) ? QStringLiteral("-") : QString();
    return sign + integer + (fraction.isEmpty() ? QString() : QLatin1Char(',') + fraction);
}

QString groupedWithUnit(double value, const QString &unit)
{
    return grouped(value) + QLatin1Char(' ') + unit;
}

std::optional<double> parse(const QString &text)
{
    std::string plainDigits;
    int i = 0;
    if (text.startsWith(QLatin1Char('-'))) {
        plainDigits.push_back('-');
        i = 1;
    }
    bool seenDigit = false;
    bool seenComma = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            plainDigits.push_back(char(c.unicode()));
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenComma) {
            // thousands separator: carries no value
        } else if (c == QLatin1Char(',') && !seenComma) {
            seenComma = true;
            plainDigits.push_back('.');
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(plainDigits.data(), plainDigits.data() + plainDigits.size(),
                                        value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString grouped(Money value)
{
    const auto [integer, fraction] = fixedDigits(value.kurus(), 2);
    return signOf(value.kurus()) + withGrouping(integer) + QLatin1Char(',') + fraction;
}

QString ungrouped(Money value)
{
    const auto [integer, fraction] = fixedDigits(value.kurus(), 2);
    return signOf(value.kurus()) + integer + QLatin1Char(',') + fraction;
}

QString plain(Money value)
{
    return shortestForm(value.kurus(), 2);
}

QString plain(Quantity value)
{
    return shortestForm(value.thousandths(), 3);
}

QString groupedWithUnit(Money value, const QString &unit)
{
    return grouped(value) + QLatin1Char(' ') + unit;
}

QString count(qint64 value)
{
    return signOf(value) + withGrouping(wideDigits(value < 0 ? -Kurus(value) : Kurus(value)));
}

std::optional<Money> parseMoney(const QString &text)
{
    const std::optional<Kurus> kurus = parseScaled(text, 2);
    if (!kurus)
        return std::nullopt;
    return Money::fromKurus(*kurus);
}

std::optional<Money> parseMoneyAmount(const QString &text)
{
    if (text.isEmpty())
        return Money();
    if (text.startsWith(QLatin1Char(',')))
        return parseMoney(QLatin1Char('0') + text);
    return parseMoney(text);
}

std::optional<Quantity> parseQuantity(const QString &text)
{
    const std::optional<Kurus> thousandths = parseScaled(text, 3);
    if (!thousandths)
        return std::nullopt;
    return Quantity::fromThousandths(*thousandths);
}

std::optional<double> parseAmount(const QString &text)
{
    if (text.isEmpty())
        return 0.0;
    if (text.startsWith(QLatin1Char(',')))
        return parse(QLatin1Char('0') + text);
    return parse(text);
}

std::optional<double> parseTyped(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && text.count(QLatin1Char('.')) == 1)
        return parse(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
    return parse(text);
}

}  // namespace NumberText
