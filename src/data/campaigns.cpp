// Campaigns as the data keeps them: a row of campaigns each, its products in campaign_items.
#include "data/database.h"
#include "data/queryreading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <map>

using namespace DatabaseRows;

namespace {

// The kinds as stored: words, so that a look at the table by hand reads them.
const std::array<std::pair<CampaignKind, const char *>, 7> kindWords = {{
    {CampaignKind::PercentOff, "percent_off"},
    {CampaignKind::AmountOff, "amount_off"},
    {CampaignKind::FixedPrice, "fixed_price"},
    {CampaignKind::BundlePrice, "bundle_price"},
    {CampaignKind::BuyPay, "buy_pay"},
    {CampaignKind::NthItemPercent, "nth_item_percent"},
    {CampaignKind::CheapestFree, "cheapest_free"},
}};

// Looks the kind up in kindWords. A kind without an entry there gives an empty text, so a new
// CampaignKind needs its word in the table before it can be stored and read back.
QString kindWord(CampaignKind kind)
{
    for (const auto &[k, word] : kindWords)
        if (k == kind)
            return QString::fromLatin1(word);
    return {};
}

// The comparison is exact, case included. A word outside the table gives nullopt rather than a
// default, so that campaigns() can tell an unknown kind from a real percent_off.
std::optional<CampaignKind> kindOfWord(const QString &text)
{
    for (const auto &[k, word] : kindWords)
        if (text == QLatin1StringView(word))
            return k;
    return std::nullopt;
}

// A missing time is bound as a typed null, not as an empty text. Seconds are dropped: 09:30:45 is
// stored as 09:30.
QVariant storedTime(const std::optional<QTime> &time)
{
    return time ? QVariant(time->toString(QStringLiteral("HH:mm")))
                : QVariant(QMetaType::fromType<QString>());
}

// A null column reads as an empty text, which does not parse, so it comes back as no time; so does
// a text that is not in the stored form.
std::optional<QTime> timeFromStored(const QVariant &value)
{
    const QTime time = QTime::fromString(value.toString(), QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// The weekdays as their digits, Monday 1: "135".
QString storedWeekdays(const std::vector<int> &weekdays)
{
    QString digits;
    for (int day : weekdays)
        digits += QString::number(day);
    return digits;
}

// Characters other than 1 to 7 are passed over: "1385" gives 1, 3 and 5, and an empty text gives
// no days.
std::vector<int> weekdaysFromStored(const QString &digits)
{
    std::vector<int> days;
    for (QChar digit : digits)
        if (digit >= u'1' && digit <= u'7')
            days.push_back(digit.digitValue());
    return days;
}

// Blank entries are dropped. Trimming comes before storedText() cuts the text, so that leading
// blanks do not use up room in the part that is kept.
QStringList storedTexts(const QStringList &texts)
{
    QStringList kept;
    for (const QString &text : texts)
        if (!text.trimmed().isEmpty())
            kept << storedText(text.trimmed());
    return kept;
}

// A whole list goes to the owner's function as one bound value, so the texts travel as a JSON
// array; an empty list becomes [].
QString jsonList(const QStringList &texts)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

}  // namespace

// Reads in two steps, the campaigns and then the items of them all, and joins them in memory by
// number, so the number of queries does not grow with the campaigns.
DbResult<std::vector<Campaign>> Database::campaigns()
{
    DbResult<std::vector<Campaign>> read = readRows<Campaign>(
        statement(QStringLiteral("SELECT no, name, kind, first_day, last_day, from_time, to_time,"
                                 " weekdays, percent, amount_kurus, item_count, pay_count"
                                 " FROM campaigns ORDER BY no")),
        {}, [](const QSqlQuery &query) {
            Campaign c;
            c.no = query.value(0).toLongLong();
            c.name = query.value(1).toString();
            const std::optional<CampaignKind> kind = kindOfWord(query.value(2).toString());
            // A kind this version does not know reads as a percent of none: it saves nothing.
            c.kind = kind.value_or(CampaignKind::PercentOff);
            c.firstDay = KdvRates::dayFromStored(query.value(3).toString());
            c.lastDay = KdvRates::dayFromStored(query.value(4).toString());
            c.fromTime = timeFromStored(query.value(5));
            c.toTime = timeFromStored(query.value(6));
            c.weekdays = weekdaysFromStored(query.value(7).toString());
            // The stored percent counts only for a known kind; under the fallback PercentOff
            // above, another kind's figure would otherwise turn into a discount.
            c.percent = kind ? query.value(8).toInt() : 0;
            c.amount = Money::fromKurus(query.value(9).toLongLong());
            c.count = query.value(10).toInt();
            c.payCount = query.value(11).toInt();
            return c;
        });
    if (!read.ok)
        return read;
    // The two texts stay QVariant so that a null column can be told from an empty text below: a
    // row fills the barcode list, the group list or neither by what is not null.
    struct Item {
        qint64 campaign;
        QVariant barkod;
        QVariant grup;
    };
    const DbResult<std::vector<Item>> items =
        readRows<Item>(statement(
                           QStringLiteral("SELECT campaign_no, barkod, grup FROM campaign_items"
                                          " ORDER BY campaign_no, line")),
                       {}, [](const QSqlQuery &query) {
                           return Item{query.value(0).toLongLong(), query.value(1), query.value(2)};
                       });
    // A campaign shown without its products would be wrong, so a failed read of the items gives up
    // the campaigns already read as well.
    if (!items.ok)
        return {};
    // The pointers lead into read.value, which must not grow or shrink while the map is in use.
    std::map<qint64, Campaign *> byNo;
    for (Campaign &c : read.value)
        byNo[c.no] = &c;
    for (const Item &item : items.value) {
        const auto found = byNo.find(item.campaign);
        // The two reads are separate statements, so an item may belong to a campaign the first one
        // did not see; it is passed over.
        if (found == byNo.end())
            continue;
        if (!item.barkod.isNull())
            found->second->barcodes << item.barkod.toString();
        if (!item.grup.isNull())
            found->second->groups << item.grup.toString();
    }
    return read;
}

bool Database::addCampaign(const Campaign &campaign, const ActingManager &by)
{
    if (!campaign.isComplete())
        return false;
    // On a server the write goes through the owner's function, which gets the manager's id and
    // password hash; a local file is written directly in a transaction here.
    if (m_engine && m_engine->isServer())
        return addCampaignThroughOwner(campaign, by);
    return writeTransaction([&](bool &) { return writeCampaign(campaign, std::nullopt); });
}

// Deletes the campaign's row and then its items in one transaction. A number that is not there is
// no failure: the result is ok with value false.
DbResult<bool> Database::removeCampaign(qint64 no, const ActingManager &by)
{
    if (m_engine && m_engine->isServer())
        return removeCampaignThroughOwner(no, by);
    DbResult<bool> result;
    result.ok = writeTransaction([&](bool &) {
        QSqlQuery *remove = statement(QStringLiteral("DELETE FROM campaigns WHERE no = ?"));
        if (!run(remove, {no}))
            return false;
        // Taken before the next statement runs, while the count still belongs to the delete of the
        // campaign itself.
        result.value = remove->numRowsAffected() == 1;
        return run(statement(QStringLiteral("DELETE FROM campaign_items WHERE campaign_no = ?")),
                   {no});
    });
    // The body sets the value before the commit, so a transaction that fails afterwards must not
    // leave it true.
    result.value = result.ok && result.value;
    return result;
}

// Replaces the whole copy in one transaction: both tables are emptied, then each campaign is
// written under its own number. The first failed write stops the rest and returns false, so that
// the transaction around it is rolled back and the earlier copy stays.
bool Database::keepCampaigns(const std::vector<Campaign> &campaigns)
{
    if (!m_engine || m_engine->isServer())
        return false;
    return inTransaction([&] {
        return execute(QStringLiteral("DELETE FROM campaign_items"))
               && execute(QStringLiteral("DELETE FROM campaigns"))
               && std::all_of(campaigns.begin(), campaigns.end(),
                              [this](const Campaign &c) { return writeCampaign(c, c.no); });
    });
}

// Inserts the row first, because the items need its number. With nullopt the number is bound as
// null and the engine assigns one. It opens no transaction itself; without the caller's, a failure
// halfway would leave a campaign with part of its products.
bool Database::writeCampaign(const Campaign &campaign, std::optional<qint64> no)
{
    QSqlQuery *insert = statement(
        QStringLiteral("INSERT INTO campaigns (no, name, kind, first_day, last_day, from_time,"
                       " to_time, weekdays, percent, amount_kurus, item_count, pay_count)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!run(insert, {no ? QVariant(*no) : QVariant(QMetaType::fromType<qint64>()),
                      storedText(campaign.name.trimmed()), kindWord(campaign.kind),
                      KdvRates::storedDay(campaign.firstDay), KdvRates::storedDay(campaign.lastDay),
                      storedTime(campaign.fromTime), storedTime(campaign.toTime),
                      storedWeekdays(campaign.weekdays), campaign.percent,
                      qint64(campaign.amount.kurus()), campaign.count, campaign.payCount}))
        return false;
    // Read right after the insert, before the item rows are inserted on the same connection.
    const qint64 made = no ? *no : insert->lastInsertId().toLongLong();
    QSqlQuery *item = statement(QStringLiteral("INSERT INTO campaign_items (campaign_no, line,"
                                               " barkod, grup) VALUES (?, ?, ?, ?)"));
    const QVariant none(QMetaType::fromType<QString>());
    int line = 0;
    for (const QString &barkod : storedTexts(campaign.barcodes))
        if (!run(item, {made, ++line, barkod, none}))
            return false;
    for (const QString &grup : storedTexts(campaign.groups))
        if (!run(item, {made, ++line, none, grup}))
            return false;
    return true;
}

// The fifteen values are bound by position, so their order must match the parameters of
// add_campaign. Texts are trimmed and cut here just as writeCampaign() does it, so both ways store
// the same.
bool Database::addCampaignThroughOwner(const Campaign &campaign, const ActingManager &by)
{
    return ownerSays(statement(QStringLiteral(
                         "SELECT add_campaign(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
                     {by.id, hashOnServer(by.id, by.password), storedText(campaign.name.trimmed()),
                      kindWord(campaign.kind), KdvRates::storedDay(campaign.firstDay),
                      KdvRates::storedDay(campaign.lastDay), storedTime(campaign.fromTime),
                      storedTime(campaign.toTime), storedWeekdays(campaign.weekdays),
                      campaign.percent, qint64(campaign.amount.kurus()), campaign.count,
                      campaign.payCount, jsonList(storedTexts(campaign.barcodes)),
                      jsonList(storedTexts(campaign.groups))});
}

DbResult<bool> Database::removeCampaignThroughOwner(qint64 no, const ActingManager &by)
{
    DbResult<bool> result;
    QSqlQuery *call = statement(QStringLiteral("SELECT remove_campaign(?, ?, ?)"));
    if (!run(call, {by.id, hashOnServer(by.id, by.password), no}))
        return result;
    const ReadingDone done(*call);
    // A next() that gives no row can mean an empty answer or a broken read; the error check that
    // follows decides which, through ok.
    result.value = call->next() && call->value(0).toBool();
    result.ok = readWithoutError(*call);
    return result;
}
