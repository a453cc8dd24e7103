/*
 * Tests the command-line options that drive the bot and the level checks, and the line that
 * reports one level's outcome. Both work on plain values, so no game is started here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/Options.h"

namespace {

TEST(BotOptionsTest, TheBotAndTheLevelCountParseAndBadOnesAreRefused) {
    std::string error;
    auto o = app::Options::Parse({"--headless", "--bot", "--levels", "50"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->bot);
    EXPECT_EQ(o->levels, 50);
    EXPECT_FALSE(o->humanBot);
    auto human = app::Options::Parse({"--headless", "--bot", "human", "--level", "7"}, error);
    ASSERT_TRUE(human) << error;
    EXPECT_TRUE(human->bot && human->humanBot);
    EXPECT_EQ(human->level, 7);
    auto check = app::Options::Parse({"--headless", "--check-levels", "--economy"}, error);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->checkLevels && check->economy);
    // Bad values (zero, text, a missing number, an unknown bot kind) stand beside bad
    // combinations: --levels without --bot, --economy alone, and --level together with
    // --check-levels.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--bot", "--levels", "0"},
                                                {"--bot", "--levels", "x"},
                                                {"--bot", "--levels"},
                                                {"--levels", "3"},
                                                {"--economy"},
                                                {"--level", "0"},
                                                {"--level", "2", "--check-levels"},
                                                {"--bot", "robot"}}) {
        // Cleared so that a message left from the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(app::Options::Parse(bad, error)) << bad.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(BotOptionsTest, ALevelLineNamesTheOutcome) {
    // The values are, in order, level, template, won, saved, deaths and coins; they differ here,
    // apart from the level line's fixed words, so a swapped pair would show.
    EXPECT_EQ(app::Bot::Describe({4, 2, true, 5, 1, 6}),
              "level 4: template 2 won, saved 5, deaths 1, coins 6");
    EXPECT_EQ(app::Bot::Describe({1, 1, false, 0, 3, 0}),
              "level 1: template 1 lost, saved 0, deaths 3, coins 0");
}

}  // namespace
