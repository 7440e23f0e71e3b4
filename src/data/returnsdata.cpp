// Returns: goods taken back, each a record of its own beside the sale it came from, and the
// running sums that keep two tills from giving back one line twice.
#include "common/datetimes.h"
#include "common/turkish.h"
#include "data/barcodes.h"
#include "data/database.h"
#include "data/queryreading.h"
#include "data/storedmoments.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace DatabaseRows;

namespace {

// A NULL to bind that still carries the type of a whole number, for number columns that stay
// empty.
QVariant nullNumber()
{
    return QVariant(QMetaType::fromType<qint64>());
}

// A number needs both its parts. A LEFT JOIN that finds no row leaves both NULL, which gives no
// number, where toInt() would have made till 0.
std::optional<SaleNumber> numberOf(const QVariant &till, const QVariant &number)
{
    if (till.isNull() || number.isNull())
        return std::nullopt;
    return SaleNumber{till.toInt(), number.toLongLong()};
}

// NULL means that no rate was kept, which must stay distinct from a rate of 0.
std::optional<int> rateOf(const QVariant &kdv)
{
    return kdv.isNull() ? std::nullopt : std::optional<int>(kdv.toInt());
}

// A sold line's share of a return: the return's lines of one sold line added up.
struct LineReturned {
    // A return may name the same sold line more than once, so the quantities and refunds are added
    // up before they are checked.
    Quantity quantity;
    Money refund;
};

// Every statement that reads the lines of one sale: those linked to it (every line since lines
// were linked whatever the payment; before, only lines not paid in cash), and lines of cash
// sales stored before that, by their rate's row.
const QString linesOfSale =
    QStringLiteral("SELECT line_no FROM sale_lines WHERE sale_id = ?"
                   " UNION SELECT line_no FROM sale_kdv WHERE sale_id = ?");

}  // namespace

// Reads the sale's head with its payment and earlier refunds, then its lines with what came back
// of each. There are three answers: not ok when the database failed, ok without a value when no
// such sale is stored, and ok with the sale. raiseReturnedSums takes its limits from here, so
// paid, adet and toplam decide how much can be given back.
DbResult<std::optional<SaleForReturn>> Database::saleForReturn(const QString &saleId)
{
    DbResult<std::optional<SaleForReturn>> result;
    QSqlQuery *sale = statement(QStringLiteral(
        "SELECT st.stored_at, n.till_no, n.number, p.sale_id, p.cash_kurus, p.card_kurus,"
        " p.account_kurus, p.customer_no, c.name, r.cash, r.card, r.account"
        " FROM stored_sales st LEFT JOIN sale_numbers n ON n.sale_id = st.sale_id"
        " LEFT JOIN sale_payments p ON p.sale_id = st.sale_id"
        " LEFT JOIN customers c ON c.no = p.customer_no"
        " LEFT JOIN refunded_sales r ON r.sale_id = st.sale_id WHERE st.sale_id = ?"));
    if (!run(sale, {saleId}))
        return result;
    SaleForReturn found;
    bool paidInCash = true;
    {
        const ReadingDone done(*sale);
        // next() is false both for no row and for an error; readWithoutError tells them apart, so
        // an unknown sale is ok with an empty value.
        if (!sale->next()) {
            result.ok = readWithoutError(*sale);
            return result;
        }
        found.saleId = saleId;
        found.moment = DateTimes::fromStored(sale->value(0).toString());
        found.number = numberOf(sale->value(1), sale->value(2));
        // p.sale_id is NULL exactly when the LEFT JOIN found no payment row, which marks a sale
        // paid in cash. Its amount can only be worked out once the lines are read.
        paidInCash = sale->value(3).isNull();
        if (!paidInCash)
            found.paid = {moneyOf(sale->value(4)), moneyOf(sale->value(5)),
                          moneyOf(sale->value(6)), sale->value(7).toLongLong()};
        found.customerName = sale->value(8).toString();
        // The customer number is 0 because refunded_sales keeps only sums; the account they went
        // to is the one in found.paid.
        found.refunded = {moneyOf(sale->value(9)), moneyOf(sale->value(10)),
                          moneyOf(sale->value(11)), 0};
        if (!readWithoutError(*sale))
            return result;
    }
    StoredMoments moments;
    // The sale's id is bound twice because linesOfSale has two placeholders. Its UNION drops
    // repeats, so a line linked in both sale_lines and sale_kdv is still read once.
    const DbResult<std::vector<ReturnableLine>> lines = readRows<ReturnableLine>(
        statement(QStringLiteral("SELECT %1, k.kdv, q.thousandths, q.kurus FROM satislar s"
                                 " LEFT JOIN sale_kdv k ON k.line_no = s.no"
                                 " LEFT JOIN returned_quantities q ON q.line_no = s.no"
                                 " WHERE s.no IN (%2) ORDER BY s.no")
                      .arg(QStringLiteral("s.no, s.tarih, s.barkod, s.urun, s.adet, s.fiyat,"
                                          " s.alis, s.kar, s.toplam, s.satis"),
                           linesOfSale)),
        {saleId, saleId}, [&moments](const QSqlQuery &query) {
            // Made in place: assigned from a temporary, the line's empty saving trips GCC's
            // uninitialised-value warning at -O1 (the sanitizer build).
            return ReturnableLine{SaleLine{query.value(0).toLongLong(),
                                           moments(QStringView(query.value(1).toString())),
                                           query.value(2).toString(),
                                           query.value(3).toString(),
                                           query.value(4).toDouble(),
                                           query.value(5).toDouble(),
                                           query.value(6).toDouble(),
                                           query.value(7).toDouble(),
                                           query.value(8).toDouble(),
                                           query.value(9).toDouble(),
                                           rateOf(query.value(10))},
                                  Quantity::fromThousandths(query.value(11).toLongLong()),
                                  moneyOf(query.value(12))};
        });
    if (!lines.ok)
        return result;
    found.lines = lines.value;
    // A cash sale leaves no payment row: it was paid what its lines cost.
    if (paidInCash) {
        Money total;
        for (const ReturnableLine &line : found.lines)
            total += Money::fromNumber(line.line.toplam);
        // Lines of 10.00 and 5.50 make a sale paid with 15.50 in cash and nothing by card or on
        // account, so a card refund for it is later refused.
        found.paid = SalePayment::inCash(total);
    }
    result.value = std::move(found);
    result.ok = true;
    return result;
}

// Turns the receipt's number into the sale's identity and continues with the other overload. An
// unknown number is ok without a value; a failed lookup is not ok.
DbResult<std::optional<SaleForReturn>> Database::saleForReturn(const SaleNumber &number)
{
    const DbResult<std::optional<QString>> id = saleIdOfNumber(number);
    if (!id.ok)
        return {};
    if (!id.value)
        return {true, std::nullopt};
    return saleForReturn(*id.value);
}

// Gathers the day's lines into sales in memory and then keeps the sales in which at least one
// line's barcode or name contains the text. An empty text keeps every sale of the day that has an
// identity.
DbResult<std::vector<SaleFound>> Database::salesForReturn(const QDate &day,
                                                          const QString &productText)
{
    DbResult<std::vector<SaleFound>> result;
    // The day's lines by their moment (an index), each with its sale; a line stored without a
    // sale's identity belongs to no sale a return could name.
    QSqlQuery *query = statement(QStringLiteral(
        "SELECT coalesce(l.sale_id, k.sale_id), s.tarih, s.barkod, s.urun, s.toplam,"
        " n.till_no, n.number FROM satislar s LEFT JOIN sale_lines l ON l.line_no = s.no"
        " LEFT JOIN sale_kdv k ON k.line_no = s.no"
        " LEFT JOIN sale_numbers n ON n.sale_id = coalesce(l.sale_id, k.sale_id)"
        " WHERE s.tarih BETWEEN ? AND ?"));
    // BETWEEN includes both ends, so the day runs from 00:00:00 up to and including 23:59:59.
    if (!run(query, {DateTimes::stored(QDateTime(day, QTime(0, 0))),
                     DateTimes::stored(QDateTime(day, QTime(23, 59, 59)))}))
        return result;
    // The text and the stored barcodes and names go through the same key function, so they are
    // compared in one form.
    const QString wanted = turkishSearchKey(productText.trimmed());
    struct Seen {
        SaleFound sale;
        bool matches = false;
    };
    // Keyed by the sale's identity, because the query has no ORDER BY and the lines of one sale
    // may arrive apart.
    std::map<QString, Seen> sales;
    {
        const ReadingDone done(*query);
        StoredMoments moments;
        while (query->next()) {
            if (query->value(0).isNull())
                continue;
            Seen &seen = sales[query->value(0).toString()];
            const QDateTime moment = moments(QStringView(query->value(1).toString()));
            // The map has just made this entry if its identity is empty, so the sale's first line
            // read fills in what all its lines share.
            if (seen.sale.saleId.isEmpty()) {
                seen.sale.saleId = query->value(0).toString();
                seen.sale.number = numberOf(query->value(5), query->value(6));
                seen.sale.moment = moment;
            }
            // Lines come in no fixed order, so the earliest moment seen becomes the sale's.
            seen.sale.moment = std::min(seen.sale.moment, moment);
            // Lines that do not match the text count too: a sale of three lines with one match is
            // listed with three lines and the total of all three.
            seen.sale.total += Money::fromNumber(query->value(4).toDouble());
            ++seen.sale.lines;
            seen.matches = seen.matches || wanted.isEmpty()
                           || turkishSearchKey(query->value(2).toString()).contains(wanted)
                           || turkishSearchKey(query->value(3).toString()).contains(wanted);
        }
        if (!readWithoutError(*query))
            return result;
    }
    // Only now is it known whether any line of a sale matched. The sale is moved out of the map,
    // which is not used again.
    for (auto &[id, seen] : sales)
        if (seen.matches)
            result.value.push_back(std::move(seen.sale));
    // Newest first. Sales of the same moment keep the map's order, which is by identity, so the
    // list comes out the same each time.
    std::stable_sort(result.value.begin(), result.value.end(),
                     [](const SaleFound &a, const SaleFound &b) { return a.moment > b.moment; });
    result.ok = true;
    return result;
}

// Refuses a return that contradicts itself before touching the database, then writes the rest
// under the return's identity. The reason for a refusal travels out through a variable the lambda
// sets, since the write itself only answers true or false.
ReturnOutcome Database::storeReturn(const Return &itemReturn)
{
    if (!itemReturn.holdsTogether())
        return ReturnOutcome::Failed;
    ReturnOutcome refusal = ReturnOutcome::Failed;
    const bool stored = writeOnce(itemReturn.id, itemReturn.moment, [&](bool &) {
        // Set afresh at each start of the work, so that a refusal found in one run cannot be
        // reported for another that failed for a different reason.
        refusal = ReturnOutcome::Failed;
        return writeReturn(itemReturn, refusal);
    });
    // When the write fails without a more exact reason, refusal is still Failed.
    return stored ? ReturnOutcome::Stored : refusal;
}

// Does all the writing of a return and must run inside a transaction, since a later step can fail
// after earlier ones have changed rows. `refusal` is set only where the cause is known; at any
// other false it keeps the Failed it came with.
bool Database::writeReturn(const Return &itemReturn, ReturnOutcome &refusal)
{
    // In the order every write takes its rows: what came back of the sale (only returns take
    // those rows), the customer, then the products in the sales' order.
    if (itemReturn.saleId && !raiseReturnedSums(itemReturn, refusal))
        return false;
    const SalePayment &refund = itemReturn.refund;
    if (refund.account > Money()) {
        // The subtraction is done in the database, so a change made by another till in between is
        // not overwritten. A balance of 100.00 with 30.00 refunded to the account becomes 70.00.
        QSqlQuery *credit = statement(QStringLiteral(
            "UPDATE customers SET balance_kurus = balance_kurus - ? WHERE no = ?"));
        if (!run(credit, {kurusOf(refund.account), refund.customerNo}))
            return false;
        // An UPDATE that matches no row is no error to the database; only the count shows that the
        // customer is not there.
        if (credit->numRowsAffected() != 1) {
            refusal = ReturnOutcome::NoCustomer;
            return false;
        }
    }
    if (!raiseStockOfReturned(itemReturn.lines))
        return false;
    const std::optional<SaleNumber> &number = itemReturn.number;
    // sale_id is NULL for a return without a receipt, and returnFiguresInRange counts those
    // returns by that NULL. The customer is stored only with an account part, even if the refund
    // names one without it.
    if (!run(statement(QStringLiteral("INSERT INTO returns (return_id, returned_at, sale_id,"
                                      " till_no, number, reason, returned_by, cash, card,"
                                      " account, customer_no)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
             {itemReturn.id, DateTimes::stored(itemReturn.moment),
              itemReturn.saleId ? QVariant(*itemReturn.saleId)
                                : QVariant(QMetaType::fromType<QString>()),
              number ? QVariant(number->till) : nullNumber(),
              number ? QVariant(number->number) : nullNumber(), itemReturn.reason,
              itemReturn.returnedBy, kurusOf(refund.cash), kurusOf(refund.card),
              kurusOf(refund.account),
              refund.account > Money() ? QVariant(refund.customerNo) : nullNumber()}))
        return false;
    QSqlQuery *line = statement(QStringLiteral("INSERT INTO return_lines (return_id, line_no,"
                                               " barkod, urun, adet, toplam, kdv)"
                                               " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // One prepared statement serves all the lines, and the first that fails ends the loop and with
    // it the return. A line without a receipt has lineNo 0 and is stored with NULL, so it points
    // to no sold line.
    return std::all_of(itemReturn.lines.begin(), itemReturn.lines.end(),
                       [&](const ReturnLine &returned) {
                           return run(line, {itemReturn.id,
                                             returned.lineNo > 0 ? QVariant(returned.lineNo)
                                                                 : nullNumber(),
                                             storedText(returned.barkod),
                                             storedText(returned.urun),
                                             returned.quantity.toNumber(),
                                             returned.refund.toNumber(),
                                             returned.kdv ? QVariant(*returned.kdv)
                                                          : QVariant(QMetaType::fromType<int>())});
                       });
}

// Claims what a return takes from its sale, first the payment parts and then each sold line, and
// refuses when a limit would be passed. Needs a return with a saleId, which it reads without
// checking. On a false result some sums may already be raised, so the caller's transaction has to
// be given up.
bool Database::raiseReturnedSums(const Return &itemReturn, ReturnOutcome &refusal)
{
    const DbResult<std::optional<SaleForReturn>> read = saleForReturn(*itemReturn.saleId);
    if (!read.ok)
        return false;
    // The read went well but found no sale, which is a different answer from a failed read.
    if (!read.value) {
        refusal = ReturnOutcome::SaleGone;
        return false;
    }
    const SaleForReturn &sale = *read.value;
    const SalePayment &refund = itemReturn.refund;
    // Money on account can only go back to the customer who bought on account. The return fails
    // here without a refusal of its own, so it is reported as Failed.
    if (refund.account > Money() && refund.customerNo != sale.paid.customerNo)
        return false;
    // Each sum is raised by one statement that also checks it, so that of two tills returning
    // the same line at once the second waits for the first's row and then sees its sum: a
    // read before the write would let both pass. The first return of a line or sale inserts
    // its row unchecked, so it is checked here first.
    if (refund.cash > sale.paid.cash || refund.card > sale.paid.card
        || refund.account > sale.paid.account) {
        refusal = ReturnOutcome::MoreThanLeft;
        return false;
    }
    // The last three values bound are what was paid each way. With 100.00 paid in cash and 60.00
    // given back, a refund of 50.00 would make 110.00, so the WHERE stops the update and no row is
    // returned; 40.00 makes exactly 100.00 and passes.
    QSqlQuery *paid = statement(QStringLiteral(
        "INSERT INTO refunded_sales (sale_id, cash, card, account) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (sale_id) DO UPDATE SET cash = refunded_sales.cash + excluded.cash,"
        " card = refunded_sales.card + excluded.card,"
        " account = refunded_sales.account + excluded.account"
        " WHERE refunded_sales.cash + excluded.cash <= ?"
        " AND refunded_sales.card + excluded.card <= ?"
        " AND refunded_sales.account + excluded.account <= ? RETURNING sale_id"));
    if (!run(paid, {sale.saleId, kurusOf(refund.cash), kurusOf(refund.card),
                    kurusOf(refund.account), kurusOf(sale.paid.cash), kurusOf(sale.paid.card),
                    kurusOf(sale.paid.account)}))
        return false;
    {
        const ReadingDone done(*paid);
        // RETURNING gives a row only if the sums were written. No row after a clean read means
        // that the limit stopped it; no row after an error stays Failed.
        if (!paid->next()) {
            if (readWithoutError(*paid))
                refusal = ReturnOutcome::MoreThanLeft;
            return false;
        }
    }
    // By key: two returns of one sale's lines take the lines' rows in the same order.
    std::map<qint64, LineReturned> byLine;
    for (const ReturnLine &line : itemReturn.lines) {
        // A new entry starts at zero, so a line named twice, with 1 and then 2, is raised once by
        // 3 and checked once against what was sold.
        LineReturned &sum = byLine[line.lineNo];
        sum.quantity += line.quantity;
        sum.refund += line.refund;
    }
    // Works in thousandths and kuruş, whole numbers that add up exactly. Of 3 sold (3000) with 2
    // back (2000), returning 1.5 more gives 3500, which passes the limit, so no row comes back.
    // Quantity and money are checked together: either one alone can stop the line.
    QSqlQuery *raise = statement(QStringLiteral(
        "INSERT INTO returned_quantities (line_no, thousandths, kurus) VALUES (?, ?, ?)"
        " ON CONFLICT (line_no) DO UPDATE"
        " SET thousandths = returned_quantities.thousandths + excluded.thousandths,"
        " kurus = returned_quantities.kurus + excluded.kurus"
        " WHERE returned_quantities.thousandths + excluded.thousandths <= ?"
        " AND returned_quantities.kurus + excluded.kurus <= ? RETURNING line_no"));
    for (const auto &[lineNo, returned] : byLine) {
        // Looks only among this sale's own lines, so a line number that belongs to another sale is
        // refused.
        const auto sold = std::find_if(sale.lines.begin(), sale.lines.end(),
                                       [lineNo](const ReturnableLine &line) {
                                           return line.line.no == lineNo;
                                       });
        if (sold == sale.lines.end()) {
            refusal = ReturnOutcome::SaleGone;
            return false;
        }
        // The limits are the line as it was sold, not what is left of it, because the statement
        // adds the earlier returns itself.
        const Quantity soldQuantity = Quantity::fromNumber(sold->line.adet);
        const Money soldMoney = Money::fromNumber(sold->line.toplam);
        // Covers the first return of a line, which the statement inserts without comparing it with
        // anything.
        if (returned.quantity > soldQuantity || returned.refund > soldMoney) {
            refusal = ReturnOutcome::MoreThanLeft;
            return false;
        }
        if (!run(raise, {lineNo, qint64(returned.quantity.thousandths()),
                         kurusOf(returned.refund), qint64(soldQuantity.thousandths()),
                         kurusOf(soldMoney)}))
            return false;
        // Lives for one turn of the loop, so it is gone before the same statement is run for the
        // next line.
        const ReadingDone done(*raise);
        // As with the payment parts, a missing row means that the limit was reached, unless
        // reading it failed.
        if (!raise->next()) {
            if (readWithoutError(*raise))
                refusal = ReturnOutcome::MoreThanLeft;
            return false;
        }
    }
    // The sums are ours now: a deletion of one of the lines either committed before (it held
    // the same rows) or waits until this return is done and then finds it. A line it took out
    // of satislar between the sale's read above and the raise is gone: read again, after the
    // wait, it is not returned.
    QSqlQuery *stillSold = statement(QStringLiteral("SELECT 1 FROM satislar WHERE no = ?"));
    // Runs after all the lines are raised, since only then are all their rows held. Moving this
    // check before the raise would bring back the gap it closes.
    for (const auto &entry : byLine) {
        if (!run(stillSold, {entry.first}))
            return false;
        const ReadingDone done(*stillSold);
        // The line was in the sale when it was read and is gone now, so the return is refused as
        // SaleGone and nothing of it may stay.
        if (!stillSold->next()) {
            if (readWithoutError(*stillSold))
                refusal = ReturnOutcome::SaleGone;
            return false;
        }
    }
    return true;
}

// Puts the returned goods back into stock, product by product. Keeping to the sales' order
// matters: a sale and a return that took the same two products in opposite orders could each wait
// for the other.
bool Database::raiseStockOfReturned(const std::vector<ReturnLine> &lines)
{
    // The order in which sales lock their products' rows (lowerStockOfLines).
    std::vector<const ReturnLine *> byLockOrder;
    // Sorts pointers, so the return's own lines keep their order for the rows of return_lines.
    for (const ReturnLine &line : lines)
        byLockOrder.push_back(&line);
    std::stable_sort(byLockOrder.begin(), byLockOrder.end(),
                     [](const ReturnLine *a, const ReturnLine *b) {
                         // The key is taken from the trimmed barcode, the same text that is passed
                         // on to lowerStock below.
                         return barcodeKey(a->barkod.trimmed()) < barcodeKey(b->barkod.trimmed());
                     });
    return std::all_of(byLockOrder.begin(), byLockOrder.end(), [this](const ReturnLine *line) {
        // Lowering by a negative quantity adds to the stock: 2 pieces returned are passed as -2.
        // The first product that fails stops the rest.
        return lowerStock(line->barkod.trimmed(), -line->quantity.toNumber());
    });
}

// Makes the figures from two queries, the refund parts from returns and the KDV from return_lines,
// both chosen by the return's own moment and not the sale's. ok is set only after the second has
// been read through, so a failure there leaves sums in value that must not be used.
DbResult<ReturnFigures> Database::returnFiguresInRange(const QDateTime &from, const QDateTime &to)
{
    DbResult<ReturnFigures> result;
    // The KDV query needs the engine's kuruş expression, so nothing is read without an engine.
    if (!m_engine)
        return result;
    const QString start = DateTimes::stored(from);
    const QString end = DateTimes::stored(to);
    // count(sale_id) passes over NULLs: of 5 returns with 3 sale identities, 5 - 3 = 2 are without
    // a receipt.
    QSqlQuery *parts = statement(QStringLiteral(
        "SELECT count(*), count(*) - count(sale_id), sum(cash), sum(card), sum(account)"
        " FROM returns WHERE returned_at BETWEEN ? AND ?"));
    if (!run(parts, {start, end}))
        return result;
    ReturnFigures &figures = result.value;
    {
        const ReadingDone done(*parts);
        if (parts->next()) {
            figures.count = parts->value(0).toLongLong();
            figures.withoutReceipt = parts->value(1).toLongLong();
            figures.cash = moneyOf(parts->value(2));
            figures.card = moneyOf(parts->value(3));
            figures.account = moneyOf(parts->value(4));
            // The total is made from the three parts, so the figures on the report always add up.
            figures.total = figures.cash + figures.card + figures.account;
        }
        if (!readWithoutError(*parts))
            return result;
    }
    // Each return's KDV as its İADE FİŞİ works it out: its lines per rate, then the returns
    // added up rate by rate (see kdvSharesInRange).
    QSqlQuery *rates = statement(
        QStringLiteral("SELECT l.return_id, l.kdv, sum(%1) FROM return_lines l"
                       " JOIN returns r ON r.return_id = l.return_id"
                       " WHERE r.returned_at BETWEEN ? AND ? GROUP BY l.return_id, l.kdv"
                       " ORDER BY l.return_id")
            .arg(m_engine->kurusOf().arg(QStringLiteral("l.toplam"))));
    if (!run(rates, {start, end}))
        return result;
    const ReadingDone done(*rates);
    QString receipt;
    std::vector<Kdv::RateTotal> totals;
    const auto addReceipt = [&figures, &totals] {
        // Skips the call made before the first row, when nothing has been gathered.
        if (!totals.empty())
            figures.kdv = Kdv::summed({figures.kdv, Kdv::ofReceipt(totals)});
        totals.clear();
    };
    while (rates->next()) {
        const QString returnId = rates->value(0).toString();
        // A new identity means that the previous return is complete; its rates are worked out
        // together before the new ones are gathered.
        if (returnId != receipt)
            addReceipt();
        receipt = returnId;
        totals.push_back({rateOf(rates->value(1)),
                          Money::fromKurus(Kurus(std::llround(rates->value(2).toDouble())))});
    }
    // Adds the last return, which no following row closes; with no returns at all it does nothing.
    addReceipt();
    result.ok = readWithoutError(*rates);
    return result;
}

// One entry per returned line, newest return first. The sale's number comes through a LEFT JOIN,
// so a return without a receipt, or of a sale without a number, is still listed and simply has
// none.
DbResult<std::vector<ReturnedLine>> Database::returnedLinesInRange(const QDateTime &from,
                                                                  const QDateTime &to)
{
    StoredMoments moments;
    return readRows<ReturnedLine>(
        statement(QStringLiteral(
            "SELECT r.returned_at, r.till_no, r.number, n.till_no, n.number, l.barkod, l.urun,"
            " l.adet, l.toplam, l.kdv, r.cash, r.card, r.account, r.reason, r.returned_by"
            " FROM returns r JOIN return_lines l ON l.return_id = r.return_id"
            " LEFT JOIN sale_numbers n ON n.sale_id = r.sale_id"
            " WHERE r.returned_at BETWEEN ? AND ? ORDER BY r.returned_at DESC, l.no DESC")),
        {DateTimes::stored(from), DateTimes::stored(to)}, [&moments](const QSqlQuery &query) {
            ReturnedLine line;
            line.moment = moments(QStringView(query.value(0).toString()));
            // Columns 1 and 2 are the return's own till and number, 3 and 4 those of the sale.
            line.returnNumber = numberOf(query.value(1), query.value(2));
            line.saleNumber = numberOf(query.value(3), query.value(4));
            line.barkod = query.value(5).toString();
            line.urun = query.value(6).toString();
            line.quantity = Quantity::fromNumber(query.value(7).toDouble());
            line.refund = Money::fromNumber(query.value(8).toDouble());
            line.kdv = rateOf(query.value(9));
            // The parts belong to the whole return and not to the line, so all lines of one return
            // show the same kind of payment. The customer is not needed for this and is left at 0.
            line.refundedAs = SalePayment{moneyOf(query.value(10)), moneyOf(query.value(11)),
                                          moneyOf(query.value(12)), 0}
                                  .kind();
            line.reason = query.value(13).toString();
            line.returnedBy = query.value(14).toString();
            return line;
        });
}
