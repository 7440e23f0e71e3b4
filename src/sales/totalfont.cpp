/*
 * Picks the point size of the total display from the screen width and, after a recompute, from the
 * text length too. forTotal finds the band for the width and walks its steps; the other functions
 * go by width alone, for moments when the sale is cleared or stored or at login. An unknown or
 * unlisted width gives no size, which leaves the current one in place.
 */
#include "sales/totalfont.h"

#include <array>

namespace {

struct Step {
    int fromLength;  // this size holds for lengths >= fromLength (up to the previous step)
    int size;
};

struct Band {
    int overflowLength;
    int overflowSize;
    std::array<Step, 8> steps;  // longest first; unused steps have fromLength 0
    int shortSize;
};

// Bands by width: 1500 and wider, 1280-1499, 800-1279, exactly 640.
constexpr Band wide{26, 120, {{{21, 40}, {18, 50}, {15, 60}, {13, 70}, {12, 80}, {11, 90}, {10, 100}, {9, 110}}}, 120};
// A total of 13 characters passes over 21, 16 and 14 and stops at 12, so it gets size 60.
constexpr Band large{26, 100, {{{21, 30}, {16, 40}, {14, 50}, {12, 60}, {10, 70}, {9, 80}, {8, 90}, {0, 0}}}, 100};
constexpr Band medium{26, 80, {{{19, 18}, {15, 22}, {12, 32}, {10, 40}, {9, 50}, {8, 60}, {7, 70}, {0, 0}}}, 80};
constexpr Band small{24, 80, {{{20, 16}, {14, 20}, {11, 30}, {9, 40}, {8, 50}, {7, 60}, {6, 70}, {0, 0}}}, 80};

const Band *bandFor(std::optional<int> width)
{
    if (!width)
        return nullptr;
    if (*width >= 1500)
        return &wide;
    if (*width >= 1280)
        return &large;
    if (*width >= 800)
        return &medium;
    if (*width == 640)
        return &small;
    // Widths below 640 and from 641 to 799 have no band.
    return nullptr;
}

}  // namespace

namespace TotalFont {

Fit forTotal(std::optional<int> screenWidth, int length)
{
    const Band *band = bandFor(screenWidth);
    if (!band)
        return {};
    if (length >= band->overflowLength)
        return {true, band->overflowSize};
    // The first match wins, so steps must run from longest to shortest. Without the test for zero,
    // an unused step would match every length and give size 0.
    for (const Step &step : band->steps)
        if (step.fromLength > 0 && length >= step.fromLength)
            return {false, step.size};
    return {false, band->shortSize};
}

std::optional<int> afterClear(std::optional<int> screenWidth)
{
    if (!screenWidth)
        return std::nullopt;
    const int w = *screenWidth;
    if (w >= 1280)
        return 100;
    if (w > 640)
        return 90;
    if (w == 640)
        return 80;
    return std::nullopt;
}

std::optional<int> afterSave(std::optional<int> screenWidth)
{
    if (!screenWidth)
        return std::nullopt;
    const int w = *screenWidth;
    if (w >= 1500)
        return 120;
    if (w >= 1280)
        return 100;
    // Widths from 641 to 799 get no size here, though afterClear gives them 90.
    if (w >= 800 || w == 640)
        return 80;
    return std::nullopt;
}

std::optional<int> atLogin(std::optional<int> screenWidth)
{
    if (!screenWidth)
        return std::nullopt;
    const int w = *screenWidth;
    if (w >= 1280)
        return 100;
    if (w >= 641)
        return 90;
    if (w == 640)
        return 80;
    return std::nullopt;
}

}  // namespace TotalFont
