#pragma once

#include "data/settingskeys.h"

#include <QString>
#include <array>
#include <optional>

class QWidget;

// A colour set of the total display: five colours, k = 1 to 5, in the order text colour,
// backcolor1, backcolor2, backcolorpushed1, backcolorpushed2. A colour that could not be read
// is missing and leaves the colour it would set unchanged.
namespace TotalColours {

constexpr int count = 5;
using Set = std::array<std::optional<qint64>, count>;

// The display button property of colour k.
const char *property(int k);

// The settings key of colour k: the custom set, or slot 1 or 2.
SettingKey customKey(int k);
SettingKey slotKey(int slot, int k);

// Read from the settings file; empty or not-a-colour values are missing.
Set readCustom();
Set readSlot(int slot);
Set readKeys(const std::array<SettingKey, count> &keys);
std::array<SettingKey, count> slotKeys(int slot);

// The total display's colours of a preset.
Set ofPreset(int preset);
// Colour k of a display button (or another control with the five colour properties).
std::optional<qint64> of(const QWidget *display, int k);
Set of(const QWidget *display);

// Sets colour k; nothing when there is no display.
void set(QWidget *display, int k, qint64 colour);
// Sets the colours the set has.
void show(QWidget *display, const Set &set);

// As the settings file keeps a colour.
QString text(qint64 colour);

}  // namespace TotalColours
