#include "reports/zreporttext.h"

#include "common/datetimes.h"
#include "common/numbertext.h"

#include <QStringList>

QString zReportText(const QDate &from, const QDate &to, const QString &firstSale,
                    const QString &lastSale, Money turnover)
{
    const QStringList lines{
        QString(),
        DateTimes::shortDate(from) + QStringLiteral(" ile  ") + DateTimes::shortDate(to)
            + QStringLiteral(" TARİH ARASINDA "),
        QStringLiteral(" GENEL RAPOR"),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("  ÖZET  :"),
        QStringLiteral("İlk fiş Zamanı : ") + firstSale,
        QStringLiteral("Son fiş Zamanı : ") + lastSale,
        QString(),
        QString(),
        QStringLiteral("KASA BİLGİLERİ : "),
        QStringLiteral("Toplam satışı  : ") + NumberText::groupedWithUnit(turnover, QStringLiteral("TL.")),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n\r\n");
}
