#pragma once

#include <string>
#include <vector>

namespace app {

// The difficulty curve the level templates follow, read from the human-like player's win
// rate on each (in percent, template 1 first). Templates come in fives: the fifth of each
// (the skull of the level map) is the hardest of its five, the one after it is a relief,
// and between skulls the rate does not climb. Faults() lists one line per template off the
// curve, empty when all are on it.
struct LevelCurve {
    static constexpr double FirstLevelMin = 95.0;  // held screen aside, everyone wins level 1
    static constexpr double AnyLevelMin = 25.0;    // no template is a wall
    static constexpr double Slack = 10.0;          // what 50 seeds cannot tell apart
    static constexpr double ReliefMin = 10.0;      // after a skull, at least this much easier
    static constexpr int GroupSize = 5;

    static bool IsSkull(int templateNumber) { return templateNumber % GroupSize == 0; }
    static std::vector<std::string> Faults(const std::vector<double>& winRates);
};

}  // namespace app
