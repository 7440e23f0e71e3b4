/*
 * Splits totals that include KDV into base and tax for each rate, first per receipt, then added up
 * over many receipts.
 */
#include "common/kdv.h"

#include <algorithm>
#include <map>

namespace Kdv {
namespace {

// Lowest rate first, the unknown rate after every known one.
struct RateOrder {
    bool operator()(const std::optional<int> &a, const std::optional<int> &b) const
    {
        if (a.has_value() != b.has_value())
            return a.has_value();
        return a.value_or(0) < b.value_or(0);
    }
};

}  // namespace

Money included(Money total, std::optional<int> rate)
{
    // This guard also keeps the divisor below above zero.
    if (!rate || *rate <= 0)
        return Money();
    // 120,00 at rate 20 is 12000 * 20 / 120 = 2000 kuruş, so 20,00 of it is tax.
    return Money::fromKurus(roundedDivision(total.kurus() * *rate, 100 + *rate));
}

std::vector<Share> ofReceipt(const std::vector<RateTotal> &lines)
{
    // Lines are added up before the tax is taken, so rounding happens once per rate and not once
    // per line.
    std::map<std::optional<int>, Money, RateOrder> totals;
    for (const RateTotal &line : lines)
        totals[line.rate] += line.total;
    std::vector<Share> shares;
    shares.reserve(totals.size());
    for (const auto &[rate, total] : totals) {
        // The base is what remains after the tax, so the two add up to the total exactly.
        const Money kdv = included(total, rate);
        shares.push_back({rate, total, total - kdv, kdv});
    }
    return shares;
}

std::vector<Share> summed(const std::vector<std::vector<Share>> &receipts)
{
    // Adds the already rounded shares; recalculating from the summed totals could differ from the
    // receipts.
    std::map<std::optional<int>, Share, RateOrder> byRate;
    for (const std::vector<Share> &receipt : receipts)
        for (const Share &share : receipt) {
            Share &sum = byRate[share.rate];
            sum.rate = share.rate;
            sum.total += share.total;
            sum.base += share.base;
            sum.kdv += share.kdv;
        }
    std::vector<Share> shares;
    shares.reserve(byRate.size());
    for (const auto &entry : byRate)
        shares.push_back(entry.second);
    return shares;
}

}  // namespace Kdv
