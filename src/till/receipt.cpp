#include "till/receipt.h"

#include "common/datetimes.h"
#include "common/kdv.h"
#include "common/numbertext.h"
#include "common/oneline.h"

namespace {

const QString unit = QStringLiteral("T.L.");

// "2 X 1,50 T.L. = 3,00 T.L.".
QString quantityLine(const SaleLine &line)
{
    return NumberText::plain(Quantity::fromNumber(line.adet)) + QStringLiteral(" X ")
           + NumberText::groupedWithUnit(Money::fromNumber(line.fiyat), unit)
           + QStringLiteral(" = ")
           + NumberText::groupedWithUnit(Money::fromNumber(line.toplam), unit);
}

// The lines under the total that say how the sale was paid.
QStringList paymentLines(const ReceiptPayment &paid)
{
    const PaymentKind kind = paid.payment.kind();
    QStringList lines{QStringLiteral("\tÖDEME         :\t") + paymentKindText(kind)};
    if (kind == PaymentKind::Split) {
        lines << QStringLiteral("\tNAKİT         :\t") + NumberText::grouped(paid.payment.cash)
              << QStringLiteral("\tKREDİ KARTI   :\t") + NumberText::grouped(paid.payment.card);
    }
    if (kind == PaymentKind::Account)
        lines << QStringLiteral("\tHESAP BAKİYESİ:\t") + NumberText::grouped(paid.balance);
    return lines;
}

// A label and its figure as the total lines lay them out: the label from the first tab stop, 15
// characters wide, the figure from the third, so that the figures stand under one another on the
// page printer and on a 32-column roll alike.
QString totalLine(const QString &label, Money figure)
{
    return u'\t' + label.leftJustified(14, u' ') + QStringLiteral(":\t")
           + NumberText::ungrouped(figure);
}

// Per rate the base and the KDV, two lines (one line would not fit a 58 mm roll once a base
// reaches four figures), then the KDV in all. Lines sold before rates were kept say nothing.
QStringList kdvLines(const std::vector<SaleLine> &sold)
{
    std::vector<Kdv::RateTotal> lineTotals;
    lineTotals.reserve(sold.size());
    for (const SaleLine &line : sold)
        lineTotals.push_back({line.kdv, Money::fromNumber(line.toplam)});
    QStringList lines;
    Money kdvInAll;
    for (const Kdv::Share &share : Kdv::ofReceipt(lineTotals)) {
        if (!share.rate)
            continue;
        const QString rate = QStringLiteral("KDV %") + QString::number(*share.rate);
        lines << totalLine(rate + QStringLiteral(" MATRAH"), share.base)
              << totalLine(rate, share.kdv);
        kdvInAll += share.kdv;
    }
    if (!lines.isEmpty())
        lines << totalLine(QStringLiteral("TOPLAM KDV"), kdvInAll);
    return lines;
}

}  // namespace

QString buildReceipt(const QDateTime &moment, const std::vector<SaleLine> &sold, Money total,
                     const QString &slipNote, const std::optional<ReceiptPayment> &paid)
{
    const bool onAccount = paid && paid->payment.kind() == PaymentKind::Account;
    QStringList lines{QString(), QStringLiteral(" Tarih ") + DateTimes::shortDate(moment.date()),
                      QStringLiteral(" Saat ") + DateTimes::longTime(moment.time()),
                      QStringLiteral("Müşteri :")
                          + (onAccount ? onOneLine(paid->customer)
                                       : QStringLiteral("PEŞİN MÜŞTERİ")),
                      QString()};
    for (const SaleLine &line : sold) {
        lines.append(onOneLine(line.urun));
        lines.append(quantityLine(line));
    }
    // The cart's empty entry row has always printed as two empty lines.
    lines.append(QString());
    lines.append(QString());
    lines.append(QString());
    lines.append(totalLine(QStringLiteral("TOPLAM TUTAR"), total));
    if (paid)
        lines.append(paymentLines(*paid));
    lines.append(kdvLines(sold));
    lines.append(QString());
    lines.append(QStringLiteral("\tTEŞEKKÜR EDERİZ"));
    lines.append(u'\t' + onOneLine(slipNote));
    return lines.join(QStringLiteral("\r\n"));
}
