#pragma once

#include "data/database.h"

// A day of sales and returns (13.12.2024), worked out by hand, for the reports and the
// customer's statement:
//   A 09:00 cash, 1-000001:   ÇİKOLATA 2 × 25,00 = 50,00 at %20, KİTAP 10,50 at %10
//   B 10:00 card, 1-000002:   ÇİKOLATA 3 × 20,00 = 60,00 at %20
//   C 11:00 on AYŞE's account, 1-000003: ŞEKER 30,00 at %1
//   AYŞE pays 20,00 in cash at 12:00
//   R1 14:00, 1-000004 of A:  1 ÇİKOLATA 25,00 (KDV 4,17) and the KİTAP 10,50 (0,95), in cash
//   R2 15:00, 1-000005 of B:  the 3 ÇİKOLATA 60,00 (10,00) back on the card
//   R3 16:00, 1-000006 of C:  the ŞEKER 30,00 (0,30) credited to AYŞE's account
//   R4 17:00, 1-000007, no receipt ("KUSURLU"): 1 ÇİKOLATA 7,77 (1,295 rounds to 1,30), in cash
// and outside the day R0 (12.12.2024 23:59:59, 1-000000, no receipt, "ESKİ") and R5
// (14.12.2024 00:00:00, 1-000008, no receipt, "ESKİ"): a ÇİKOLATA for 5,00 and 3,00 in cash.
// The day's returns at %20 are 92,77 with 15,47 KDV, as their slips said it: the sum worked
// out again at once would give 15,46.
namespace ReturnsDay {

inline const QString chocolate = QStringLiteral("8690000000011");

// The products, the sales, the payment and the returns; true when everything was stored.
[[nodiscard]] bool store(Database &db);
// AYŞE's customer number once stored.
qint64 ayse(Database &db);

}  // namespace ReturnsDay
