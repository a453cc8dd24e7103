/*
 * Checks a list of win rates against the curve's bounds and turns each breach into a line of text.
 * Faults walks the templates in order and compares each with fixed bounds and with earlier
 * templates only, so an incomplete last five is still checked.
 */
#include "app/LevelCurve.h"

#include <cstdio>

namespace app {
namespace {

std::string Line(int templateNumber, const char* rule, double rate, double bound) {
    char text[200];
    std::snprintf(text, sizeof text, "template %d: %s (%.0f %%, bound %.0f %%)", templateNumber,
                  rule, rate, bound);
    return text;
}

}  // namespace

std::vector<std::string> LevelCurve::Faults(const std::vector<double>& winRates) {
    std::vector<std::string> faults;
    const int count = static_cast<int>(winRates.size());
    auto rate = [&](int t) { return winRates[static_cast<size_t>(t - 1)]; };
    for (int t = 1; t <= count; ++t) {
        const double r = rate(t);
        if (t == 1 && r < FirstLevelMin)
            faults.push_back(Line(t, "the first level is won too rarely", r, FirstLevelMin));
        if (r < AnyLevelMin) faults.push_back(Line(t, "won too rarely", r, AnyLevelMin));
        // The first template of t's five: for t = 10, 9 / 5 * 5 + 1 = 6, so skull 10 is compared
        // with 6 to 9.
        const int groupStart = (t - 1) / GroupSize * GroupSize + 1;
        if (IsSkull(t)) {
            // A tie is a fault too: the skull's rate must be strictly below each of the others.
            for (int other = groupStart; other < t; ++other)
                if (rate(other) <= r)
                    faults.push_back(Line(
                        t,
                        ("a skull level no harder than template " + std::to_string(other)).c_str(),
                        r, rate(other)));
            if (t > GroupSize && r > rate(t - GroupSize) + Slack)
                faults.push_back(Line(t, "a skull level easier than the skull before it", r,
                                      rate(t - GroupSize) + Slack));
        } else if (t > 1 && IsSkull(t - 1)) {
            if (r < rate(t - 1) + ReliefMin)
                faults.push_back(
                    Line(t, "no relief after the skull level", r, rate(t - 1) + ReliefMin));
        } else if (t > 1 && r > rate(t - 1) + Slack) {
            // After a rate of 70, 80 still passes and 82 is a fault.
            faults.push_back(Line(t, "easier than the level before it", r, rate(t - 1) + Slack));
        }
    }
    return faults;
}

}  // namespace app
