#include "data/kdvrates.h"

#include <algorithm>

namespace KdvRates {

KdvPlansMark markOf(const std::vector<KdvPlan> &plans)
{
    KdvPlansMark mark{qint64(plans.size()), 0};
    for (const KdvPlan &plan : plans)
        mark.highestNo = std::max(mark.highestNo, plan.no);
    return mark;
}

int inForce(int kdv, const QDate &setOn, const std::vector<KdvPlan> &plans, const QDate &day)
{
    int rate = kdv;
    for (const KdvPlan &plan : plans) {
        if (plan.from > day)
            break;
        if ((!setOn.isValid() || setOn < plan.from) && rate == plan.fromRate)
            rate = plan.toRate;
    }
    return rate;
}

QString storedDay(const QDate &day)
{
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}

QDate dayFromStored(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace KdvRates
