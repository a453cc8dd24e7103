#pragma once

#include <string>

namespace game {

// A whole number as the shop and the end screen write it: no decimals, digits grouped by
// three with "," ("10,000", "-1,234").
std::string FormatN0(long long value);

}  // namespace game
