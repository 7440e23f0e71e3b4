/*
 * Carries the total display's five colours between settings keys, presets and widget properties.
 * Reading goes through readKeys into a Set, with a gap where a value doesn't parse, and show
 * passes over the gaps. Colours count from 1 and array places from 0, hence each k - 1.
 */
#include "themes/totalcolours.h"

#include "common/colors.h"
#include "data/settingsfile.h"
#include "themes/presettable.h"

#include <QVariant>
#include <QWidget>

namespace TotalColours {

const char *property(int k)
{
    static constexpr const char *properties[count] = {"forecolor", "backcolor1", "backcolor2",
                                                       "backcolorpushed1", "backcolorpushed2"};
    return properties[k - 1];
}

SettingKey customKey(int k)
{
    return SettingKeys::toplamtema(k);
}

// The slots share one run of keys, five apiece: slot 1 has 1 to 5, slot 2 has 6 to 10, so slot 2,
// k = 3 gives 8.
SettingKey slotKey(int slot, int k)
{
    return SettingKeys::toplamtemakyt((slot - 1) * count + k);
}

std::array<SettingKey, count> slotKeys(int slot)
{
    std::array<SettingKey, count> keys;
    for (int k = 1; k <= count; ++k)
        keys[size_t(k - 1)] = slotKey(slot, k);
    return keys;
}

Set readKeys(const std::array<SettingKey, count> &keys)
{
    Set set;
    for (size_t k = 0; k < keys.size(); ++k)
        set[k] = WinColor::parse(Ayar::read(keys[k]));
    return set;
}

Set readCustom()
{
    std::array<SettingKey, count> keys;
    for (int k = 1; k <= count; ++k)
        keys[size_t(k - 1)] = customKey(k);
    return readKeys(keys);
}

Set readSlot(int slot)
{
    return readKeys(slotKeys(slot));
}

Set ofPreset(int preset)
{
    const ButtonColours colours = Presets::buttonColours(Presets::totalName(), preset);
    return {colours.forecolor, colours.backcolor1, colours.backcolor2, colours.backcolorpushed1,
            colours.backcolorpushed2};
}

std::optional<qint64> of(const QWidget *display, int k)
{
    if (!display)
        return std::nullopt;
    // A property the widget doesn't have comes back invalid and becomes a gap, not a colour of 0.
    const QVariant value = display->property(property(k));
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

Set of(const QWidget *display)
{
    Set set;
    for (int k = 1; k <= count; ++k)
        set[size_t(k - 1)] = of(display, k);
    return set;
}

void set(QWidget *display, int k, qint64 colour)
{
    if (display)
        display->setProperty(property(k), QVariant::fromValue(colour));
}

void show(QWidget *display, const Set &set)
{
    // The parameter hides the function set, so the call needs its namespace.
    for (int k = 1; k <= count; ++k)
        if (const auto colour = set[size_t(k - 1)])
            TotalColours::set(display, k, *colour);
}

QString text(qint64 colour)
{
    return QString::number(colour);
}

}  // namespace TotalColours
