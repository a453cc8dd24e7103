#pragma once

#include <string>

namespace game {

// The number forms of the end screen and the shop.
class NumberText {
  public:
    // No decimals, halves rounded away from zero, digits grouped by three with ","
    // ("1,234"), whatever the machine's locale.
    static std::string N0(double value);
    // "x" and the value with at most one decimal: "x1", "x1.5".
    static std::string X(float value);
    // The fill's percentage: a small "% " and the whole percent, halves to even ("20").
    static std::string Percent(float fraction);
};

}  // namespace game
