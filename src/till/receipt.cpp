/*
 * Lays a sale out as plain text, one list entry per printed line, joined at the end. buildReceipt
 * goes over the sold lines twice: first to print each one and add up what the campaigns saved,
 * then to hand the totals by rate to ReceiptLines::kdv. Stored line totals already have their
 * saving taken off, so the helpers add it back for the quantity line and print it as a line of its
 * own. The grand total is printed as the caller gives it, not added up here.
 */
#include "till/receipt.h"

#include "common/datetimes.h"
#include "common/kdv.h"
#include "common/numbertext.h"
#include "common/oneline.h"
#include "hardware/escpos.h"
#include "till/receiptlines.h"

#include <algorithm>

namespace {

const QString unit = QStringLiteral("T.L.");
constexpr int rollWidth = EscPos::widths[0];  // the narrowest roll: a saving's line fits it

// Zero when the line has no saving, so that quantityLine can add the result without a check.
Money savingOf(const SaleLine &line)
{
    return line.saving ? line.saving->amount : Money();
}

// "2 X 1,50 T.L. = 3,00 T.L.": the line before its saving, which the next line takes off.
QString quantityLine(const SaleLine &line)
{
    // toplam is what the customer pays after the saving. For 2 at 12,50 with 5,00 saved it holds
    // 20,00; adding the 5,00 gives the 25,00 that quantity times price leads the reader to expect.
    const Money beforeSaving = Money::fromNumber(line.toplam) + savingOf(line);
    return NumberText::plain(Quantity::fromNumber(line.adet)) + QStringLiteral(" X ")
           + NumberText::groupedWithUnit(Money::fromNumber(line.fiyat), unit)
           + QStringLiteral(" = ") + NumberText::groupedWithUnit(beforeSaving, unit);
}

// " 3 AL 2 ÖDE               -12,50": the campaign's name cut where it would meet the figure.
QString savingLine(const SaleSaving &saving)
{
    const QString figure = u'-' + NumberText::grouped(saving.amount);
    // The 2 are the leading space and the one before the figure. On 32 columns "-12,50" takes 6,
    // which leaves 24 for the name. The floor of 0 matters because QString::left returns the whole
    // text for a negative length.
    const int room = std::max(0, int(rollWidth - figure.size() - 2));
    return u' ' + onOneLine(saving.campaignName).left(room).leftJustified(room, u' ') + u' '
           + figure;
}

// The lines under the total that say how the sale was paid.
QStringList paymentLines(const ReceiptPayment &paid)
{
    const PaymentKind kind = paid.payment.kind();
    QStringList lines{QStringLiteral("\tÖDEME         :\t") + paymentKindText(kind)};
    // Only a split needs its amounts spelled out; for cash or card alone the total above already
    // says how much.
    if (kind == PaymentKind::Split) {
        lines << QStringLiteral("\tNAKİT         :\t") + NumberText::grouped(paid.payment.cash)
              << QStringLiteral("\tKREDİ KARTI   :\t") + NumberText::grouped(paid.payment.card);
    }
    if (kind == PaymentKind::Account)
        lines << QStringLiteral("\tHESAP BAKİYESİ:\t") + NumberText::grouped(paid.balance);
    return lines;
}

}  // namespace

QString buildReceipt(const QDateTime &moment, const std::optional<SaleNumber> &number,
                     const std::vector<SaleLine> &sold, Money total, const QString &slipNote,
                     const std::optional<ReceiptPayment> &paid)
{
    // Only a sale on account prints the customer's name. Other sales say PEŞİN MÜŞTERİ, even when
    // `paid` carries a name.
    const bool onAccount = paid && paid->payment.kind() == PaymentKind::Account;
    QStringList lines{QString(), QStringLiteral(" Tarih ") + DateTimes::shortDate(moment.date()),
                      QStringLiteral(" Saat ") + DateTimes::longTime(moment.time())};
    if (number)
        lines.append(QStringLiteral(" FİŞ NO: ") + number->text());
    lines << QStringLiteral("Müşteri :")
                 + (onAccount ? onOneLine(paid->customer) : QStringLiteral("PEŞİN MÜŞTERİ"))
          << QString();
    Money saved;
    for (const SaleLine &line : sold) {
        lines.append(onOneLine(line.urun));
        lines.append(quantityLine(line));
        if (line.saving) {
            lines.append(savingLine(*line.saving));
            saved += line.saving->amount;
        }
    }
    // The cart's empty entry row has always printed as two empty lines.
    lines.append(QString());
    lines.append(QString());
    lines.append(QString());
    lines.append(ReceiptLines::total(QStringLiteral("TOPLAM TUTAR"), total));
    // Left out when nothing was saved, so a sale without campaigns shows no zero gain.
    if (saved > Money())
        lines.append(ReceiptLines::total(QStringLiteral("KAZANCINIZ"), saved));
    if (paid)
        lines.append(paymentLines(*paid));
    std::vector<Kdv::RateTotal> lineTotals;
    lineTotals.reserve(sold.size());
    // The totals after savings go in, so base and KDV are worked out on what the customer pays.
    for (const SaleLine &line : sold)
        lineTotals.push_back({line.kdv, Money::fromNumber(line.toplam)});
    lines.append(ReceiptLines::kdv(lineTotals));
    lines.append(QString());
    lines.append(QStringLiteral("\tTEŞEKKÜR EDERİZ"));
    lines.append(u'\t' + onOneLine(slipNote));
    // The separator stands only between entries: the empty first entry makes the text start with a
    // line end, and the last entry gets none.
    return lines.join(QStringLiteral("\r\n"));
}
