#include "till/promotions.h"

#include "common/turkish.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

constexpr Kurus thousandthsPerItem = 1000;

bool isWhole(Quantity quantity)
{
    return quantity.thousandths() % thousandthsPerItem == 0;
}

Kurus itemCount(const CampaignLine &line)
{
    return line.quantity.thousandths() / thousandthsPerItem;
}

// What a campaign that works line by line saves on `line`, no more than the line's total.
Kurus lineSaving(const Campaign &campaign, const CampaignLine &line)
{
    const Kurus q = line.quantity.thousandths();
    const Kurus price = line.unitPrice.kurus();
    Kurus saving = 0;
    switch (campaign.kind) {
    case CampaignKind::PercentOff:
        saving = roundedDivision(q * price * campaign.percent, thousandthsPerItem * 100);
        break;
    case CampaignKind::AmountOff:
        saving = roundedDivision(q * campaign.amount.kurus(), thousandthsPerItem);
        break;
    case CampaignKind::FixedPrice:
        saving = roundedDivision(q * (price - campaign.amount.kurus()), thousandthsPerItem);
        break;
    default: return 0;
    }
    return std::clamp(saving, Kurus(0), lineTotal(line.quantity, line.unitPrice).kurus());
}

// The items of one line in a campaign's pool: all alike, so they are handled as one run.
struct Run {
    size_t line;
    Kurus items;
    Kurus price;
};

// What one group of `count` items saves, given its items from the dearest down, before it is
// held to what the group costs.
Kurus groupOffer(const Campaign &campaign, const std::vector<Run> &group, Kurus sum)
{
    switch (campaign.kind) {
    case CampaignKind::BundlePrice: return sum - campaign.amount.kurus();
    case CampaignKind::BuyPay: {
        // The items paid for are the dearest of the group; the rest, the cheapest, are free.
        Kurus paid = campaign.payCount;
        Kurus free = 0;
        for (const Run &run : group) {
            const Kurus paidHere = std::min(paid, run.items);
            paid -= paidHere;
            free += (run.items - paidHere) * run.price;
        }
        return free;
    }
    case CampaignKind::NthItemPercent:
        return roundedDivision(group.back().price * campaign.percent, 100);
    case CampaignKind::CheapestFree: return group.back().price;
    default: return 0;
    }
}

// What one group saves: never below nothing, never more than its items cost (a percent above
// 100 of a campaign nobody checked).
Kurus groupSaving(const Campaign &campaign, const std::vector<Run> &group)
{
    const Kurus sum = std::accumulate(group.begin(), group.end(), Kurus(0),
                                      [](Kurus s, const Run &r) { return s + r.items * r.price; });
    return std::clamp(groupOffer(campaign, group, sum), Kurus(0), sum);
}

// Shares a group's saving out over its items in proportion to their prices, so every item
// that made the group carries part of what it saves; the kuruş left by the whole shares go to
// the largest remainders (ties: the dearer, then the earlier run), so the shares add up.
void shareOut(Kurus saving, const std::vector<Run> &group, std::vector<Kurus> &perLine)
{
    if (saving <= 0)
        return;
    const Kurus sum = std::accumulate(group.begin(), group.end(), Kurus(0),
                                      [](Kurus s, const Run &r) { return s + r.items * r.price; });
    Kurus left = saving;
    std::vector<std::pair<Kurus, size_t>> remainders;
    for (size_t i = 0; i < group.size(); ++i) {
        const Kurus exact = group[i].price * saving;
        perLine[group[i].line] += group[i].items * (exact / sum);
        left -= group[i].items * (exact / sum);
        remainders.push_back({exact % sum, i});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[remainder, i] : remainders) {
        const Kurus extra = std::min(left, group[i].items);
        perLine[group[i].line] += extra;
        left -= extra;
    }
}

// A campaign that counts items, over the lines in `taking`: the items from the dearest down,
// in groups of `count` one after another, which saves the customer most; a bundle price stops
// at the first group that would cost more than its items.
std::vector<Kurus> pooledSavings(const Campaign &campaign, const std::vector<CampaignLine> &lines,
                                 const std::vector<size_t> &taking)
{
    std::vector<Kurus> perLine(lines.size(), 0);
    const Kurus size = campaign.count;
    if (size < 1
        || (campaign.kind == CampaignKind::BuyPay
            && (campaign.payCount < 0 || campaign.payCount >= campaign.count)))
        return perLine;
    std::vector<Run> runs;
    for (size_t i : taking)
        runs.push_back({i, itemCount(lines[i]), lines[i].unitPrice.kurus()});
    // The same contents always sort the same way, whatever the order of the lines.
    const auto key = [&lines](const Run &r) {
        const CampaignLine &l = lines[r.line];
        return std::make_tuple(-r.price, l.barcode, l.group, r.items);
    };
    std::stable_sort(runs.begin(), runs.end(),
                     [&key](const Run &a, const Run &b) { return key(a) < key(b); });
    size_t next = 0;
    Kurus usedOfNext = 0;
    while (next < runs.size()) {
        const Run &run = runs[next];
        const Kurus available = run.items - usedOfNext;
        if (available >= size) {
            // Whole groups of one line's items save the same each: counted at once.
            const Run alike{run.line, size, run.price};
            const Kurus each = groupSaving(campaign, {alike});
            if (each <= 0)
                break;
            const Kurus groups = available / size;
            perLine[run.line] += groups * each;
            usedOfNext += groups * size;
            if (usedOfNext == run.items) {
                ++next;
                usedOfNext = 0;
            }
            continue;
        }
        std::vector<Run> group;
        Kurus missing = size;
        size_t at = next;
        Kurus used = usedOfNext;
        while (missing > 0 && at < runs.size()) {
            const Kurus take = std::min(missing, runs[at].items - used);
            group.push_back({runs[at].line, take, runs[at].price});
            missing -= take;
            used += take;
            if (used == runs[at].items) {
                ++at;
                used = 0;
            }
        }
        if (missing > 0)
            break;
        const Kurus saving = groupSaving(campaign, group);
        if (saving <= 0)
            break;
        shareOut(saving, group, perLine);
        next = at;
        usedOfNext = used;
    }
    return perLine;
}

bool takes(const Campaign &campaign, const CampaignLine &line)
{
    if (line.quantity <= Quantity() || line.unitPrice <= Money())
        return false;
    if (!campaign.covers(line.barcode, line.group))
        return false;
    return !campaign.countsItems() || isWhole(line.quantity);
}

// What `campaign` saves each line when it has the lines in `taking`.
std::vector<Kurus> campaignSavings(const Campaign &campaign, const std::vector<CampaignLine> &lines,
                                   const std::vector<size_t> &taking)
{
    if (campaign.countsItems())
        return pooledSavings(campaign, lines, taking);
    std::vector<Kurus> perLine(lines.size(), 0);
    for (size_t i : taking)
        perLine[i] = lineSaving(campaign, lines[i]);
    return perLine;
}

}  // namespace

bool Campaign::isComplete() const
{
    const bool someProduct =
        std::any_of(barcodes.begin(), barcodes.end(), [](const QString &b) { return !b.isEmpty(); })
        || std::any_of(groups.begin(), groups.end(),
                       [](const QString &g) { return !g.trimmed().isEmpty(); });
    if (name.trimmed().isEmpty() || !someProduct || !firstDay.isValid() || !lastDay.isValid()
        || lastDay < firstDay || fromTime.has_value() != toTime.has_value()
        || (fromTime && (!fromTime->isValid() || !toTime->isValid() || *fromTime == *toTime))
        || std::any_of(weekdays.begin(), weekdays.end(), [](int d) { return d < 1 || d > 7; }))
        return false;
    const bool aPercent = percent >= 1 && percent <= 100;
    switch (kind) {
    case CampaignKind::PercentOff: return aPercent;
    case CampaignKind::AmountOff:
    case CampaignKind::FixedPrice: return amount > Money();
    case CampaignKind::BundlePrice: return count >= 2 && amount > Money();
    case CampaignKind::BuyPay: return count >= 2 && payCount >= 1 && payCount < count;
    case CampaignKind::NthItemPercent: return count >= 2 && aPercent;
    case CampaignKind::CheapestFree: return count >= 2;
    }
    return false;
}

bool Campaign::inForceAt(const QDateTime &moment) const
{
    const QDate day = moment.date();
    if (!firstDay.isValid() || !lastDay.isValid() || day < firstDay || day > lastDay)
        return false;
    if (!weekdays.empty()
        && std::find(weekdays.begin(), weekdays.end(), day.dayOfWeek()) == weekdays.end())
        return false;
    if (fromTime && toTime) {
        const QTime time = moment.time();
        if (*fromTime <= *toTime)
            return time >= *fromTime && time < *toTime;
        return time >= *fromTime || time < *toTime;
    }
    return true;
}

bool Campaign::covers(const QString &barcode, const QString &group) const
{
    if (!barcode.isEmpty() && barcodes.contains(barcode))
        return true;
    const QString groupKey = turkishUpper(group.trimmed());
    if (groupKey.isEmpty())
        return false;
    return std::any_of(groups.begin(), groups.end(), [&groupKey](const QString &g) {
        return turkishUpper(g.trimmed()) == groupKey;
    });
}

bool Campaign::countsItems() const
{
    return kind != CampaignKind::PercentOff && kind != CampaignKind::AmountOff
           && kind != CampaignKind::FixedPrice;
}

std::vector<Money> savings(const std::vector<CampaignLine> &lines,
                           const std::vector<Campaign> &campaigns, const QDateTime &moment)
{
    const std::vector<LineSaving> byCampaign = savingsByCampaign(lines, campaigns, moment);
    std::vector<Money> amounts;
    amounts.reserve(byCampaign.size());
    for (const LineSaving &saving : byCampaign)
        amounts.push_back(saving.amount);
    return amounts;
}

std::vector<LineSaving> savingsByCampaign(const std::vector<CampaignLine> &lines,
                                          const std::vector<Campaign> &campaigns,
                                          const QDateTime &moment)
{
    std::vector<const Campaign *> inForce;
    for (const Campaign &c : campaigns)
        if (c.inForceAt(moment))
            inForce.push_back(&c);
    std::sort(inForce.begin(), inForce.end(),
              [](const Campaign *a, const Campaign *b) { return a->no < b->no; });

    // Each campaign valued with every line it covers; a line takes the one saving it most.
    std::vector<std::vector<size_t>> covered(inForce.size());
    for (size_t c = 0; c < inForce.size(); ++c)
        for (size_t i = 0; i < lines.size(); ++i)
            if (takes(*inForce[c], lines[i]))
                covered[c].push_back(i);
    std::vector<std::vector<size_t>> taken(inForce.size());
    std::vector<Kurus> best(lines.size(), 0);
    std::vector<std::optional<size_t>> choice(lines.size());
    for (size_t c = 0; c < inForce.size(); ++c) {
        const std::vector<Kurus> value = campaignSavings(*inForce[c], lines, covered[c]);
        for (size_t i : covered[c])
            // A line that saves nothing yet still takes a campaign covering it: its items may
            // be what makes up another line's group.
            if (!choice[i] || value[i] > best[i]) {
                best[i] = value[i];
                choice[i] = c;
            }
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (choice[i])
            taken[*choice[i]].push_back(i);

    std::vector<LineSaving> result(lines.size());
    for (size_t c = 0; c < inForce.size(); ++c) {
        if (taken[c].empty())
            continue;
        const std::vector<Kurus> value = campaignSavings(*inForce[c], lines, taken[c]);
        for (size_t i : taken[c])
            if (value[i] > 0)
                result[i] = {inForce[c]->no, Money::fromKurus(value[i])};
    }
    return result;
}
