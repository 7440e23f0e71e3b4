#pragma once

#include "data/kdvrates.h"

#include <QDate>
#include <QString>

namespace KdvPlanText {

// A planned change as the manager reads it: "10.07.2027'den itibaren %18 → %20", with the
// suffix the year takes when read aloud ("2026'dan", "2027'den", "2030'dan", "2043'ten"), and
// "(yürürlükte)" after a change whose day is not after `today`.
QString line(const KdvPlan &plan, const QDate &today);

}  // namespace KdvPlanText
