#pragma once

#include <optional>

// Point sizes of the big total display. They follow the width W of the first display (pixels)
// and the length L of the total's text; a total too long for the band is an overflow.
namespace TotalFont {

struct Fit {
    bool overflow = false;
    std::optional<int> size;  // nullopt: keep the current size
};

// The size for a total of `length` characters (after every recompute).
Fit forTotal(std::optional<int> screenWidth, int length);
// The size after the sale is cleared.
std::optional<int> afterClear(std::optional<int> screenWidth);
// The size after a sale was stored.
std::optional<int> afterSave(std::optional<int> screenWidth);
// The size the login screen gives the empty total display.
std::optional<int> atLogin(std::optional<int> screenWidth);

}  // namespace TotalFont
