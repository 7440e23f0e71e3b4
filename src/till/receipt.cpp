#include "till/receipt.h"

#include "common/datetimes.h"
#include "common/numbertext.h"

namespace {

const QString unit = QStringLiteral("T.L.");

// A name as one receipt line: a product name read from a spreadsheet may hold a line break
// (or a tab), which would split its row or shift the columns on paper.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    return text;
}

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

} // namespace

QString buildReceipt(const QDateTime &moment, const std::vector<SaleLine> &sold, Money total,
                     const std::optional<ReceiptPayment> &paid)
{
    const bool onAccount = paid && paid->payment.kind() == PaymentKind::Account;
    QStringList lines{QString(),
                      QStringLiteral(" Tarih ") + DateTimes::shortDate(moment.date()),
                      QStringLiteral(" Saat ") + DateTimes::longTime(moment.time()),
                      QStringLiteral("Müşteri :")
                          + (onAccount ? oneLine(paid->customer) : QStringLiteral("PEŞİN MÜŞTERİ")),
                      QString()};
    for (const SaleLine &line : sold) {
        lines.append(oneLine(line.urun));
        lines.append(quantityLine(line));
    }
    // The cart's empty entry row has always printed as two empty lines.
    lines.append(QString());
    lines.append(QString());
    lines.append(QString());
    lines.append(QStringLiteral("\tTOPLAM TUTAR  :\t") + NumberText::ungrouped(total));
    if (paid)
        lines.append(paymentLines(*paid));
    lines.append(QString());
    lines.append(QStringLiteral("\tTEŞEKKÜR EDERİZ"));
    return lines.join(QStringLiteral("\r\n"));
}
