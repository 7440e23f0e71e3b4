#pragma once

#include "common/money.h"

#include <QString>
#include <optional>

// Amounts and quantities as the screens show and take them: comma as the decimal separator,
// dot as the thousands separator, minus sign in front. The only place where numbers become
// text and back.
namespace NumberText {

// 1234.5 -> "1.234,50"; rounded half away from zero on the decimal value a user sees.
QString grouped(double value);
// 1234.5 -> "1234,50"
QString ungrouped(double value);
// As ungrouped, without the zero before the comma: 0.5 -> ",50", -0.5 -> "-,50", 0 -> ",00".
QString ungroupedNoLeadingZero(double value);
// Shortest decimal text, up to 15 significant digits: 1.5 -> "1,5", 2 -> "2", 0.1+0.2 -> "0,3".
QString plain(double value);
// Grouped form followed by a unit, as the receipt and the reports print it ("3,00 T.L.").
QString groupedWithUnit(double value, const QString &unit);
// A count of things (rows, products), grouped: 9997 -> "9.997", 12 -> "12".
QString count(qint64 value);

// Optional minus, digits with dots as thousands separators, at most one comma; at least one
// digit. Anything else (blanks included) is not a number.
std::optional<double> parse(const QString &text);
// A display's text read as an amount: as parse(), but empty text counts as 0 (read as if a
// "0" stood in front of it, so ",5" is 0,5).
std::optional<double> parseAmount(const QString &text);
// A number typed into a search box, where either separator may be meant as the decimal one:
// with a comma the text reads as parse() does ("1.234,5"); without one, a single point is the
// decimal separator ("2.5"), and several points group thousands ("1.234.567").
std::optional<double> parseTyped(const QString &text);

// The same forms for exact money and quantities.
QString grouped(Money value);
QString ungrouped(Money value);
// Shortest form: 0,20 -> "0,2", 3,00 -> "3".
QString plain(Money value);
QString plain(Quantity value);
QString groupedWithUnit(Money value, const QString &unit);

// Texts read as parse() reads them, exactly: an amount to the kuruş and a quantity to the
// thousandth, further decimals rounded half away from zero. A figure too long to hold is not a
// number.
std::optional<Money> parseMoney(const QString &text);
// As parseAmount(): an empty text is 0, ",5" is 0,50.
std::optional<Money> parseMoneyAmount(const QString &text);
std::optional<Quantity> parseQuantity(const QString &text);

}  // namespace NumberText
