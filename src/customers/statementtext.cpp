/*
 * Words account movements and lays out the printed statement. movementText() serves both the grid
 * in ekstre and statementText(), so screen and paper name a movement alike. Neither function reads
 * the database or keeps state.
 */
#include "customers/statementtext.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "customers/customergrid.h"

#include <QStringList>

// The order of the tests decides: a returned amount makes it a return whatever else is set, then
// nothing paid means a sale, and only what remains is worded by its payment kind.
QString movementText(const AccountMovement &movement)
{
    if (movement.returned != Money())
        return movement.returnNumber ? QStringLiteral("İADE ") + movement.returnNumber->text()
                                     : QStringLiteral("İADE");
    if (movement.paid == Money())
        return QStringLiteral("VERESİYE SATIŞ");
    switch (movement.paidBy) {
    case PaymentKind::Card:
        return QStringLiteral("TAHSİLAT KART");
    case PaymentKind::Split:
        return QStringLiteral("TAHSİLAT NAKİT + KART");
    // Listed without a default, so compilers that check enum switches can point out a newly added
    // kind.
    case PaymentKind::Cash:
    case PaymentKind::Account:
        break;
    }
    return QStringLiteral("TAHSİLAT NAKİT");
}

QString statementText(const QDateTime &printedAt, const Customer &customer,
                      const std::vector<AccountMovement> &movements)
{
    // Blank for zero, but the balance bypasses this and is printed even when it is zero.
    const auto amount = [](Money value) {
        return value == Money() ? QString() : NumberText::grouped(value);
    };
    QStringList lines{QString(),
                      QStringLiteral(" MÜŞTERİ HESAP EKSTRESİ"),
                      QStringLiteral(" Tarih ") + DateTimes::shortDate(printedAt.date())
                          + QStringLiteral(" Saat ") + DateTimes::longTime(printedAt.time()),
                      QString(),
                      QStringLiteral("Müşteri : ") + customer.name,
                      QStringLiteral("Telefon : ") + customer.phone,
                      QStringLiteral("Limit   : ") + CustomerGrid::limitText(customer.limit),
                      QString(),
                      QStringLiteral("TARİH\tİŞLEM\tBORÇ\tÖDEME\tBAKİYE")};
    // An empty amount keeps its tab, so a sale's balance still falls in the fifth column.
    for (const AccountMovement &movement : movements)
        lines << QStringList{DateTimes::dateWithTime(movement.moment), movementText(movement),
                             amount(movement.sold), amount(movement.credited()),
                             NumberText::grouped(movement.balance)}
                     .join(u'\t');
    // The closing figure is the customer's stored balance, so it is printed even without
    // movements.
    lines << QString()
          << QStringLiteral("\tBAKİYE  :\t") + NumberText::grouped(customer.balance);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n");
}
