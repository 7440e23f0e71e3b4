#pragma once

#include "session/sessionstate.h"

#include <QString>
#include <optional>

// When the stored themes reach the total display and the rest of the sales screen. The inputs
// are the settings' texts as the session holds them; a text that is empty or no whole number is
// "not a number" here, which several rules count as a yes.
namespace ThemeRules {

// The whole number a value holds; nothing for empty text and anything else.
std::optional<int> number(const SessionValue &value);

// The preset stored in `tema`: exactly "1" to "4"; anything else applies none.
std::optional<int> storedPreset(const QString &tema);

// Applying a preset also recolours the total display unless custom colours picked in the
// editor are on it (sonrenk a number other than 1 and 2, with the saving switch ever set).
bool presetRecoloursTotal(const SessionValue &sonrenk, const SessionValue &toplamtemadegisken);

// At the sales screen's creation a stored preset's total colours go on at once when the saving
// switch was never set, or when custom colours are not being kept.
bool presetTotalAtCreation(const SessionValue &toplamtemadegisken,
                           const SessionValue &temakaydetme1);

// Which stored colour set the sales screen's creation puts on the total display.
enum class TotalSource { None, Custom, Slot1, Slot2 };
TotalSource storedTotalAtCreation(const SessionValue &sonrenk, const SessionValue &kayitgetir1,
                                  const SessionValue &toplamtemadegisken);

// Whether the login puts the stored custom colours on the total display.
bool customTotalAtLogin(const SessionValue &kayitgetir1, const SessionValue &toplamtemadegisken);

}  // namespace ThemeRules
