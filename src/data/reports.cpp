// What the reports read: sale lines and their sums by range, the Z report's figures, the deleted
// lines, the stock figures.
#include "common/datetimes.h"
#include "data/database.h"
#include "data/queryreading.h"
#include "data/storedmoments.h"

#include <algorithm>

using namespace DatabaseRows;

namespace {

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

// Reads sale lines; one reader per query, so that its moments share their offsets.
class SaleLineReader {
public:
    // Reads by position, so the order here must match saleLineReadColumns: ten columns from no to
    // satis, then the rate at index 10. A NULL rate stays empty and does not become 0 percent. The
    // line's saving is not read here.
    SaleLine operator()(const QSqlQuery &query)
    {
        return {query.value(0).toLongLong(), m_moments(QStringView(query.value(1).toString())),
                query.value(2).toString(), query.value(3).toString(),
                query.value(4).toDouble(), query.value(5).toDouble(),
                query.value(6).toDouble(), query.value(7).toDouble(),
                query.value(8).toDouble(), query.value(9).toDouble(),
                query.value(10).isNull() ? std::nullopt
                                         : std::optional<int>(query.value(10).toInt())};
    }

private:
    StoredMoments m_moments;
};

}  // namespace

DbResult<std::vector<StockFigures>> Database::stockFigures()
{
    return readRows<StockFigures>(
        statement(QStringLiteral("SELECT satis, alis, stok FROM urunler ORDER BY no")), {},
        [](const QSqlQuery &query) {
            return StockFigures{query.value(0).toDouble(), query.value(1).toDouble(),
                                query.value(2).toDouble()};
        });
}

// Collects what eachSaleLineInRange hands over. If the reading breaks off halfway, value still
// holds the lines that came before, so check ok first.
DbResult<std::vector<SaleLine>> Database::saleLinesInRange(const QDateTime &from,
                                                            const QDateTime &to)
{
    DbResult<std::vector<SaleLine>> result;
    result.ok = eachSaleLineInRange(from, to, [&result](SaleLine &&line) {
        result.value.push_back(std::move(line));
    });
    return result;
}

// Hands the lines over one at a time, newest first, with the line number deciding between lines of
// the same moment. A false result can come after `take` has already received lines, so a caller
// must be ready to discard what it gathered.
bool Database::eachSaleLineInRange(const QDateTime &from, const QDateTime &to,
                                   const std::function<void(SaleLine &&)> &take)
{
    const QString sql = QStringLiteral("SELECT %1 FROM satislar WHERE tarih BETWEEN ? AND ?"
                                       " ORDER BY tarih DESC, no DESC")
                            .arg(saleLineReadColumns);
    if (!m_engine)
        return false;
    // An empty answer means the engine did not do the reading, and the Qt query below does. An
    // answer of false is a failure and is final: starting again with the query could give `take`
    // the same lines twice.
    if (const std::optional<bool> native = m_engine->saleLinesNatively(
            m_db, sql, DateTimes::stored(from), DateTimes::stored(to), take))
        return *native;
    QSqlQuery *query = statement(sql);
    if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
        return false;
    const ReadingDone done(*query);
    SaleLineReader read;
    while (query->next())
        take(read(*query));
    return readWithoutError(*query);
}

// An aggregate without GROUP BY gives one row even when no sale falls in the range; its sums are
// then NULL and come out as empty optionals with ok true.
DbResult<SaleTotals> Database::saleTotalsInRange(const QDateTime &from, const QDateTime &to)
{
    DbResult<SaleTotals> result;
    QSqlQuery *query = statement(QStringLiteral("SELECT sum(adet), sum(toplam), sum(kar)"
                                                " FROM satislar WHERE tarih BETWEEN ? AND ?"));
    if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = {optionalNumber(query->value(0)), optionalNumber(query->value(1)),
                        optionalNumber(query->value(2))};
    result.ok = readWithoutError(*query);
    return result;
}

// Oldest first, the reverse of eachSaleLineInRange. The temporary reader serves this one query.
DbResult<std::vector<SaleLine>> Database::saleLinesForZReport(const QDateTime &from,
                                                               const QDateTime &to)
{
    return readRows<SaleLine>(statement(QStringLiteral("SELECT %1 FROM satislar WHERE tarih"
                                                       " BETWEEN ? AND ? ORDER BY tarih, no")
                                            .arg(saleLineReadColumns)),
                              {DateTimes::stored(from), DateTimes::stored(to)}, SaleLineReader());
}

// Fills the summary in two steps: count, first and last moment and turnover from satislar, by the
// engine's own reading or by the query, then the receipts and deletions from addSalesAndDeletions.
DbResult<SaleSummary> Database::saleSummaryForZReport(const QDateTime &from, const QDateTime &to)
{
    DbResult<SaleSummary> result;
    // Whole kuruş add up exactly; files written before line totals were stored to the kuruş
    // are rounded line by line, as their receipts were.
    if (!m_engine)
        return result;
    const QString sql = QStringLiteral("SELECT count(*), min(tarih), max(tarih), sum(%1)"
                                       " FROM satislar WHERE tarih BETWEEN ? AND ?")
                            .arg(m_engine->kurusOf().arg(QStringLiteral("toplam")));
    // As with the sale lines, an empty answer leads to the query; a failed native reading comes
    // back with ok false and is not repeated.
    if (auto native = m_engine->saleSummaryNatively(m_db, sql, DateTimes::stored(from),
                                                    DateTimes::stored(to))) {
        result = std::move(*native);
    } else {
        QSqlQuery *query = statement(sql);
        if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
            return result;
        const ReadingDone done(*query);
        if (query->next()) {
            result.value.count = query->value(0).toLongLong();
            result.value.first = DateTimes::fromStored(query->value(1).toString());
            result.value.last = DateTimes::fromStored(query->value(2).toString());
            result.value.toplam = kurusSumAsNumber(query->value(3).toDouble());
        }
        result.ok = readWithoutError(*query);
    }
    // The && skips the second step when the first failed, and a failure in the second makes the
    // whole summary not ok even though its first figures are filled.
    result.ok = result.ok && addSalesAndDeletions(result.value, from, to);
    return result;
}

// Adds to a summary that is already partly filled and leaves its other fields alone. It uses
// m_engine without a check, so the caller must have made sure that there is one.
bool Database::addSalesAndDeletions(SaleSummary &summary, const QDateTime &from,
                                    const QDateTime &to)
{
    // Sales are counted by their identities; lines stored without one (by an earlier version
    // or another program) count one sale per moment, as a sale's lines share their second. The
    // larger of the two counts holds on a day of either kind, and both read only an index. A
    // deleted line counts by the moment it was sold, so that a day's report says what left that
    // day's takings.
    QSqlQuery *query = statement(
        QStringLiteral("SELECT (SELECT count(*) FROM stored_sales WHERE stored_at BETWEEN ? AND ?),"
                       " (SELECT count(DISTINCT tarih) FROM satislar WHERE tarih BETWEEN ? AND ?),"
                       " count(*), sum(%1) FROM deleted_sale_lines WHERE tarih BETWEEN ? AND ?")
            .arg(m_engine->kurusOf().arg(QStringLiteral("toplam"))));
    const QString start = DateTimes::stored(from);
    const QString end = DateTimes::stored(to);
    // The same two moments are bound three times, one pair for each of the three tables the
    // statement counts.
    if (!run(query, {start, end, start, end, start, end}))
        return false;
    const ReadingDone done(*query);
    if (query->next()) {
        // With 12 stored sales at 9 different moments the answer is 12, as some shared a second.
        // With no stored identities and lines at 9 moments it is 9.
        summary.sales = std::max(query->value(0).toLongLong(), query->value(1).toLongLong());
        summary.deletedLines = query->value(2).toLongLong();
        summary.deletedToplam = kurusSumAsNumber(query->value(3).toDouble());
    }
    return readWithoutError(*query);
}

DbResult<std::vector<DeletedSaleLine>> Database::deletedSaleLinesInRange(const QDateTime &from,
                                                                         const QDateTime &to)
{
    // Both readers live outside the lambda so that they last for the whole query: one serves the
    // moments of sale, the other those of deletion.
    SaleLineReader readLine;
    StoredMoments moments;
    return readRows<DeletedSaleLine>(
        statement(QStringLiteral("SELECT %1, deleted_at, deleted_by FROM deleted_sale_lines"
                                 " WHERE tarih BETWEEN ? AND ? ORDER BY tarih DESC, no DESC")
                      .arg(saleLineReadColumns)),
        {DateTimes::stored(from), DateTimes::stored(to)},
        [&readLine, &moments](const QSqlQuery &query) {
            // The shared columns take indexes 0 to 10, so deleted_at is 11 and deleted_by 12. A
            // column added to saleLineReadColumns moves both.
            return DeletedSaleLine{readLine(query), moments(QStringView(query.value(11).toString())),
                                   query.value(12).toString()};
        });
}
