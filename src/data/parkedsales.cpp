// Sales put aside at a till: parked once, taken back once, cleared by a manager with a reason.
#include "common/datetimes.h"
#include "data/database.h"
#include "data/queryreading.h"

#include <QSqlQuery>

using namespace DatabaseRows;

namespace {

// The order is shared: parkSale() binds its seven values in it and parkedFrom() reads by position,
// so a column added or moved here must change in both.
const QString parkedColumns =
    QStringLiteral("park_id, sale_id, till, cashier, parked_at, note, total_kurus");

// A parked sale nobody took back or cleared.
const QString stillOpen = QStringLiteral("taken_by IS NULL AND cleared_at IS NULL");

// Fills in the head of the sale only. The lines stay empty until takeParkedSale() adds them, and
// keptAtTill stays false, since the row comes from the database.
ParkedSale parkedFrom(const QSqlQuery &query)
{
    ParkedSale sale;
    sale.parkId = query.value(0).toString();
    sale.saleId = query.value(1).toString();
    sale.till = query.value(2).toString();
    sale.cashier = query.value(3).toString();
    sale.parkedAt = DateTimes::fromStored(query.value(4).toString());
    sale.note = query.value(5).toString();
    sale.total = Money::fromKurus(query.value(6).toLongLong());
    return sale;
}

// A text column that is never NULL, as the readers expect.
QString textOf(const QString &text)
{
    // The literal is empty but not null; a null QString would be bound as NULL.
    return text.isNull() ? QStringLiteral("") : text;
}

// parkSale() stores this sum and not the caller's sale.total, so that the figure agrees with the
// lines: 2 at 10,00 and 1 at 5,50 are stored as 2550 kuruş.
Money totalOf(const std::vector<ParkedLine> &lines)
{
    Money total;
    for (const ParkedLine &line : lines)
        total += lineTotal(line.adet, line.fiyat);
    return total;
}

}  // namespace

// Writes the head and then its lines under the parking's identity, stopping at the first insert
// that fails.
bool Database::parkSale(const ParkedSale &sale)
{
    return writeOnce(sale.parkId, sale.parkedAt, [&](bool &) {
        if (!run(statement(QStringLiteral("INSERT INTO parked_sales (%1)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?)")
                               .arg(parkedColumns)),
                 {sale.parkId, sale.saleId, textOf(sale.till), textOf(sale.cashier),
                  DateTimes::stored(sale.parkedAt), textOf(sale.note),
                  qint64(totalOf(sale.lines).kurus())}))
            return false;
        QSqlQuery *line = statement(
            QStringLiteral("INSERT INTO parked_lines (park_id, line, barkod, urun, adet, fiyat,"
                           " alis, satis, kdv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Numbers the lines from 0 in cart order (three lines get 0, 1, 2); parkedLines() sorts by
        // this number to give the cart back as it was.
        int at = 0;
        for (const ParkedLine &parked : sale.lines)
            if (!run(line, {sale.parkId, at++, storedText(parked.barkod), storedText(parked.urun),
                            parked.adet.toNumber(), parked.fiyat.toNumber(), parked.alis,
                            parked.profitWhenAdded.toNumber(), parked.kdv}))
                return false;
        return true;
    });
}

// An empty `till` lists the open sales of all tills. Sales parked at the same moment are ordered
// by park_id, so that the list keeps its order between readings.
DbResult<std::vector<ParkedSale>> Database::openParkedSales(const QString &till)
{
    const QString newestFirst = QStringLiteral(" ORDER BY parked_at DESC, park_id");
    if (till.isEmpty())
        return readRows<ParkedSale>(
            statement(QStringLiteral("SELECT %1 FROM parked_sales WHERE %2").arg(parkedColumns,
                                                                                 stillOpen)
                      + newestFirst),
            {}, parkedFrom);
    return readRows<ParkedSale>(
        statement(QStringLiteral("SELECT %1 FROM parked_sales WHERE %2 AND till = ?")
                      .arg(parkedColumns, stillOpen)
                  + newestFirst),
        {till}, parkedFrom);
}

// `ok` without a value means that nothing could be taken: the sale is unknown, cleared, or taken
// under another takeId. A caller that repeats a taking must pass the same takeId, as a new one
// counts as another taker.
DbResult<std::optional<ParkedSale>> Database::takeParkedSale(const QString &parkId,
                                                             const QString &till,
                                                             const QDateTime &moment,
                                                             const QString &takeId)
{
    DbResult<std::optional<ParkedSale>> result;
    const bool taken = writeTransaction([&](bool &) {
        // A run of this block starts with no sale, so that one found by an earlier run that was
        // given up cannot remain.
        result.value.reset();
        // The one statement that takes it: a second till's waits for the first's commit and
        // then finds it taken. A run of the same taking again (its answer was lost) gets it.
        QSqlQuery *take = statement(
            QStringLiteral("UPDATE parked_sales SET taken_by = ?, taken_at = ?, taken_till = ?"
                           " WHERE park_id = ? AND cleared_at IS NULL"
                           " AND (taken_by IS NULL OR taken_by = ?) RETURNING %1")
                .arg(parkedColumns));
        // takeId is bound twice, as the new taken_by and as the one taker allowed again. After a
        // taking with A, one with B matches no row, while A gets the sale once more, with its
        // moment and till written anew.
        if (!run(take, {takeId, DateTimes::stored(moment), textOf(till), parkId, takeId}))
            return false;
        {
            // The returned row is read to its end within this block, before parkedLines() runs the
            // next statement in the same transaction.
            const ReadingDone done(*take);
            if (take->next())
                result.value = parkedFrom(*take);
            if (!readWithoutError(*take))
                return false;
        }
        // No row is an answer, not a failure, so the transaction ends well with an empty value.
        if (!result.value)
            return true;
        // Read inside the transaction: if the lines cannot be read, the taking fails too, and the
        // sale is not left marked as taken without its cart.
        const auto lines = parkedLines(parkId);
        result.value->lines = lines.value;
        return lines.ok;
    });
    result.ok = taken;
    // The block may have filled in the sale before the transaction failed as a whole; a sale that
    // was not surely taken must not reach the till.
    if (!taken)
        result.value.reset();
    return result;
}

// The columns stand in the order of ParkedLine's fields, which are filled by position. The column
// satis holds profitWhenAdded, not a selling price.
DbResult<std::vector<ParkedLine>> Database::parkedLines(const QString &parkId)
{
    return readRows<ParkedLine>(
        statement(QStringLiteral("SELECT barkod, urun, adet, fiyat, alis, satis, kdv"
                                 " FROM parked_lines WHERE park_id = ? ORDER BY line")),
        {parkId}, [](const QSqlQuery &query) {
            return ParkedLine{query.value(0).toString(),
                              query.value(1).toString(),
                              Quantity::fromNumber(query.value(2).toDouble()),
                              Money::fromNumber(query.value(3).toDouble()),
                              query.value(4).toDouble(),
                              Money::fromNumber(query.value(5).toDouble()),
                              query.value(6).toInt()};
        });
}

// Clears a sale only while it is open and was parked strictly before `parkedBefore`; one parked at
// that very moment stays. `ok` with a false value means that the sale did not meet these
// conditions.
DbResult<bool> Database::clearParkedSale(const QString &parkId, const QDateTime &parkedBefore,
                                         const QString &clearedBy, const QString &reason,
                                         const QDateTime &moment, const QString &clearId)
{
    DbResult<bool> result;
    bool clearedEarlier = false;
    result.ok = writeOnce(
        clearId, moment,
        [&](bool &) {
            QSqlQuery *clear = statement(
                QStringLiteral("UPDATE parked_sales SET cleared_at = ?, cleared_by = ?,"
                               " cleared_reason = ? WHERE park_id = ? AND %1 AND parked_at < ?"
                               " RETURNING park_id")
                    .arg(stillOpen));
            if (!run(clear, {DateTimes::stored(moment), textOf(clearedBy), textOf(reason), parkId,
                             DateTimes::stored(parkedBefore)}))
                return false;
            const ReadingDone done(*clear);
            // RETURNING gives a row only if the update matched, so the row's presence is the
            // answer.
            result.value = clear->next();
            return readWithoutError(*clear);
        },
        &clearedEarlier);
    // A clearing that writeOnce() marks as done earlier counts as cleared, so a repeat with the
    // same clearId does not read as a refusal.
    if (clearedEarlier)
        result.value = true;
    return result;
}

DbResult<ParkedFigures> Database::openParkedFigures()
{
    DbResult<ParkedFigures> result;
    // A sum over no rows is NULL, hence the coalesce: with nothing parked, the figures are 0 and
    // 0. Whole kuruş are added, so nothing is rounded.
    QSqlQuery *sum = statement(
        QStringLiteral("SELECT count(*), coalesce(sum(total_kurus), 0) FROM parked_sales WHERE %1")
            .arg(stillOpen));
    if (!run(sum, {}))
        return result;
    const ReadingDone done(*sum);
    if (!sum->next())
        return result;
    result.value = {sum->value(0).toLongLong(), Money::fromKurus(sum->value(1).toLongLong())};
    result.ok = readWithoutError(*sum);
    return result;
}
