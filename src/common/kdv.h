#pragma once

#include "common/money.h"

#include <optional>
#include <vector>

// KDV (value added tax) as Turkish shops sell: every price includes it. What a receipt says per
// rate, and what the day's figures add up from.
namespace Kdv {

// The rates in force since 10 July 2023, offered first wherever a rate is chosen; any whole
// percent in [0, 99] is accepted.
inline constexpr int offeredRates[] = {0, 1, 10, 20};
constexpr bool isRate(int rate)
{
    return rate >= 0 && rate <= 99;
}

// One rate's share of a sale (or of a day): the total sold at the rate, KDV included, the KDV
// in it and the base (matrah) = total - KDV. `rate` is empty for lines sold before rates were
// kept.
struct Share {
    std::optional<int> rate;
    Money total;
    Money base;
    Money kdv;
    bool operator==(const Share &) const = default;
};

// The KDV in `total` at `rate`: total × rate / (100 + rate), rounded once to the kuruş, halves
// away from zero. Nothing for an unknown rate.
Money included(Money total, std::optional<int> rate);

// A rate and the total of the lines sold at it.
struct RateTotal {
    std::optional<int> rate;
    Money total;
};

// One receipt's shares: the totals summed per rate first, then the KDV of each rate's sum worked
// out once, lowest rate first (unknown last).
std::vector<Share> ofReceipt(const std::vector<RateTotal> &lines);

// The shares of many receipts added rate by rate, each receipt's KDV as its receipt said it (a
// day's KDV is never worked out again from the day's total), lowest rate first.
std::vector<Share> summed(const std::vector<std::vector<Share>> &receipts);

}  // namespace Kdv
