/*
 * Puts the figures of one Z report into words and lays them out as the plain text that is printed.
 * The short functions each word a count together with its amount, and zReportText sets their lines
 * among its own fixed labels, adds a KDV block for the sales and another for the returns, and
 * joins everything into one string. Amounts reach the text through inLira, so they carry the same
 * unit throughout. The functions keep no state: the text depends only on the range and the figures
 * passed in.
 */
#include "reports/zreporttext.h"

#include "common/datetimes.h"
#include "common/numbertext.h"
#include "reports/kdvfigures.h"

#include <QStringList>

QString inLira(Money amount)
{
    return NumberText::groupedWithUnit(amount, QStringLiteral("TL."));
}

QString deletedLinesText(const ZReportFigures &figures)
{
    // Both values go into one arg call, which fills the markers in a single pass, so nothing
    // inside a value can be taken for a marker.
    return QStringLiteral("%1 satır, %2")
        .arg(QString::number(figures.deletedLines), inLira(figures.deletedTurnover));
}

QString parkedSalesText(const ZReportFigures &figures)
{
    return QStringLiteral("%1 satış, %2")
        .arg(QString::number(figures.parkedSales), inLira(figures.parkedTotal));
}

QString returnsText(const ZReportFigures &figures)
{
    return QStringLiteral("%1 iade (%2 fişsiz), %3")
        .arg(QString::number(figures.returns.count),
             QString::number(figures.returns.withoutReceipt), inLira(figures.returns.total));
}

namespace {

// "KDV %20        : ": the printout's labels, as wide as its other ones.
QString labelled(const QString &label, const QString &value)
{
    // leftJustified pads a short label but does not cut a long one: "KDV %20" has 7 characters and
    // gets 8 spaces, "TOPLAM İADE KDV" has exactly 15 and gets none. A longer label would push its
    // colon out of the column.
    return label.leftJustified(15) + QStringLiteral(": ") + value;
}

// Under the heading, the turnover of each rate with its base and its KDV, then the KDV of every
// rate under `totalLabel`.
QStringList kdvLines(const QString &heading, const std::vector<Kdv::Share> &shares,
                     const QString &totalLabel)
{
    // The empty string is the blank line above the heading. Without shares the block still prints
    // its heading and its total.
    QStringList lines{QString(), heading};
    for (const Kdv::Share &share : shares) {
        // A rate of zero goes without the "KDV " prefix and shows only what rateText says for it.
        const QString rate = share.rate ? QStringLiteral("KDV ") + KdvFigures::rateText(share.rate)
                                        : KdvFigures::rateText(share.rate);
        lines << labelled(rate, inLira(share.total))
              << labelled(QStringLiteral("  Matrah"), inLira(share.base))
              << labelled(QStringLiteral("  KDV"), inLira(share.kdv));
    }
    // Totalled from the same shares as the lines above, so the total belongs to the rates printed
    // over it.
    lines << labelled(totalLabel, inLira(KdvFigures::totalKdv(shares)));
    return lines;
}

}  // namespace

QString zReportText(const QDateTime &from, const QDateTime &to, const ZReportFigures &figures)
{
    // These labels are padded by hand to 15 characters before the colon, the width labelled() pads
    // to, so a changed label needs its spaces counted again to stay in line with the KDV blocks.
    QStringList lines{
        QString(),
        DateTimes::rangeEnd(from) + QStringLiteral(" ile  ") + DateTimes::rangeEnd(to)
            + QStringLiteral(" TARİH ARASINDA "),
        QStringLiteral(" GENEL RAPOR"),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("  ÖZET  :"),
        QStringLiteral("İlk fiş Zamanı : ") + figures.firstSale,
        QStringLiteral("Son fiş Zamanı : ") + figures.lastSale,
        QString(),
        QString(),
        QStringLiteral("KASA BİLGİLERİ : "),
        QStringLiteral("Toplam satışı  : ") + inLira(figures.turnover),
        QStringLiteral("Satış sayısı   : ") + QString::number(figures.sales),
        QStringLiteral("Silinenler     : ") + deletedLinesText(figures),
        QStringLiteral("Bekleyenler    : ") + parkedSalesText(figures),
        QString(),
        QStringLiteral("Nakit satış    : ") + inLira(figures.cashSales()),
        QStringLiteral("Kredi kartı    : ") + inLira(figures.cardSales),
        QStringLiteral("Veresiye satış : ") + inLira(figures.accountSales),
        QStringLiteral("Tahsilat nakit : ") + inLira(figures.receivedCash),
        QStringLiteral("Tahsilat kart  : ") + inLira(figures.receivedCard),
        QStringLiteral("İadeler        : ") + returnsText(figures),
        QStringLiteral("İade nakit     : ") + inLira(figures.returns.cash),
        QStringLiteral("İade kart      : ") + inLira(figures.returns.card),
        QStringLiteral("İade veresiye  : ") + inLira(figures.returns.account),
        QStringLiteral("Kasadaki nakit : ") + inLira(figures.drawerCash()),
        QStringLiteral("Net satış      : ") + inLira(figures.netTurnover()),
    };
    // The net is the KDV of the sales less that of the returns: 20,00 on sales and 5,00 on returns
    // print as 15,00.
    lines << kdvLines(QStringLiteral("KDV BİLGİLERİ  : "), figures.kdvShares,
                      QStringLiteral("TOPLAM KDV"))
          << kdvLines(QStringLiteral("İADE KDV       : "), figures.returns.kdv,
                      QStringLiteral("TOPLAM İADE KDV"))
          << labelled(QStringLiteral("NET KDV"),
                      inLira(KdvFigures::totalKdv(figures.kdvShares)
                             - KdvFigures::totalKdv(figures.returns.kdv)));
    // join puts line ends only between the lines, so the first of the closing pairs ends the NET
    // KDV line and the rest feed the paper.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n");
}
