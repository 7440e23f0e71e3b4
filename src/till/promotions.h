#pragma once

#include "common/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

// The shop's campaigns (kampanya) and what they save a customer on a cart. No database and no
// widget: the till asks with the cart's lines and the sale's moment, and the managers' window
// and the stores keep Campaign values as they are.

enum class CampaignKind {
    PercentOff,      // every item `percent` off
    AmountOff,       // `amount` off each item (each kilogram of a weighed one)
    FixedPrice,      // each item for `amount`
    BundlePrice,     // `count` items for `amount` ("3 AL 10 TL")
    BuyPay,          // take `count`, pay for `payCount` ("3 AL 2 ÖDE")
    NthItemPercent,  // every `count`th item `percent` off ("2. ÜRÜN %50")
    CheapestFree,    // the cheapest of every `count` items free
};

struct Campaign {
    qint64 no = 0;
    QString name;
    CampaignKind kind = CampaignKind::PercentOff;
    // The products it covers: by barcode, or by the name of their group (reyon), matched
    // without regard to Turkish letter case.
    QStringList barcodes;
    QStringList groups;
    // In force from the first day to the last, both included; within those days only between
    // the hours (from included, to excluded; a start after the end runs past midnight) and only
    // on the weekdays (Qt::DayOfWeek, 1 = Monday) when they are given.
    QDate firstDay;
    QDate lastDay;
    std::optional<QTime> fromTime;
    std::optional<QTime> toTime;
    std::vector<int> weekdays;
    int percent = 0;
    Money amount;
    int count = 0;
    int payCount = 0;

    bool operator==(const Campaign &) const = default;

    // Whether it can be stored: a name, some product, its days in order, both hours or none,
    // real weekdays, and the figures its kind needs.
    bool isComplete() const;
    bool inForceAt(const QDateTime &moment) const;
    bool covers(const QString &barcode, const QString &group) const;
    // Whether the campaign needs whole items to count (a weighed line takes only the kinds
    // that work per kilogram).
    bool countsItems() const;
};

// One line of a cart as the campaigns see it.
struct CampaignLine {
    QString barcode;
    QString group;
    Quantity quantity;
    Money unitPrice;
};

// What each of `lines` saves (same order), in whole kuruş, from the campaigns in force at
// `moment`. Campaigns that count items pool the items of every line they cover and repeat
// within the sale (6 items of "3 AL 2 ÖDE" = 2 free), grouped the way that saves the customer
// most. A line covered by several campaigns takes the one that saves it most (ties: the
// lowest number), each valued with every line it covers; the campaigns are then worked out on
// the lines that took them. The result depends on the lines' contents, never on their order,
// and a line never saves more than its total.
std::vector<Money> savings(const std::vector<CampaignLine> &lines,
                           const std::vector<Campaign> &campaigns, const QDateTime &moment);

// A line's saving with the campaign that gave it (campaign 0 and nothing saved: none did).
struct LineSaving {
    qint64 campaignNo = 0;
    Money amount;
    bool operator==(const LineSaving &) const = default;
};

// As savings(), each with the campaign it comes from: a sale keeps both.
std::vector<LineSaving> savingsByCampaign(const std::vector<CampaignLine> &lines,
                                          const std::vector<Campaign> &campaigns,
                                          const QDateTime &moment);
