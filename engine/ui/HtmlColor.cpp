/*
 * Turns a colour name or a # followed by hex digits into a Color with channels from 0 to 1. Names
 * are looked up first and their hex text goes through the same parser; what fits neither form
 * gives nullopt.
 */
#include "engine/ui/HtmlColor.h"

#include <array>
#include <utility>

namespace engine {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> names{{
        {"red", "#FF0000"},      {"cyan", "#00FFFF"},      {"blue", "#0000FF"},
        {"darkblue", "#0000A0"}, {"lightblue", "#ADD8E6"}, {"purple", "#800080"},
        {"yellow", "#FFFF00"},   {"lime", "#00FF00"},      {"fuchsia", "#FF00FF"},
        {"white", "#FFFFFF"},    {"silver", "#C0C0C0"},    {"grey", "#808080"},
        {"black", "#000000"},    {"orange", "#FFA500"},    {"brown", "#A52A2A"},
        {"maroon", "#800000"},   {"green", "#008000"},     {"olive", "#808000"},
        {"navy", "#000080"},     {"teal", "#008080"},      {"aqua", "#00FFFF"},
        {"magenta", "#FF00FF"},
    }};
    // The match is exact, so "Red" is not found and then fails for want of a #. The nested call
    // goes no deeper, because the table's values start with # and its names do not.
    for (const auto& [name, hex] : names)
        if (text == name) return ParseHtmlColor(hex);
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 1, so three or six digits give an opaque colour.
    float value[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t c = 0; c < channels; ++c) {
        int v;
        if (shortForm) {
            int d = Hex(digits[c]);
            if (d < 0) return std::nullopt;
            // Same as writing the digit twice: 8 becomes 136, which is 0x88, and F becomes 255.
            v = d * 17;
        } else {
            int hi = Hex(digits[2 * c]), lo = Hex(digits[2 * c + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v = hi * 16 + lo;
        }
        value[c] = static_cast<float>(v) / 255.0f;
    }
    return Color{value[0], value[1], value[2], value[3]};
}

}  // namespace engine
