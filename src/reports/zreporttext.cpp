#include "reports/zreporttext.h"

#include "common/datetimes.h"
#include "common/numbertext.h"

#include <QStringList>

QString inLira(Money amount)
{
    return NumberText::groupedWithUnit(amount, QStringLiteral("TL."));
}

QString deletedLinesText(const ZReportFigures &figures)
{
    return QStringLiteral("%1 satır, %2")
        .arg(QString::number(figures.deletedLines), inLira(figures.deletedTurnover));
}

QString zReportText(const QDateTime &from, const QDateTime &to, const ZReportFigures &figures)
{
    const QStringList lines{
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
        QString(),
        QStringLiteral("Nakit satış    : ") + inLira(figures.cashSales()),
        QStringLiteral("Kredi kartı    : ") + inLira(figures.cardSales),
        QStringLiteral("Veresiye satış : ") + inLira(figures.accountSales),
        QStringLiteral("Tahsilat nakit : ") + inLira(figures.receivedCash),
        QStringLiteral("Tahsilat kart  : ") + inLira(figures.receivedCard),
        QStringLiteral("Kasadaki nakit : ") + inLira(figures.drawerCash()),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n");
}
