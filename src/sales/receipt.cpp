/*
 * Composes the text of a receipt from the cell texts of a cart: a head, two lines for each row and
 * a foot, gathered in a list and joined at the end. Row amounts are parsed only to be written anew
 * with their unit, while the total goes in as given.
 */
#include "sales/receipt.h"

#include "common/datetimes.h"
#include "common/numbertext.h"

namespace {

const QString unit = QStringLiteral("T.L.");

// "2 X 1,50 T.L. = 3,00 T.L."; an empty row (the entry row) gives an empty line.
QString quantityLine(const ReceiptRow &row)
{
    const auto quantity = NumberText::parse(row.quantity);
    const auto price = NumberText::parse(row.price);
    const auto lineTotal = NumberText::parse(row.lineTotal);
    // One text that does not parse empties the whole line. A quantity or price of 0 does parse and
    // is printed.
    if (!quantity || !price || !lineTotal)
        return QString();
    return NumberText::plain(*quantity) + QStringLiteral(" X ")
           + NumberText::groupedWithUnit(*price, unit) + QStringLiteral(" = ")
           + NumberText::groupedWithUnit(*lineTotal, unit);
}

} // namespace

QString buildReceipt(const QDateTime &moment, const QList<ReceiptRow> &rows, const QString &total)
{
    QStringList lines{QString(),
                      QStringLiteral(" Tarih ") + DateTimes::shortDate(moment.date()),
                      QStringLiteral(" Saat ") + DateTimes::longTime(moment.time()),
                      QStringLiteral("Müşteri :") + QStringLiteral("PEŞİN MÜŞTERİ"),
                      QString()};
    for (const ReceiptRow &row : rows) {
        lines.append(row.name);
        // Appended even when empty, so an entry row adds two blank lines.
        lines.append(quantityLine(row));
    }
    lines.append(QString());
    lines.append(QStringLiteral("\tTOPLAM TUTAR  :\t") + total);
    lines.append(QString());
    lines.append(QStringLiteral("\tTEŞEKKÜR EDERİZ"));
    return lines.join(QStringLiteral("\r\n"));
}
