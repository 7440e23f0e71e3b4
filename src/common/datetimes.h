#pragma once

#include <QDateTime>
#include <QString>

// Dates and times as the screens show them and as the database stores them.
namespace DateTimes {
QString shortDate(const QDate &date);          // 13.12.2024
QString longTime(const QTime &time);           // 14:05:09
// 13.12.2024 14:05:09; a moment of exactly midnight is the date alone (13.12.2024), as the
// reports have always printed it.
QString dateWithTime(const QDateTime &moment);
// 13.12.2024 00:00:00: a range's end, its time always shown.
QString rangeEnd(const QDateTime &moment);
// "13.12.2024 00:00:00 – 13.12.2024 23:59:59": a report's range.
QString range(const QDateTime &from, const QDateTime &to);
QString stored(const QDateTime &moment);       // 2024-12-13 14:05:09, local time
QDateTime fromStored(const QString &text);
}  // namespace DateTimes
