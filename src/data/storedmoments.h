#pragma once

#include "common/datetimes.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

// Turns the stored texts of many rows into moments. Converting a local time costs several
// microseconds where the system does not name its zone in TZ (tens of milliseconds for a month
// of sales), so the zone's offset is looked up once per hour of a day and each moment carries
// it: same instant, same date and time of day as a local QDateTime.
class StoredMoments {
public:
    // `Text` is QStringView or QUtf8StringView: rows read natively hand over their bytes as they
    // are, without a string made for each.
    template <typename Text>
    QDateTime operator()(Text text)
    {
        const auto number = [&text](qsizetype at, qsizetype length) {
            int value = 0;
            for (qsizetype i = at; i < at + length; ++i) {
                const int digit = code(text.at(i)) - '0';
                if (digit < 0 || digit > 9)
                    return -1;
                value = value * 10 + digit;
            }
            return value;
        };
        if (text.size() != 19)
            return DateTimes::fromStored(text.toString());
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (!date.isValid() || !time.isValid() || code(text.at(4)) != '-'
            || code(text.at(7)) != '-' || code(text.at(10)) != ' ' || code(text.at(13)) != ':'
            || code(text.at(16)) != ':')
            return DateTimes::fromStored(text.toString());
        if (date != m_date || time.hour() != m_hour) {
            m_date = date;
            m_hour = time.hour();
            m_offset = QDateTime(date, QTime(m_hour, 0)).offsetFromUtc();
        }
        return QDateTime(date, time, Qt::OffsetFromUTC, m_offset);
    }

private:
    static int code(QChar character) { return character.unicode(); }
    static int code(char character) { return static_cast<unsigned char>(character); }

    QDate m_date;
    int m_hour = -1;
    int m_offset = 0;
};
