// KDV rates: the products' rates, the rate changes planned for a date, the receipts' KDV.
#include "common/datetimes.h"
#include "data/database.h"
#include "data/queryreading.h"

#include <algorithm>

using namespace DatabaseRows;

// Sets one rate for the whole list or reports failure: all_of stops at the first product writeRate
// refuses, and that false is what writeTransaction gets as the outcome. An empty list writes
// nothing and counts as done. The manager in `by` matters only on a server, where the work goes
// through the owner.
bool Database::setKdvOfProducts(const std::vector<qint64> &productNos, int rate,
                                const ActingManager &by)
{
    if (!Kdv::isRate(rate))
        return false;
    if (m_engine && m_engine->isServer())
        return setKdvThroughOwner(productNos, rate, by);
    return writeTransaction([&](bool &) {
        return std::all_of(productNos.begin(), productNos.end(),
                           [&](qint64 no) { return writeRate(no, rate); });
    });
}

bool Database::planKdvChange(const QDate &from, int fromRate, int toRate, const ActingManager &by)
{
    // A plan can start tomorrow at the earliest: on 10 March a plan from 10 March is refused and
    // one from 11 March is accepted. removeKdvPlan draws the same line.
    if (!from.isValid() || from <= today() || !Kdv::isRate(fromRate) || !Kdv::isRate(toRate))
        return false;
    if (m_engine && m_engine->isServer())
        return planKdvThroughOwner(from, fromRate, toRate, by);
    return run(statement(QStringLiteral("INSERT INTO kdv_plans (from_day, from_rate, to_rate)"
                                        " VALUES (?, ?, ?)")),
               {KdvRates::storedDay(from), fromRate, toRate});
}

// Besides answering the caller, a good read replaces m_keptPlans, which plansMarked serves from.
// After a failed read the plans kept earlier stay as they were.
DbResult<std::vector<KdvPlan>> Database::kdvPlans()
{
    DbResult<std::vector<KdvPlan>> read = readRows<KdvPlan>(
        statement(QStringLiteral("SELECT no, from_day, from_rate, to_rate FROM kdv_plans"
                                 " ORDER BY from_day, no")),
        {}, [](const QSqlQuery &query) {
            return KdvPlan{query.value(0).toLongLong(),
                           KdvRates::dayFromStored(query.value(1).toString()),
                           query.value(2).toInt(), query.value(3).toInt()};
        });
    if (read.ok)
        m_keptPlans = read.value;
    return read;
}

// Gives the kept plans while their mark equals the stored one, and reads them again only when it
// differs or none are kept. The pointer leads into m_keptPlans, which the next good kdvPlans()
// overwrites, so use it at once instead of holding it. Null means the read failed.
const std::vector<KdvPlan> *Database::plansMarked(const KdvPlansMark &stored)
{
    if (!m_keptPlans || KdvRates::markOf(*m_keptPlans) != stored) {
        if (!kdvPlans().ok)
            return nullptr;
    }
    return &*m_keptPlans;
}

DbResult<bool> Database::removeKdvPlan(qint64 no, const ActingManager &by)
{
    if (m_engine && m_engine->isServer())
        return removeKdvPlanThroughOwner(no, by);
    DbResult<bool> result;
    // The day is part of the condition, so a plan whose day has come stays even if its number is
    // given.
    QSqlQuery *remove = statement(QStringLiteral("DELETE FROM kdv_plans WHERE no = ?"
                                                 " AND from_day > ?"));
    result.ok = run(remove, {no, KdvRates::storedDay(today())});
    // ok with a false value means that no plan was removed: the number is unknown or its day has
    // come. A database failure shows in ok instead.
    result.value = result.ok && remove->numRowsAffected() == 1;
    return result;
}

DbResult<std::vector<ProductRate>> Database::productRates()
{
    // The LEFT JOIN keeps products that have no row in urun_kdv; their rate is NULL and they get
    // m_defaultKdv.
    return readRows<ProductRate>(
        statement(QStringLiteral("SELECT no, kdv, set_on FROM urunler"
                                 " LEFT JOIN urun_kdv ON urun_no = no ORDER BY no")),
        {}, [this](const QSqlQuery &query) {
            return ProductRate{query.value(0).toLongLong(),
                               query.value(1).isNull() ? m_defaultKdv : query.value(1).toInt(),
                               KdvRates::dayFromStored(query.value(2).toString())};
        });
}

DbResult<std::vector<Kdv::Share>> Database::kdvSharesInRange(const QDateTime &from,
                                                             const QDateTime &to)
{
    DbResult<std::vector<Kdv::Share>> result;
    // The SQL takes its kuruş expression from the engine, so without one the result stays not ok.
    if (!m_engine)
        return result;
    // Per receipt and rate, the lines' totals in whole kuruş; the KDV is worked out here. Lines
    // sold before rates were kept hold no KDV, so they are one group whatever their receipt.
    QSqlQuery *query = statement(
        QStringLiteral("SELECT CASE WHEN k.kdv IS NULL THEN NULL"
                       " ELSE coalesce(k.sale_id, l.sale_id, 'line ' || s.no) END, k.kdv, sum(%1)"
                       " FROM satislar s LEFT JOIN sale_kdv k ON k.line_no = s.no"
                       " LEFT JOIN sale_lines l ON l.line_no = s.no"
                       " WHERE s.tarih BETWEEN ? AND ? GROUP BY 1, 2 ORDER BY 1")
            .arg(m_engine->kurusOf().arg(QStringLiteral("s.toplam"))));
    if (!run(query, {DateTimes::stored(from), DateTimes::stored(to)}))
        return result;
    std::vector<Kdv::Share> day;
    {
        const ReadingDone done(*query);
        QVariant receipt;
        std::vector<Kdv::RateTotal> totals;
        // Each receipt's shares are added to the day's as soon as the receipt is read whole.
        const auto addReceipt = [&day, &totals] {
            // The first row also calls this, before any total is gathered; the check keeps an
            // empty receipt out of the sum.
            if (!totals.empty())
                day = Kdv::summed({day, Kdv::ofReceipt(totals)});
            totals.clear();
        };
        while (query->next()) {
            const QVariant sale = query->value(0);
            // Comparing with the previous row is enough because ORDER BY 1 puts a receipt's rows
            // next to each other. Scattered rows would be worked out as several receipts.
            if (sale != receipt)
                addReceipt();
            receipt = sale;
            const QVariant rate = query->value(1);
            totals.push_back({rate.isNull() ? std::nullopt : std::optional<int>(rate.toInt()),
                              Money::fromKurus(Kurus(std::llround(query->value(2).toDouble())))});
        }
        // No later row closes the last receipt, so it is added here.
        addReceipt();
        // next() also ends the loop on an error; the shares read so far are then dropped and the
        // result stays empty.
        if (!readWithoutError(*query))
            return result;
    }
    result.value = std::move(day);
    result.ok = true;
    return result;
}
