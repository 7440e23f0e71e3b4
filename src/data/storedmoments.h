#pragma once

#include "common/datetimes.h"

#include <QDateTime>
#include <QString>

// Turns the stored texts of many rows into moments. Converting a local time costs several
// microseconds where the system does not name its zone in TZ (tens of milliseconds for a month
// of sales), so the zone's offset is looked up once per hour of a day and each moment carries
// it: same instant, same date and time of day as a local QDateTime.
class StoredMoments {
public:
    QDateTime operator()(const QString &text)
    {
        const auto number = [&text](qsizetype at, qsizetype length) {
            int value = 0;
            for (qsizetype i = at; i < at + length; ++i) {
                const int digit = text.at(i).unicode() - u'0';
                if (digit < 0 || digit > 9)
                    return -1;
                value = value * 10 + digit;
            }
            return value;
        };
        if (text.size() != 19)
            return DateTimes::fromStored(text);
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (!date.isValid() || !time.isValid() || text.at(4) != u'-' || text.at(7) != u'-'
            || text.at(10) != u' ' || text.at(13) != u':' || text.at(16) != u':')
            return DateTimes::fromStored(text);
        if (date != m_date || time.hour() != m_hour) {
            m_date = date;
            m_hour = time.hour();
            m_offset = QDateTime(date, QTime(m_hour, 0)).offsetFromUtc();
        }
        return QDateTime(date, time, Qt::OffsetFromUTC, m_offset);
    }

private:
    QDate m_date;
    int m_hour = -1;
    int m_offset = 0;
};
