/*
 * Writes a whole number as text, working on its unsigned magnitude and adding the sign separately.
 */
#include "game/shop/FormatN0.h"

namespace game {

std::string FormatN0(long long value) {
    // Through unsigned, so the most negative value keeps its digits.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 10000, i = 2 leaves three digits, so the comma goes there: "10,000".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace game
