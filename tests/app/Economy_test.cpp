#include "app/Economy.h"

#include <gtest/gtest.h>

namespace {

using app::Economy;

TEST(EconomyTest, ARunReplaysEachTemplatesOutcomesInTurnAndCountsLevelsToEachPrice) {
    // Template 1 always wins 10; template 2 loses once (2 coins), then wins 30. The game
    // plays 1, 2, then 2 again and again.
    const std::vector<std::vector<Economy::Trial>> trials{{{true, 10}}, {{false, 2}, {true, 30}}};
    auto templateFor = [](int level) { return level == 1 ? 1 : 2; };
    const auto reached =
        Economy::Run(trials, {{"cheap", 12}, {"dear", 100}, {"never", 100000}}, 50, templateFor);
    ASSERT_EQ(reached.size(), 3u);
    // 10, then 12 after the lost second level (two played, one won).
    EXPECT_EQ(reached[0].levelsPlayed, 2);
    EXPECT_EQ(reached[0].levelsWon, 1);
    // 10, 12, 42, 44, 74, 76, 106: seven levels played, four won.
    EXPECT_EQ(reached[1].levelsPlayed, 7);
    EXPECT_EQ(reached[1].levelsWon, 4);
    EXPECT_EQ(reached[2].levelsPlayed, 0) << "not within the 50 levels";

    const std::string table = Economy::Table(trials, reached);
    EXPECT_NE(table.find("| 2 | 1 of 2 | 16 | 30 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| dear | 100 | 7 | 4 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| never | 100000 | not reached | |"), std::string::npos) << table;
}

TEST(EconomyTest, ARunStopsAtATemplateWithNoOutcomes) {
    const auto reached =
        Economy::Run({{{true, 5}}, {}}, {{"any", 6}}, 10, [](int level) { return level; });
    EXPECT_EQ(reached[0].levelsPlayed, 0);
}

}  // namespace
