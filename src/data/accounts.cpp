// Payments of sales not paid in cash, customers' accounts and the payments received on them.
#include "common/datetimes.h"
#include "data/database.h"
#include "data/queryreading.h"
#include "data/storedmoments.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace DatabaseRows;

namespace {

// The kind of a stored payment row.
const QString cardCode = QStringLiteral("card");
const QString splitCode = QStringLiteral("split");
const QString accountCode = QStringLiteral("account");

QString kindCode(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Split:
        return splitCode;
    case PaymentKind::Account:
        return accountCode;
    case PaymentKind::Card:
    case PaymentKind::Cash:
        break;
    }
    return cardCode;
}

// Any code other than the two compared here reads as Card, so a new kind needs a branch both here
// and in kindCode.
PaymentKind kindOf(const QString &code)
{
    if (code == splitCode)
        return PaymentKind::Split;
    if (code == accountCode)
        return PaymentKind::Account;
    return PaymentKind::Card;
}

// No limit is stored as NULL, not as 0: chargeAccount lets NULL through unchecked, while 0 refuses
// a charge that would leave the balance above zero. The null keeps the qint64 type for binding.
QVariant limitValue(const std::optional<Money> &limit)
{
    return limit ? QVariant(kurusOf(*limit)) : QVariant(QMetaType::fromType<qint64>());
}

// Reads by position, so the indexes must follow the order in customerColumns: 3 is the limit, 4
// the balance.
Customer customerFrom(const QSqlQuery &query)
{
    Customer customer{query.value(0).toLongLong(), query.value(1).toString(),
                      query.value(2).toString(), std::nullopt, moneyOf(query.value(4))};
    if (!query.value(3).isNull())
        customer.limit = moneyOf(query.value(3));
    return customer;
}

const QString customerColumns =
    QStringLiteral("no, name, phone, limit_kurus, balance_kurus");

}  // namespace

// Stops at the first step that fails. Nothing here undoes the steps before it, so the caller has
// to discard the whole write on false. Only chargeAccount sets `refusal`; after another failure it
// keeps the value the caller gave it.
bool Database::writePaidSale(const std::vector<SaleLine> &lines, const QString &saleId,
                             const SalePayment &payment, LimitApproval approval,
                             SaleStoreOutcome &refusal)
{
    // The account is charged before any stock row is locked, as every sale on account does:
    // two tills never wait for each other in a circle.
    if (payment.kind() == PaymentKind::Account
        && !chargeAccount(payment.customerNo, payment.account, approval, refusal))
        return false;
    for (const SaleLine &line : lines)
        if (!writeSaleLine(line, saleId))
            return false;
    // The payment carries the moment of the first line; paymentKindsOfLinesInRange builds its
    // search range on that.
    const QString moment = lines.empty() ? QString() : DateTimes::stored(lines.front().tarih);
    const QVariant customer = payment.kind() == PaymentKind::Account
                                  ? QVariant(payment.customerNo)
                                  : QVariant(QMetaType::fromType<qint64>());
    return run(statement(QStringLiteral("INSERT INTO sale_payments (sale_id, paid_at, kind,"
                                        " cash_kurus, card_kurus, account_kurus, customer_no)"
                                        " VALUES (?, ?, ?, ?, ?, ?, ?)")),
               {saleId, moment, kindCode(payment.kind()), kurusOf(payment.cash),
                kurusOf(payment.card), kurusOf(payment.account), customer})
           && lowerStockOfLines(lines);
}

// True only when one customer row was raised. With a limit of 100,00 and a balance of 80,00, a
// charge of 20,00 passes (8000 + 2000 <= 10000) and 20,01 is refused, unless a manager approved
// it.
bool Database::chargeAccount(qint64 customerNo, Money amount, LimitApproval approval,
                             SaleStoreOutcome &refusal)
{
    // One statement checks the limit and raises the balance: the row it locks makes a second
    // till's charge wait and then see this one.
    QSqlQuery *charge = statement(QStringLiteral(
        "UPDATE customers SET balance_kurus = balance_kurus + ? WHERE no = ?"
        " AND (? = 1 OR limit_kurus IS NULL OR balance_kurus + ? <= limit_kurus)"));
    const qint64 kurus = kurusOf(amount);
    if (!run(charge, {kurus, customerNo, approval == LimitApproval::ManagerApproved ? 1 : 0, kurus}))
        return false;
    if (charge->numRowsAffected() == 1)
        return true;
    // No changed row means either a missing customer or a passed limit; reading the customer tells
    // which. If that read fails, `refusal` stays as it was.
    const DbResult<std::optional<Customer>> customer = customerByNo(customerNo);
    if (customer.ok)
        refusal = customer.value ? SaleStoreOutcome::OverLimit : SaleStoreOutcome::NoCustomer;
    return false;
}

// Lowers the sale's payment and, for the share on account, the customer's balance. It must run
// while the line is still in sale_lines, since both lookups go through line_no: a line already
// gone would pass for one of a cash sale and return true with nothing changed.
bool Database::takeDeletedLineOffPayment(qint64 no, Money toplam)
{
    // Locks the sale's payment row first, so that two lines of one sale deleted at two tills
    // take their turns and the second reads what the first left.
    QSqlQuery *lock = statement(QStringLiteral(
        "UPDATE sale_payments SET kind = kind"
        " WHERE sale_id = (SELECT sale_id FROM sale_lines WHERE line_no = ?)"));
    if (!run(lock, {no}))
        return false;
    if (lock->numRowsAffected() == 0)
        return true;  // a line of a cash sale
    QSqlQuery *read = statement(QStringLiteral(
        "SELECT p.sale_id, p.cash_kurus, p.card_kurus, p.account_kurus, p.customer_no"
        " FROM sale_lines l JOIN sale_payments p ON p.sale_id = l.sale_id WHERE l.line_no = ?"));
    if (!run(read, {no}))
        return false;
    QString saleId;
    Money cash, card, account;
    // What is still to be taken off; each min below caps a share at what that part holds. A line
    // of 50,00 on a sale paid 20,00 on account, 10,00 in cash and 40,00 by card takes off 20,00,
    // 10,00 and 20,00, leaving 20,00 on the card.
    Money left = toplam;
    qint64 customerNo = 0;
    {
        const ReadingDone done(*read);
        // A missing row is no failure in itself: the result is true unless the read reported an
        // error.
        if (!read->next())
            return readWithoutError(*read);
        saleId = read->value(0).toString();
        cash = moneyOf(read->value(1));
        card = moneyOf(read->value(2));
        account = moneyOf(read->value(3));
        customerNo = read->value(4).toLongLong();
        if (!readWithoutError(*read))
            return false;
    }
    // What the customer owes goes first, then the cash handed back, then the card refund.
    const Money offAccount = std::min(left, account);
    left -= offAccount;
    const Money offCash = std::min(left, cash);
    left -= offCash;
    const Money offCard = std::min(left, card);
    if (!run(statement(QStringLiteral("UPDATE sale_payments SET cash_kurus = ?, card_kurus = ?,"
                                      " account_kurus = ? WHERE sale_id = ?")),
             {kurusOf(cash - offCash), kurusOf(card - offCard), kurusOf(account - offAccount),
              saleId}))
        return false;
    // Without a share on account there is no balance to lower, and customer_no may be NULL.
    if (offAccount == Money())
        return true;
    return run(statement(QStringLiteral("UPDATE customers SET balance_kurus = balance_kurus - ?"
                                        " WHERE no = ?")),
               {kurusOf(offAccount), customerNo});
}

// Lines of sales without a payment row are absent from the map, so a missing key is no error. In
// SQLite, CROSS JOIN keeps the written table order, which makes the search start from the
// payments.
DbResult<std::map<qint64, PaymentKind>> Database::paymentKindsOfLinesInRange(const QDateTime &from,
                                                                           const QDateTime &to)
{
    DbResult<std::map<qint64, PaymentKind>> result;
    // Read from the sales not paid in cash, which are few beside the range's lines: a sale is
    // paid at the moment of its first line, so its lines lie in the range only when it was
    // paid at most a day before the range begins.
    QSqlQuery *query = statement(QStringLiteral(
        "SELECT s.no, p.kind FROM sale_payments p CROSS JOIN sale_lines l CROSS JOIN satislar s"
        " WHERE p.paid_at BETWEEN ? AND ? AND l.sale_id = p.sale_id AND s.no = l.line_no"
        " AND s.tarih BETWEEN ? AND ?"));
    // For a range from 10 May 00:00, a sale begun on 9 May at 23:59 is found through the widened
    // first bound; the second pair then keeps just its lines from 10 May on.
    if (!run(query, {DateTimes::stored(from.addDays(-1)), DateTimes::stored(to),
                     DateTimes::stored(from), DateTimes::stored(to)}))
        return result;
    const ReadingDone done(*query);
    while (query->next())
        result.value.emplace(query->value(0).toLongLong(), kindOf(query->value(1).toString()));
    result.ok = readWithoutError(*query);
    return result;
}

// Four separate subqueries, because joining the two tables would count amounts more than once. A
// sale on account counts when sold and its payment when received, so the two can fall in different
// ranges.
DbResult<PaymentFigures> Database::paymentFiguresInRange(const QDateTime &from, const QDateTime &to)
{
    DbResult<PaymentFigures> result;
    QSqlQuery *query = statement(QStringLiteral(
        "SELECT (SELECT sum(card_kurus) FROM sale_payments WHERE paid_at BETWEEN ? AND ?),"
        " (SELECT sum(account_kurus) FROM sale_payments WHERE paid_at BETWEEN ? AND ?),"
        " (SELECT sum(cash_kurus) FROM account_payments WHERE paid_at BETWEEN ? AND ?),"
        " (SELECT sum(card_kurus) FROM account_payments WHERE paid_at BETWEEN ? AND ?)"));
    const QString start = DateTimes::stored(from);
    const QString end = DateTimes::stored(to);
    if (!run(query, {start, end, start, end, start, end, start, end}))
        return result;
    const ReadingDone done(*query);
    if (query->next())
        result.value = {moneyOf(query->value(0)), moneyOf(query->value(1)),
                        moneyOf(query->value(2)), moneyOf(query->value(3))};
    result.ok = readWithoutError(*query);
    return result;
}

DbResult<std::vector<Customer>> Database::customerList()
{
    return readRows<Customer>(
        statement(QStringLiteral("SELECT %1 FROM customers ORDER BY no").arg(customerColumns)), {},
        customerFrom);
}

// ok with an empty value means no such customer, ok false a failed read; chargeAccount depends on
// the difference.
DbResult<std::optional<Customer>> Database::customerByNo(qint64 no)
{
    DbResult<std::optional<Customer>> result;
    const DbResult<std::vector<Customer>> rows = readRows<Customer>(
        statement(QStringLiteral("SELECT %1 FROM customers WHERE no = ?").arg(customerColumns)),
        {no}, customerFrom);
    result.ok = rows.ok;
    if (rows.ok && !rows.value.empty())
        result.value = rows.value.front();
    return result;
}

bool Database::insertCustomer(const Customer &customer, const QString &writeId)
{
    return writeOnce(writeId, QDateTime::currentDateTime(), [&](bool &) {
        return run(statement(QStringLiteral("INSERT INTO customers (name, phone, limit_kurus)"
                                            " VALUES (?, ?, ?)")),
                   {storedText(customer.name), storedText(customer.phone),
                    limitValue(customer.limit)});
    });
}

// Leaves the balance out: charges and payments change it relative to the stored value, and writing
// a caller's older copy could undo one made meanwhile. An unknown number changes no row and gives
// false.
bool Database::updateCustomer(const Customer &customer)
{
    QSqlQuery *query = statement(QStringLiteral("UPDATE customers SET name = ?, phone = ?,"
                                                " limit_kurus = ? WHERE no = ?"));
    return run(query, {storedText(customer.name), storedText(customer.phone),
                       limitValue(customer.limit), customer.no})
           && query->numRowsAffected() == 1;
}

// Both writes go to writeOnce as one action. The order matters: for an unknown customer the update
// changes no row, so no payment row is inserted and the action reports failure.
bool Database::receiveAccountPayment(qint64 customerNo, Money cash, Money card,
                                     const QDateTime &moment, const QString &takenBy,
                                     const QString &paymentId)
{
    return writeOnce(paymentId, moment, [&](bool &) {
        QSqlQuery *lower = statement(QStringLiteral(
            "UPDATE customers SET balance_kurus = balance_kurus - ? WHERE no = ?"));
        return run(lower, {kurusOf(cash + card), customerNo}) && lower->numRowsAffected() == 1
               && run(statement(QStringLiteral("INSERT INTO account_payments (customer_no,"
                                               " paid_at, cash_kurus, card_kurus, taken_by)"
                                               " VALUES (?, ?, ?, ?, ?)")),
                      {customerNo, DateTimes::stored(moment), kurusOf(cash), kurusOf(card),
                       takenBy});
    });
}

// Balances are summed from zero over the whole history, so leaving out older rows would shift the
// later ones. takeDeletedLineOffPayment has already lowered account_kurus for deleted lines, so a
// sale shows what is left of it.
DbResult<std::vector<AccountMovement>> Database::accountStatement(qint64 customerNo)
{
    // Within one second a sale comes before a payment, as a customer pays for what was bought,
    // and payments come in the order they were received; a return comes after both, as goods
    // come back after they were bought.
    StoredMoments moments;
    DbResult<std::vector<AccountMovement>> result = readRows<AccountMovement>(
        statement(QStringLiteral("SELECT paid_at, 0 AS turn, 0 AS received, account_kurus, 0, 0,"
                                 " 0 AS returned, CAST(NULL AS BIGINT) AS till_no,"
                                 " CAST(NULL AS BIGINT) AS number"
                                 " FROM sale_payments WHERE customer_no = ?"
                                 " UNION ALL SELECT paid_at, 1, no, 0, cash_kurus, card_kurus, 0,"
                                 " NULL, NULL FROM account_payments WHERE customer_no = ?"
                                 " UNION ALL SELECT returned_at, 2, 0, 0, 0, 0, account, till_no,"
                                 " number FROM returns WHERE customer_no = ? AND account > 0"
                                 " ORDER BY 1, 2, 3")),
        {customerNo, customerNo, customerNo}, [&moments](const QSqlQuery &query) {
            const Money cash = moneyOf(query.value(4));
            const Money card = moneyOf(query.value(5));
            AccountMovement movement;
            movement.moment = moments(QStringView(query.value(0).toString()));
            movement.sold = moneyOf(query.value(3));
            movement.paid = cash + card;
            // Sale and return rows have zero in both amounts, so paidBy tells something only where
            // paid is not zero.
            movement.paidBy = SalePayment{cash, card, Money(), 0}.kind();
            movement.returned = moneyOf(query.value(6));
            if (!query.value(7).isNull() && !query.value(8).isNull())
                movement.returnNumber =
                    SaleNumber{query.value(7).toInt(), query.value(8).toLongLong()};
            return movement;
        });
    Money balance;
    // Relies on the order of the query: a sale of 100,00, a payment of 40,00 and a return of 10,00
    // give balances of 100,00, 60,00 and 50,00.
    for (AccountMovement &movement : result.value) {
        balance += movement.sold - movement.paid - movement.returned;
        movement.balance = balance;
    }
    return result;
}
