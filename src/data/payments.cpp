/*
 * Tells how a sale was paid from which of its three amounts are not zero, and gives each kind its
 * Turkish label.
 */
#include "data/payments.h"

PaymentKind SalePayment::kind() const
{
    if (account != Money())
        return PaymentKind::Account;
    // No card part means cash, so a payment of zero is cash too.
    if (card == Money())
        return PaymentKind::Cash;
    return cash == Money() ? PaymentKind::Card : PaymentKind::Split;
}

QString paymentKindText(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Card:
        return QStringLiteral("KREDİ KARTI");
    case PaymentKind::Split:
        return QStringLiteral("NAKİT + KART");
    case PaymentKind::Account:
        return QStringLiteral("VERESİYE");
    case PaymentKind::Cash:
        break;
    }
    return QStringLiteral("NAKİT");
}
