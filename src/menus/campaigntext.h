#pragma once

#include "till/promotions.h"

#include <QString>
#include <functional>

namespace CampaignText {

// What the kind and its figures offer, as the shelf label says it: "3 AL 2 ÖDE", "%10 İNDİRİM",
// "2. ÜRÜN %50".
QString offer(const Campaign &campaign);

// A campaign as the manager reads it in the list: its offer, its products (a barcode by the
// product's name when `productName` knows it, a group as "REYON ..."), its days, and its hours
// and weekdays when it has them: "3 AL 2 ÖDE — ÇAY 1000 GR — 01.01.2027–31.01.2027".
QString line(const Campaign &campaign,
             const std::function<QString(const QString &barcode)> &productName);

}  // namespace CampaignText
