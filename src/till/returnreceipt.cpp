#include "till/returnreceipt.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "common/oneline.h"
#include "hardware/escpos.h"
#include "till/receiptlines.h"

namespace {

constexpr int rollWidth = EscPos::widths[0];  // the narrowest roll: every line fits it

QString centred(const QString &text)
{
    return QString((rollWidth - int(text.size())) / 2, u' ') + text;
}

// A return keeps what each line gave back, not its unit price: the price is the refund over
// the quantity, to the kuruş, which is the sale's price for a line given back whole.
QString quantityLine(const ReturnLine &line)
{
    const Kurus thousandths = line.quantity.thousandths();
    const Money price =
        thousandths == 0
            ? Money()
            : Money::fromKurus(roundedDivision(line.refund.kurus() * 1000, thousandths));
    return NumberText::plain(line.quantity) + QStringLiteral(" X ") + NumberText::grouped(price)
           + QStringLiteral(" = ") + NumberText::grouped(line.refund);
}

// How the refund went back: one way on one line, a split with each part under it.
QStringList refundLines(const SalePayment &refund)
{
    const std::pair<PaymentKind, Money> parts[] = {{PaymentKind::Cash, refund.cash},
                                                   {PaymentKind::Card, refund.card},
                                                   {PaymentKind::Account, refund.account}};
    QStringList lines;
    for (const auto &[kind, amount] : parts)
        if (amount != Money())
            lines << ReceiptLines::total(paymentKindText(kind), amount);
    if (lines.size() <= 1)
        return {QStringLiteral("İADE ŞEKLİ: ") + paymentKindText(refund.kind())};
    lines.prepend(QStringLiteral("İADE ŞEKLİ:"));
    return lines;
}

}  // namespace

QString buildReturnReceipt(const Return &given, const std::optional<SaleNumber> &saleNumber)
{
    QStringList lines{QString(), centred(QStringLiteral("İADE FİŞİ")),
                      QStringLiteral(" Tarih ") + DateTimes::shortDate(given.moment.date()),
                      QStringLiteral(" Saat ") + DateTimes::longTime(given.moment.time())};
    if (given.number)
        lines << QStringLiteral(" İADE NO: ") + given.number->text();
    if (!given.saleId) {
        lines << QStringLiteral(" FİŞSİZ İADE");
        lines << ReceiptLines::wrapped(QStringLiteral("NEDEN: ") + onOneLine(given.reason),
                                       rollWidth);
    } else if (saleNumber) {
        lines << QStringLiteral(" SATIŞ FİŞİ NO: ") + saleNumber->text();
    }
    lines << QString();

    Money total;
    std::vector<Kdv::RateTotal> rateTotals;
    for (const ReturnLine &line : given.lines) {
        lines << ReceiptLines::wrapped(onOneLine(line.urun), rollWidth)
              << ReceiptLines::wrapped(quantityLine(line), rollWidth);
        total += line.refund;
        rateTotals.push_back({line.kdv, line.refund});
    }
    lines << QString() << ReceiptLines::total(QStringLiteral("İADE TOPLAMI"), total);
    lines << refundLines(given.refund);
    lines << ReceiptLines::kdv(rateTotals);
    // Room to sign above the line.
    lines << QString() << QString();
    const QString signature = QStringLiteral("MÜŞTERİ İMZA: ");
    lines << signature + QString(rollWidth - signature.size(), u'.');
    return lines.join(QStringLiteral("\r\n"));
}
