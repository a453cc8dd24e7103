/*
 * Tests the rules that judge whether win rates follow the intended difficulty curve. One list of
 * ten rates passes; each case then changes a single rate and looks for the fault it should bring.
 */
#include "app/LevelCurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten templates on the curve: falling within each five, the skull lowest, relief after it.
const std::vector<double> kOnTheCurve{100, 96, 90, 88, 70, 92, 86, 80, 78, 60};

TEST(LevelCurveTest, RatesOnTheCurvePassAndEachRuleNamesTheTemplateItBreaks) {
    EXPECT_TRUE(app::LevelCurve::Faults(kOnTheCurve).empty());
    struct Case {
        int templateNumber;
        double rate;
        const char* fault;
    };
    // Each rate breaks its rule against the list above: template 5 at 90 is above template 4 at
    // 88, and template 10 at 81 is above the earlier skull's 70.
    const Case cases[] = {
        {1, 94, "template 1: the first level is won too rarely"},
        {8, 24, "template 8: won too rarely"},
        {5, 90, "template 5: a skull level no harder than template 4"},
        {6, 75, "template 6: no relief after the skull level"},
        {9, 95, "template 9: easier than the level before it"},
        {10, 81, "template 10: a skull level easier than the skull before it"},
    };
    for (const Case& c : cases) {
        std::vector<double> rates = kOnTheCurve;
        // Template numbers start at 1, the list at 0.
        rates[static_cast<size_t>(c.templateNumber - 1)] = c.rate;
        const auto faults = app::LevelCurve::Faults(rates);
        // One changed rate may break several rules, so the fault may stand anywhere in the list;
        // matching its beginning leaves room for details after it.
        bool found = false;
        for (const std::string& f : faults)
            found = found || f.rfind(c.fault, 0) == 0;
        EXPECT_TRUE(found) << c.fault << "; got " << (faults.empty() ? "none" : faults[0]);
    }
}

TEST(LevelCurveTest, ASlightRiseWithinTheSlackIsNoFault) {
    std::vector<double> rates = kOnTheCurve;
    rates[2] = rates[1] + app::LevelCurve::Slack;  // 50 seeds cannot tell these apart
    EXPECT_TRUE(app::LevelCurve::Faults(rates).empty());
}

}  // namespace
