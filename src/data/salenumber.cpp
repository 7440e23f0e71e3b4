#include "data/salenumber.h"

#include <QRegularExpression>

QString SaleNumber::text() const
{
    return QStringLiteral("%1-%2").arg(till).arg(number, 6, 10, QLatin1Char('0'));
}

std::optional<SaleNumber> SaleNumber::fromText(const QString &text)
{
    // Up to six figures of till and eighteen of count: anything longer is no number of ours.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,6})-(\\d{1,18})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const SaleNumber read{match.captured(1).toInt(), match.captured(2).toLongLong()};
    if (read.till <= 0 || read.number <= 0)
        return std::nullopt;
    return read;
}
