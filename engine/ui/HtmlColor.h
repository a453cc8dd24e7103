#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits, either case) or one of the names
// red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey,
// black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta. Nothing for any
// other text.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
