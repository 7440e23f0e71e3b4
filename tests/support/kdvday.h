#pragma once

#include "data/database.h"

#include <QStringList>
#include <vector>

// A day of sales (13.12.2024) at every rate, worked out by hand, for the reports' KDV tables:
//   A 10:00 cash:  100,00 at %20 (KDV 16,67), "ÇAY" 50,50 at %1 (0,50)
//   B 11:00 split: two lines of 0,10 at %20 (their 0,20 gives 0,03; each alone would give
//                  0,02) and 3,00 at %0
//   C 12:00 card:  100,00 at %20 (16,67), 11,00 at %10 (1,00)
//   D 12:30 cash:  100,00 at %20 (16,67)
//   E 13:00 cash:  7,00 stored before rates were kept
// The receipts' KDV at %20 adds up to 50,04; the day's %20 turnover, 300,20, worked out again
// as one sum would give 50,03.
namespace KdvDay {

[[nodiscard]] bool store(Database &db);
// The key of A's line at %1.
qint64 teaLine(Database &db);

// The table the reports show, row by row: rate, turnover, base, KDV; the sums last.
const std::vector<QStringList> &shownRows();
// The same after A's %1 line was deleted.
const std::vector<QStringList> &shownRowsWithoutTea();

}  // namespace KdvDay

class QTableWidget;

namespace KdvDay {

// A report's KDV table (a column per rate, then the sums) read back as the rows above.
std::vector<QStringList> rowsShownIn(const QTableWidget &table);

}  // namespace KdvDay
