/*
 * Copies one shop's rows from one open database into another as a single write transaction on the
 * target. copyShop() joins ourTables() and keptTables() into one list, refuses a target where a
 * listed table holds a row, runs copyTable() on each entry in turn and carryTills() last. For
 * keyed tables the source engine's key counter is set in the target too. The order of the list
 * also decides which field of ShopCopyResult receives each count. An error once the transaction
 * has begun rolls it back and returns only the problem.
 */
#include "data/shopcopy.h"

#include "data/database.h"
#include "data/passwords.h"
#include "data/tables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace {

// Kept beside our three tables: the identity of every stored sale (a sale retried after a lost
// connection is not stored twice, and the Z report counts the sales by them), the lines deleted
// from the sales report, how the sales not paid in cash were paid (with their lines), and the
// customers' accounts with the payments received on them; the products' KDV rates, the rate
// changes planned and the rate of every sale line; the products' groups; the number each sale's receipt showed;
// the returns with their lines, and what came back of each sold line and each sale's payment.
struct KeptTable {
    // The first column listed orders the reading, and in a keyed table it must be the numeric key,
    // because copyTable() takes the highest key from column 0. A column left out of the list is
    // not copied.
    TableColumns columns;
    bool keyed = false;  // numbered by a key counter of its own
};

// The order here is tied to the counts in copyShop(): a table added or moved here needs its count
// added or moved there. The array size must grow with the list as well. Too many entries do not
// compile, but too few leave entries with an empty table name at the end.
const std::array<KeptTable, 19> &keptTables()
{
    static const std::array<KeptTable, 19> tables = {{
        {{QStringLiteral("stored_sales"), {QStringLiteral("sale_id"), QStringLiteral("stored_at")}}},
        {{QStringLiteral("deleted_sale_lines"),
          {QStringLiteral("no"), QStringLiteral("tarih"), QStringLiteral("barkod"),
           QStringLiteral("urun"), QStringLiteral("adet"), QStringLiteral("fiyat"),
           QStringLiteral("alis"), QStringLiteral("kar"), QStringLiteral("toplam"),
           QStringLiteral("satis"), QStringLiteral("deleted_at"), QStringLiteral("deleted_by")}}},
        {{QStringLiteral("customers"),
          {QStringLiteral("no"), QStringLiteral("name"), QStringLiteral("phone"),
           QStringLiteral("limit_kurus"), QStringLiteral("balance_kurus")}},
         true},
        {{QStringLiteral("sale_payments"),
          {QStringLiteral("sale_id"), QStringLiteral("paid_at"), QStringLiteral("kind"),
           QStringLiteral("cash_kurus"), QStringLiteral("card_kurus"),
           QStringLiteral("account_kurus"), QStringLiteral("customer_no")}}},
        {{QStringLiteral("sale_lines"), {QStringLiteral("line_no"), QStringLiteral("sale_id")}}},
        {{QStringLiteral("account_payments"),
          {QStringLiteral("no"), QStringLiteral("customer_no"), QStringLiteral("paid_at"),
           QStringLiteral("cash_kurus"), QStringLiteral("card_kurus"),
           QStringLiteral("taken_by")}},
         true},
        {{QStringLiteral("urun_kdv"),
          {QStringLiteral("urun_no"), QStringLiteral("kdv"), QStringLiteral("set_on")}}},
        {{QStringLiteral("urun_gruplari"), {QStringLiteral("urun_no"), QStringLiteral("grup")}}},
        {{QStringLiteral("kdv_plans"),
          {QStringLiteral("no"), QStringLiteral("from_day"), QStringLiteral("from_rate"),
           QStringLiteral("to_rate")}},
         true},
        {{QStringLiteral("sale_kdv"),
          {QStringLiteral("line_no"), QStringLiteral("sale_id"), QStringLiteral("kdv")}}},
        {{QStringLiteral("sale_numbers"),
          {QStringLiteral("sale_id"), QStringLiteral("till_no"), QStringLiteral("number")}}},
        {{QStringLiteral("returns"),
          {QStringLiteral("return_id"), QStringLiteral("returned_at"), QStringLiteral("sale_id"),
           QStringLiteral("till_no"), QStringLiteral("number"), QStringLiteral("reason"),
           QStringLiteral("returned_by"), QStringLiteral("cash"), QStringLiteral("card"),
           QStringLiteral("account"), QStringLiteral("customer_no")}}},
        {{QStringLiteral("return_lines"),
          {QStringLiteral("no"), QStringLiteral("return_id"), QStringLiteral("line_no"),
           QStringLiteral("barkod"), QStringLiteral("urun"), QStringLiteral("adet"),
           QStringLiteral("toplam"), QStringLiteral("kdv")}},
         true},
        {{QStringLiteral("returned_quantities"),
          {QStringLiteral("line_no"), QStringLiteral("thousandths"), QStringLiteral("kurus")}}},
        {{QStringLiteral("refunded_sales"),
          {QStringLiteral("sale_id"), QStringLiteral("cash"), QStringLiteral("card"),
           QStringLiteral("account")}}},
        // The shop's campaigns and what each covers.
        {{QStringLiteral("campaigns"),
          {QStringLiteral("no"), QStringLiteral("name"), QStringLiteral("kind"),
           QStringLiteral("first_day"), QStringLiteral("last_day"), QStringLiteral("from_time"),
           QStringLiteral("to_time"), QStringLiteral("weekdays"), QStringLiteral("percent"),
           QStringLiteral("amount_kurus"), QStringLiteral("item_count"),
           QStringLiteral("pay_count")}},
         true},
        {{QStringLiteral("campaign_items"),
          {QStringLiteral("campaign_no"), QStringLiteral("line"), QStringLiteral("barkod"),
           QStringLiteral("grup")}}},
        // Sales put aside at the till, waiting for their customer, go with the shop.
        {{QStringLiteral("parked_sales"),
          {QStringLiteral("park_id"), QStringLiteral("sale_id"), QStringLiteral("till"),
           QStringLiteral("cashier"), QStringLiteral("parked_at"), QStringLiteral("note"),
           QStringLiteral("total_kurus"), QStringLiteral("taken_by"), QStringLiteral("taken_at"),
           QStringLiteral("taken_till"), QStringLiteral("cleared_at"), QStringLiteral("cleared_by"),
           QStringLiteral("cleared_reason")}}},
        {{QStringLiteral("parked_lines"),
          {QStringLiteral("park_id"), QStringLiteral("line"), QStringLiteral("barkod"),
           QStringLiteral("urun"), QStringLiteral("adet"), QStringLiteral("fiyat"),
           QStringLiteral("alis"), QStringLiteral("satis"), QStringLiteral("kdv")}}},
    }};
    return tables;
}

// The outcome of one table. An empty problem means every row went over; otherwise rows counts only
// those written before the failure. highestKey has a meaning for keyed tables only, since column 0
// of the others may be a text such as a sale's identity.
struct TableCopy {
    qint64 rows = 0;
    qint64 highestKey = 0;
    QString problem;
};

// -1 when the table cannot be read.
qint64 rowCount(Database &db, const QString &table)
{
    QSqlQuery query(db.sql());
    // A table name cannot be bound as a parameter, so it is joined into the statement. The names
    // passed in come from ourTables() and keptTables().
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Copies every row; with `keyed`, also works out the highest key the source ever issued.
TableCopy copyTable(Database &from, Database &to, const TableColumns &table, bool keyed)
{
    TableCopy copy;
    const QString columns = table.columns.join(QStringLiteral(", "));
    QSqlQuery read(from.sql());
    // Forward only, set before the query runs, keeps Qt from caching the rows already read, which
    // matters for a long table of sale lines.
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(columns, table.table, table.columns.front()))) {
        copy.problem = read.lastError().text();
        return copy;
    }
    // One placeholder per column, in the order of the column list: stored_sales gives "INSERT INTO
    // stored_sales (sale_id, stored_at) VALUES (?, ?)". The SELECT uses the same list, so a
    // column's index is the same for reading and for binding.
    QStringList placeholders;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        placeholders << QStringLiteral("?");
    QSqlQuery write(to.sql());
    if (!write.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table.table, columns, placeholders.join(QStringLiteral(", "))))) {
        copy.problem = write.lastError().text();
        return copy;
    }
    // A server takes only hashes for passwords: a plain one of an older kelo.db goes over hashed,
    // so that its user still logs in with it.
    const bool hashesPasswords = to.engine()->isServer() && table.table == u"kullanici";
    while (read.next()) {
        for (int column = 0; column < int(table.columns.size()); ++column) {
            const QVariant value = read.value(column);
            // A value that is already a hash goes over unchanged; hashing it again would lock its
            // user out. Between two databases that are not servers, passwords are copied exactly
            // as stored.
            const bool plainPassword = hashesPasswords && table.columns[column] == u"sifre"
                                       && !Passwords::isHashed(value.toString());
            write.bindValue(column, plainPassword ? Passwords::hash(value.toString()) : value);
        }
        // The first row refused ends the table. The rows written before it stay in the open
        // transaction until copyShop() rolls it back.
        if (!write.exec()) {
            copy.problem = write.lastError().text();
            return copy;
        }
        ++copy.rows;
        copy.highestKey = std::max(copy.highestKey, read.value(0).toLongLong());
    }
    // next() returns false both at the end of the rows and on a read error. Without this check a
    // table cut short by an error would pass as complete and be committed.
    if (read.lastError().isValid())
        copy.problem = read.lastError().text();
    if (!keyed)
        return copy;
    // The rows alone do not show keys that were deleted. If customers holds 1, 2 and 5 but the
    // source has issued 7, the rows give 5 and the counter gives 7, so 7 is carried over and no
    // new customer receives 6 or 7.
    const DbResult<qint64> issued = from.engine()->highestKeyIssued(from.sql(), table.table);
    if (!issued.ok)
        copy.problem = QStringLiteral("%1: key counter not readable").arg(table.table);
    copy.highestKey = std::max(copy.highestKey, issued.value);
    return copy;
}

// Every till of the shop keeps its number and goes on counting its receipts where it stopped,
// and a till added after the move gets a number none had: no receipt's number is given again.
// The target has its till 1 already (every database is made with it).
bool carryTills(Database &from, Database &to, QString &problem)
{
    QSqlQuery read(from.sql());
    if (!read.exec(QStringLiteral("SELECT till_no, claimed_at, last_number FROM tills"
                                  " ORDER BY till_no"))) {
        problem = QStringLiteral("tills: %1").arg(read.lastError().text());
        return false;
    }
    QSqlQuery write(to.sql());
    // The target's own row for till 1 would make a plain INSERT fail on its key. On that conflict
    // the row takes the source's claim time and last receipt number instead.
    if (!write.prepare(QStringLiteral("INSERT INTO tills (till_no, claimed_at, last_number)"
                                      " VALUES (?, ?, ?) ON CONFLICT (till_no) DO UPDATE"
                                      " SET claimed_at = excluded.claimed_at,"
                                      " last_number = excluded.last_number"))) {
        problem = QStringLiteral("tills: %1").arg(write.lastError().text());
        return false;
    }
    // Starts at 1 because till 1 exists in the target whatever the source holds.
    qint64 highest = 1;
    while (read.next()) {
        for (int column = 0; column < 3; ++column)
            write.bindValue(column, read.value(column));
        if (!write.exec()) {
            problem = QStringLiteral("tills: %1").arg(write.lastError().text());
            return false;
        }
        highest = std::max(highest, read.value(0).toLongLong());
    }
    const DbResult<qint64> issued =
        from.engine()->highestKeyIssued(from.sql(), QStringLiteral("tills"));
    // The larger of the two numbers wins. With tills 1 and 3 left in the source and 4 issued
    // earlier, the counter is set to 4, so a new till does not become 4 again.
    if (!issued.ok
        || !to.engine()->setHighestKeyIssued(to.sql(), QStringLiteral("tills"),
                                             std::max(highest, issued.value))) {
        problem = QStringLiteral("tills: key counter not carried over");
        return false;
    }
    return true;
}

}  // namespace

ShopCopyResult copyShop(Database &from, Database &to)
{
    ShopCopyResult result;
    if (!from.isOpen() || !to.isOpen()) {
        result.problem = !from.isOpen() ? from.problemMessage() : to.problemMessage();
        return result;
    }
    std::vector<KeptTable> tables;
    // Our own tables come first and are all numbered by a key counter. The counts below rely on
    // this order.
    for (const TableColumns &table : ourTables())
        tables.push_back({table, true});
    tables.insert(tables.end(), keptTables().begin(), keptTables().end());
    for (const KeptTable &kept : tables) {
        const TableColumns &table = kept.columns;
        const qint64 rows = rowCount(to, table.table);
        // Both a table with rows and one that cannot be read (-1) refuse the target, before
        // anything is written. The tills table is not in the list, as its row 1 would make every
        // target look filled.
        if (rows != 0) {
            result.problem = rows < 0 ? QStringLiteral("%1 could not be read in the target")
                                            .arg(table.table)
                                      : QStringLiteral("the target is not empty: %1 holds %2 rows")
                                            .arg(table.table)
                                            .arg(rows);
            return result;
        }
    }
    QSqlQuery control(to.sql());
    // The copying queries run on this same connection, so all their writes, the key counters
    // included, belong to the transaction begun here.
    if (!control.exec(to.engine()->beginWrite())) {
        result.problem = control.lastError().text();
        return result;
    }
    // One pointer per table, in the order of the joined list: three for ourTables(), then nineteen
    // for keptTables(). The assertion below compares only the number, 22, so two entries swapped
    // would compile and report each other's counts.
    qint64 *const counts[] = {&result.products,     &result.saleLines, &result.users,
                              &result.sales,        &result.deletedLines, &result.customers,
                              &result.paidSales,    &result.linkedSaleLines,
                              &result.accountPayments, &result.productRates,
                              &result.productGroups,
                              &result.kdvPlans,     &result.ratedSaleLines,
                              &result.numberedSales,
                              &result.returns,      &result.returnLines,
                              &result.returnedSaleLines, &result.refundedSales,
                              &result.campaigns,    &result.campaignItems,
                              &result.parkedSales,  &result.parkedLines};
    static_assert(std::size(counts) == std::tuple_size_v<std::decay_t<decltype(ourTables())>>
                                           + std::tuple_size_v<std::decay_t<decltype(keptTables())>>,
                  "a count for every table copied");
    int index = 0;
    for (const KeptTable &kept : tables) {
        const TableColumns &table = kept.columns;
        const TableCopy copy = copyTable(from, to, table, kept.keyed);
        // The counter is written only after the table's rows went over completely. A failure here
        // and a failure of the copy both leave through the same rollback below.
        if (copy.problem.isEmpty() && kept.keyed
            && !to.engine()->setHighestKeyIssued(to.sql(), table.table, copy.highestKey))
            result.problem = QStringLiteral("%1: key counter not written").arg(table.table);
        if (!copy.problem.isEmpty())
            result.problem = QStringLiteral("%1: %2").arg(table.table, copy.problem);
        if (!result.problem.isEmpty()) {
            control.exec(QStringLiteral("ROLLBACK"));
            // A fresh result is returned so that the counts gathered so far, whose rows were just
            // rolled back, read 0.
            return {false, result.problem};
        }
        *counts[index++] = copy.rows;
    }
    if (!carryTills(from, to, result.problem)) {
        control.exec(QStringLiteral("ROLLBACK"));
        return {false, result.problem};
    }
    if (!control.exec(QStringLiteral("COMMIT"))) {
        // The error is read before ROLLBACK runs on the same query object, which would replace it.
        result.problem = control.lastError().text();
        control.exec(QStringLiteral("ROLLBACK"));
        return {false, result.problem};
    }
    // Set only after COMMIT has succeeded, so a caller that sees ok can rely on the counts being
    // stored rows.
    result.ok = true;
    return result;
}
