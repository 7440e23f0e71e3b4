#pragma once

// What the data layer's files share for reading and writing rows: not for screens.

#include "data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace DatabaseRows {

// The text stored for a barcode or a name: at most 50 characters (a surrogate pair is not
// split) and never NULL.
inline QString storedText(const QString &text)
{
    qsizetype length = std::min(text.size(), storedTextLimit);
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    const QString cut = text.left(length);
    return cut.isNull() ? QStringLiteral("") : cut;
}

// The columns of a sale line, in the order the readers take them.
inline const QString saleLineColumns =
    QStringLiteral("no, tarih, barkod, urun, adet, fiyat, alis, kar, toplam, satis");

// The same columns, then the rate the line was sold at (NULL: none stored), of satislar or
// deleted_sale_lines, whose lines keep their keys.
inline const QString saleLineReadColumns =
    saleLineColumns + QStringLiteral(", (SELECT kdv FROM sale_kdv WHERE line_no = no)");

// Resets a read statement once its rows are read, so that the connection does not keep an old
// snapshot of the file and sees what other connections wrote since.
class ReadingDone {
public:
    explicit ReadingDone(QSqlQuery &query) : m_query(query) {}
    ~ReadingDone() { m_query.finish(); }
    ReadingDone(const ReadingDone &) = delete;
    ReadingDone &operator=(const ReadingDone &) = delete;

private:
    QSqlQuery &m_query;
};

// Amounts in the tables of our own are whole kuruş (a sum on the server may come back as a
// decimal text, which toLongLong reads).
inline qint64 kurusOf(Money amount)
{
    return qint64(amount.kurus());
}

inline Money moneyOf(const QVariant &kurus)
{
    return Money::fromKurus(kurus.toLongLong());
}

inline bool readWithoutError(const QSqlQuery &query)
{
    return query.lastError().type() == QSqlError::NoError;
}

}  // namespace DatabaseRows

template <class Row, class Reader>
DbResult<std::vector<Row>> Database::readRows(QSqlQuery *query,
                                              std::initializer_list<QVariant> values,
                                              Reader &&read)
{
    DbResult<std::vector<Row>> result;
    if (!run(query, values))
        return result;
    const DatabaseRows::ReadingDone done(*query);
    while (query->next())
        result.value.push_back(read(*query));
    result.ok = DatabaseRows::readWithoutError(*query);
    return result;
}

