/*
 * Turns dates and times into fixed text patterns for screens and storage, and reads the stored
 * form back.
 */
#include "common/datetimes.h"

namespace DateTimes {

QString shortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString longTime(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString dateWithTime(const QDateTime &moment)
{
    if (moment.time() == QTime(0, 0))
        return shortDate(moment.date());
    return shortDate(moment.date()) + QLatin1Char(' ') + longTime(moment.time());
}

QString rangeEnd(const QDateTime &moment)
{
    return shortDate(moment.date()) + QLatin1Char(' ') + longTime(moment.time());
}

QString range(const QDateTime &from, const QDateTime &to)
{
    return rangeEnd(from) + QStringLiteral(" – ") + rangeEnd(to);
}

QString stored(const QDateTime &moment)
{
    // Converted to local time first, because the text carries no zone; milliseconds are dropped.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromStored(const QString &text)
{
    // Read as local time, matching stored(); text in another pattern gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace DateTimes
