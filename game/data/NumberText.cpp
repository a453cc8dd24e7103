/*
 * Writes numbers as display text without consulting the locale; the multiplier form hands its
 * rounding to TransformExtensions.
 */
#include "game/data/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/data/TransformExtensions.h"

namespace game {

std::string NumberText::N0(double value) {
    if (!std::isfinite(value)) return "0";
    const double rounded = std::round(value);
    // Beyond what a coin balance can hold the digits would be meaningless.
    const double limit = static_cast<double>(std::numeric_limits<long long>::max() / 2);
    // Clamped before the cast, because converting a double outside the range of long long is
    // undefined; the halved limit also keeps the negation below from overflowing.
    const long long whole = static_cast<long long>(std::clamp(rounded, -limit, limit));
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    // Works from the right, so earlier positions stay valid: "1234567" becomes "1234,567", then
    // "1,234,567".
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return whole < 0 ? "-" + digits : digits;
}

std::string NumberText::X(float value) {
    return "x" + TransformExtensions::FormattedText(value, 1);
}

std::string NumberText::Percent(float fraction) {
    const long long percent = std::llrint(static_cast<double>(fraction) * 100.0);
    return "<size=50>% </size>" + std::to_string(percent);
}

}  // namespace game
