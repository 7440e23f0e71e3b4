/*
 * Turns a campaign into the Turkish text people read. offer words the kind with its figures, and
 * line builds on it, adding products, days, hours and weekdays in that order. Product names come
 * from the caller's productName, so nothing here reads the database.
 */
#include "menus/campaigntext.h"

#include "common/datetimes.h"
#include "common/numbertext.h"

namespace {

const QString dash = QStringLiteral(" — ");

QString lira(Money amount)
{
    return NumberText::grouped(amount) + QStringLiteral(" TL");
}

}  // namespace

namespace CampaignText {

QString offer(const Campaign &c)
{
    const QString count = QString::number(c.count);
    switch (c.kind) {
    // QString::arg replaces %1 and leaves the percent sign before it alone, so 10 gives %10
    // İNDİRİM.
    case CampaignKind::PercentOff: return QStringLiteral("%%1 İNDİRİM").arg(c.percent);
    case CampaignKind::AmountOff: return QStringLiteral("ADET BAŞI %1 İNDİRİM").arg(lira(c.amount));
    case CampaignKind::FixedPrice: return QStringLiteral("TANESİ %1").arg(lira(c.amount));
    case CampaignKind::BundlePrice: return QStringLiteral("%1 AL %2").arg(count, lira(c.amount));
    case CampaignKind::BuyPay: return QStringLiteral("%1 AL %2 ÖDE").arg(count).arg(c.payCount);
    case CampaignKind::NthItemPercent:
        return QStringLiteral("%1. ÜRÜN %%2").arg(count).arg(c.percent);
    case CampaignKind::CheapestFree: return QStringLiteral("%1 ÜRÜNDE EN UCUZU BEDAVA").arg(count);
    }
    // Reached by a value outside the listed kinds; line then starts with the dash.
    return {};
}

QString line(const Campaign &c, const std::function<QString(const QString &)> &productName)
{
    QStringList products;
    for (const QString &barcode : c.barcodes) {
        const QString name = productName(barcode);
        products << (name.isEmpty() ? barcode : name);
    }
    for (const QString &group : c.groups)
        products << QStringLiteral("REYON ") + group;
    QString text = offer(c) + dash + products.join(QStringLiteral(", ")) + dash
                   + DateTimes::shortDate(c.firstDay) + u'–' + DateTimes::shortDate(c.lastDay);
    // Hours are added when both ends are set; one alone is left out.
    if (c.fromTime && c.toTime)
        text += u' ' + c.fromTime->toString(QStringLiteral("HH:mm")) + u'–'
                + c.toTime->toString(QStringLiteral("HH:mm"));
    static const QString dayNames[] = {QStringLiteral("Pzt"), QStringLiteral("Sal"),
                                       QStringLiteral("Çar"), QStringLiteral("Per"),
                                       QStringLiteral("Cum"), QStringLiteral("Cmt"),
                                       QStringLiteral("Paz")};
    QStringList days;
    // Day 1 is Monday and sits at index 0: 6 and 7 give Cmt, Paz. Numbers outside 1 to 7 are
    // skipped and do not reach past the array.
    for (int day : c.weekdays)
        if (day >= 1 && day <= 7)
            days << dayNames[day - 1];
    if (!days.isEmpty())
        text += u' ' + days.join(QStringLiteral(", "));
    return text;
}

}  // namespace CampaignText
