// The numbers receipts are known by: a number for each till, and each till's count.
#include "common/datetimes.h"
#include "data/database.h"
#include "data/queryreading.h"

using namespace DatabaseRows;

namespace {

// The first value of the statement's first row, once it has run.
std::optional<qint64> firstValue(QSqlQuery &query)
{
    const ReadingDone done(query);
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

}  // namespace

// Each call inserts a new row and returns the number the database gave it, so a repeated call
// takes another till number.
DbResult<int> Database::claimTillNumber(const QDateTime &at)
{
    DbResult<int> claimed;
    claimed.ok = writeTransaction([&](bool &) {
        QSqlQuery *claim = statement(QStringLiteral("INSERT INTO tills (claimed_at) VALUES (?)"
                                                    " RETURNING till_no"));
        if (!run(claim, {DateTimes::stored(at)}))
            return false;
        const std::optional<qint64> till = firstValue(*claim);
        claimed.value = int(till.value_or(0));
        return till.has_value();
    });
    return claimed;
}

// Raising and reading happen in one statement, so two callers can't read the same count: with
// last_number at 144 for till 2, the next number is 145, written "2-000145". A till without a row
// in tills updates nothing, and ok stays false.
DbResult<SaleNumber> Database::nextSaleNumber(int till)
{
    DbResult<SaleNumber> next;
    next.ok = writeTransaction([&](bool &) {
        QSqlQuery *count = statement(QStringLiteral("UPDATE tills SET last_number = last_number + 1"
                                                    " WHERE till_no = ? RETURNING last_number"));
        if (!run(count, {till}))
            return false;
        const std::optional<qint64> number = firstValue(*count);
        next.value = SaleNumber{till, number.value_or(0)};
        return number.has_value();
    });
    return next;
}

// Tells three results apart: ok false when the query failed, ok true without a value when no sale
// has the number, ok true with the sale's id otherwise.
DbResult<std::optional<QString>> Database::saleIdOfNumber(const SaleNumber &number)
{
    DbResult<std::optional<QString>> found;
    QSqlQuery *query = statement(QStringLiteral("SELECT sale_id FROM sale_numbers"
                                                " WHERE till_no = ? AND number = ?"));
    if (!run(query, {number.till, number.number}))
        return found;
    const ReadingDone done(*query);
    if (query->next())
        found.value = query->value(0).toString();
    // next() gives false both at the end of the rows and on an error, so only this check makes "no
    // such number" a trustworthy answer.
    found.ok = readWithoutError(*query);
    return found;
}

// claimSaleId calls this only for an id not stored before. A sale without a number counts as
// written; a failed insert makes the claim fail too.
bool Database::writeSaleNumber(const SaleIdentity &sale)
{
    if (!sale.number)
        return true;
    return run(statement(QStringLiteral("INSERT INTO sale_numbers (sale_id, till_no, number)"
                                        " VALUES (?, ?, ?)")),
               {sale.id, sale.number->till, sale.number->number});
}
