// Storing a sale and deleting one of its lines: satislar with the sale's identity and stock.
#include "common/datetimes.h"
#include "data/barcodes.h"
#include "data/database.h"
#include "data/queryreading.h"

#include <algorithm>

using namespace DatabaseRows;

bool Database::insertSaleLine(const SaleLine &line)
{
    if (!line.tarih.isValid())
        return false;  // a line without its moment would never show in any report
    return run(statement(QStringLiteral("INSERT INTO satislar (tarih, barkod, urun, adet, fiyat,"
                                        " alis, kar, toplam, satis)"
                                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")),
               {DateTimes::stored(line.tarih), storedText(line.barkod), storedText(line.urun),
                line.adet, line.fiyat, line.alis, line.kar, line.toplam, line.satis});
}

SaleStoreOutcome Database::storeSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                                     const SalePayment &payment, LimitApproval approval)
{
    SaleStoreOutcome refusal = SaleStoreOutcome::Failed;
    const bool stored = writeTransaction([&](bool &alreadyStored) {
        refusal = SaleStoreOutcome::Failed;
        if (payment.kind() == PaymentKind::Cash)
            return writeSale(lines, sale, alreadyStored);
        if (!claimSaleId(lines, sale, alreadyStored))
            return false;
        return alreadyStored || writePaidSale(lines, sale.id, payment, approval, refusal);
    });
    return stored ? SaleStoreOutcome::Stored : refusal;
}

bool Database::claimSaleId(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                           bool &alreadyStored)
{
    QSqlQuery *claim = statement(QStringLiteral("INSERT INTO stored_sales (sale_id, stored_at)"
                                                " VALUES (?, ?) ON CONFLICT DO NOTHING"));
    const QString moment = lines.empty() ? QString() : DateTimes::stored(lines.front().tarih);
    if (!run(claim, {sale.id, moment}))
        return false;
    alreadyStored = claim->numRowsAffected() == 0;
    return alreadyStored || writeSaleNumber(sale);
}

bool Database::lowerStockOfLines(const std::vector<SaleLine> &lines)
{
    // Every sale locks its products' rows in the same order (barcodes as the database compares
    // them), so two tills never wait for each other in a circle.
    std::vector<const SaleLine *> byLockOrder;
    for (const SaleLine &line : lines)
        byLockOrder.push_back(&line);
    std::stable_sort(byLockOrder.begin(), byLockOrder.end(),
                     [](const SaleLine *a, const SaleLine *b) {
                         return barcodeKey(a->barkod.trimmed()) < barcodeKey(b->barkod.trimmed());
                     });
    return std::all_of(byLockOrder.begin(), byLockOrder.end(), [this](const SaleLine *line) {
        return lowerStock(line->barkod.trimmed(), line->adet);
    });
}

bool Database::lineKeysRepeat()
{
    if (!m_lineKeysRepeat) {
        // A server's keys come from a sequence; our own kelo.db numbers with AUTOINCREMENT.
        bool repeat = !m_engine->isServer();
        if (repeat) {
            QSqlQuery made(m_db);
            repeat = !made.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"
                                               " AND lower(name) = 'satislar'"))
                     || !made.next()
                     || !made.value(0).toString().contains(u"AUTOINCREMENT", Qt::CaseInsensitive);
        }
        m_lineKeysRepeat = repeat;
    }
    return *m_lineKeysRepeat;
}

std::optional<qint64> Database::writeSaleLine(const SaleLine &line, const QString &saleId)
{
    if (!line.tarih.isValid())
        return std::nullopt;  // a line without its moment would never show in any report
    QSqlQuery *insert = statement(
        QStringLiteral("INSERT INTO satislar (tarih, barkod, urun, adet, fiyat, alis, kar, toplam,"
                       " satis) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING no"));
    if (!run(insert, {DateTimes::stored(line.tarih), storedText(line.barkod),
                      storedText(line.urun), line.adet, line.fiyat, line.alis, line.kar,
                      line.toplam, line.satis}))
        return std::nullopt;
    qint64 no = 0;
    {
        const ReadingDone done(*insert);
        if (!insert->next())
            return std::nullopt;
        no = insert->value(0).toLongLong();
    }
    // A file whose satislar has no AUTOINCREMENT (as another tool makes it) gives a deleted
    // line's key again: what was kept under the key for that line goes first.
    if (lineKeysRepeat()
        && !(run(statement(QStringLiteral("DELETE FROM sale_kdv WHERE line_no = ?")), {no})
             && run(statement(QStringLiteral("DELETE FROM sale_savings WHERE line_no = ?")), {no})
             && run(statement(QStringLiteral("DELETE FROM sale_lines WHERE line_no = ?")), {no})
             && run(statement(QStringLiteral("DELETE FROM returned_quantities"
                                             " WHERE line_no = ?")),
                    {no})))
        return std::nullopt;
    // Every line is linked to its sale, whatever the payment: a return finds the sale's lines
    // by it (a line without a rate leaves no sale_kdv row to find it by).
    if (!run(statement(QStringLiteral("INSERT INTO sale_lines (line_no, sale_id) VALUES (?, ?)")),
             {no, saleId}))
        return std::nullopt;
    // The rate goes with the line's key, and with the sale's identity, by which the receipts'
    // KDV is worked out again for the reports.
    if (line.kdv
        && !run(statement(QStringLiteral("INSERT INTO sale_kdv (line_no, sale_id, kdv)"
                                         " VALUES (?, ?, ?)")),
                {no, saleId, *line.kdv}))
        return std::nullopt;
    if (line.saving
        && !run(statement(QStringLiteral("INSERT INTO sale_savings (line_no, campaign_no, kurus)"
                                         " VALUES (?, ?, ?)")),
                {no, line.saving->campaignNo, qint64(line.saving->amount.kurus())}))
        return std::nullopt;
    return no;
}

bool Database::writeSale(const std::vector<SaleLine> &lines, const SaleIdentity &sale,
                         bool &alreadyStored)
{
    if (!claimSaleId(lines, sale, alreadyStored))
        return false;
    if (alreadyStored)
        return true;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const SaleLine &line) { return writeSaleLine(line, sale.id).has_value(); })
           && lowerStockOfLines(lines);
}

DbResult<bool> Database::deleteSaleLine(qint64 no, const QString &deletedBy,
                                        const QDateTime &deletedAt, const QString &deletionId)
{
    bool removed = false;
    bool removedEarlier = false;  // by a run of this deletion whose answer was lost
    DbResult<bool> result;
    result.ok = writeOnce(
        deletionId, deletedAt,
        [&](bool &nothingToCommit) {
            bool noneReturned = false;
            if (!holdLineWithoutReturns(no, noneReturned))
                return false;
            const bool moved =
                noneReturned && moveSaleLineToDeleted(no, deletedBy, deletedAt, removed);
            nothingToCommit = !removed;
            return moved || !noneReturned;
        },
        &removedEarlier);
    result.value = result.ok && (removed || removedEarlier);
    return result;
}

bool Database::holdLineWithoutReturns(qint64 no, bool &noneReturned)
{
    // Takes the line's running sum of returns (made at nothing when there is none, and kept so:
    // a till may not delete running sums), so that a return of the line waits for this
    // transaction; a line with goods back already stays: its deletion would put them on the
    // shelf and take them off the payment a second time.
    QSqlQuery *hold = statement(QStringLiteral(
        "INSERT INTO returned_quantities (line_no, thousandths, kurus) VALUES (?, 0, 0)"
        " ON CONFLICT (line_no) DO UPDATE SET thousandths = returned_quantities.thousandths"
        " WHERE returned_quantities.thousandths = 0 AND returned_quantities.kurus = 0"
        " RETURNING line_no"));
    if (!run(hold, {no}))
        return false;
    const ReadingDone done(*hold);
    noneReturned = hold->next();
    return readWithoutError(*hold);
}

DbResult<bool> Database::lineHasReturns(qint64 no)
{
    DbResult<bool> found;
    QSqlQuery *query = statement(QStringLiteral("SELECT 1 FROM returned_quantities"
                                                " WHERE line_no = ? AND (thousandths <> 0"
                                                " OR kurus <> 0)"));
    if (!run(query, {no}))
        return found;
    const ReadingDone done(*query);
    found.value = query->next();
    found.ok = readWithoutError(*query);
    return found;
}

bool Database::moveSaleLineToDeleted(qint64 no, const QString &deletedBy,
                                     const QDateTime &deletedAt, bool &found)
{
    if (m_engine && m_engine->isServer())
        return moveSaleLineThroughOwner(no, deletedBy, deletedAt, found);
    // The row is taken by the statement that removes it: of two tills deleting one line, only
    // the one whose DELETE removed it puts the goods back and takes the money off.
    found = false;
    QSqlQuery *line = statement(QStringLiteral("DELETE FROM satislar WHERE no = ? RETURNING %1")
                                    .arg(saleLineColumns));
    if (!run(line, {no}))
        return false;
    // As stored, so the kept copy is the line to the letter whatever wrote it.
    std::vector<QVariant> removed;
    {
        const ReadingDone done(*line);
        found = line->next();
        for (int column = 0; found && column < 10; ++column)
            removed.push_back(line->value(column));
        if (!readWithoutError(*line))
            return false;
    }
    if (!found)
        return true;
    QSqlQuery *keep = statement(QStringLiteral("INSERT INTO deleted_sale_lines (%1, deleted_at,"
                                               " deleted_by) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                               " ?, ?, ?)")
                                    .arg(saleLineColumns));
    if (!keep)
        return false;
    for (int column = 0; column < 10; ++column)
        keep->bindValue(column, removed[size_t(column)]);
    keep->bindValue(10, DateTimes::stored(deletedAt));
    keep->bindValue(11, deletedBy);
    if (!run(keep, {}))
        return false;
    // The goods are back on the shelf: the quantity the sale took goes back on the stock.
    return takeDeletedLineOffPayment(no, Money::fromNumber(removed[8].toDouble()))
           && lowerStock(removed[2].toString().trimmed(), -removed[4].toDouble());
}
