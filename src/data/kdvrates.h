#pragma once

#include "data/records.h"

#include <QDate>
#include <QString>
#include <vector>

// A change of rates planned for a date (a decree): from `from` on, the products at `fromRate`
// are at `toRate`. Plans are added and removed, never changed.
struct KdvPlan {
    qint64 no = 0;
    QDate from;
    int fromRate = 0;
    int toRate = 0;
    bool operator==(const KdvPlan &) const = default;
};

// A product's rate as stored: set on `setOn` (invalid: before any plan, as the rates given to
// every product when rates were first kept).
struct ProductRate {
    qint64 productNo = 0;
    int kdv = 0;
    QDate setOn;
    bool operator==(const ProductRate &) const = default;
};

// A product as read, with the day its stored rate was set (its kdv is the stored rate), before
// the plans since are applied.
struct RatedProduct {
    Product product;
    QDate kdvSetOn;
};

// What tells two readings of the plans apart: plans are added and removed, never changed, and
// no key is given twice, so every write moves their count or their highest key.
struct KdvPlansMark {
    qint64 count = 0;
    qint64 highestNo = 0;
    bool operator==(const KdvPlansMark &) const = default;
};

namespace KdvRates {

KdvPlansMark markOf(const std::vector<KdvPlan> &plans);

// The rate in force on `day` for a product stored at `kdv` on `setOn`: each plan whose date lies
// after `setOn` and not after `day` moves the rate it names, in date order. A rate set by hand
// after a plan's date is not moved by that plan. `plans` in date order.
int inForce(int kdv, const QDate &setOn, const std::vector<KdvPlan> &plans, const QDate &day);

// How dates of rates are stored: text yyyy-MM-dd, so that they compare as text; empty for an
// invalid date.
QString storedDay(const QDate &day);
QDate dayFromStored(const QString &text);

}  // namespace KdvRates
