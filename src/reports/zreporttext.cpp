/*
 * Lays out ready-made figures as plain text, one list entry for each printed line, and reads
 * nothing itself. zReportText() reuses deletedLinesText(), which also fills a box of the report
 * window, so both word the deletions alike.
 */
#include "reports/zreporttext.h"

#include "common/datetimes.h"
#include "common/numbertext.h"

#include <QStringList>

// Both values go into one arg() call, which fills the places in a single pass, so neither text is
// searched for place marks.
QString deletedLinesText(const ZReportFigures &figures)
{
    return QStringLiteral("%1 satır, %2")
        .arg(QString::number(figures.deletedLines),
             NumberText::groupedWithUnit(figures.deletedTurnover, QStringLiteral("TL.")));
}

QString zReportText(const QDateTime &from, const QDateTime &to, const ZReportFigures &figures)
{
    // The captions are padded to the same length, which lines up their colons in a fixed-width
    // font; keep this when changing one.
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
        QStringLiteral("Toplam satışı  : ")
            + NumberText::groupedWithUnit(figures.turnover, QStringLiteral("TL.")),
        QStringLiteral("Satış sayısı   : ") + QString::number(figures.sales),
        QStringLiteral("Silinenler     : ") + deletedLinesText(figures),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n");
}
