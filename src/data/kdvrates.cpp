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
    // The plans of one day all move the rate as it stood at the start of that day: "1 → 10"
    // and "10 → 20" from the same day move 1 to 10 and 10 to 20, not 1 to 20.
    for (auto plan = plans.begin(); plan != plans.end() && plan->from <= day;) {
        const QDate from = plan->from;
        const int atDayStart = rate;
        for (; plan != plans.end() && plan->from == from; ++plan)
            if ((!setOn.isValid() || setOn < plan->from) && atDayStart == plan->fromRate)
                rate = plan->toRate;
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

}  // namespace KdvRates
