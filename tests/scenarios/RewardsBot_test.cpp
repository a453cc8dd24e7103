// The bot plays whole levels through their end screens, pressing the screens' buttons as a
// finger would; the store's coins, level and unlock progress must add up with the trace.
#include <gtest/gtest.h>

#include "app/Bot.h"
#include "app/HeadlessGame.h"
#include "game/core/GameWorld.h"
#include "game/rewards/BestAdManager.h"

namespace game {
namespace {

class RewardsBotScenario : public testing::GameWorld {
  protected:
    // Runs the bot until it has left `levels` levels, at most ten minutes of game time.
    void PlayLevels(app::Bot& bot, size_t levels) {
        Load();
        for (int i = 0; i < 60 * 600 && bot.results().size() < levels; ++i) {
            bot.BeforeFrame(*scene, scene->clock().time + kFrame);
            Frames(1);
        }
        ASSERT_EQ(bot.results().size(), levels);
    }
    int Sum(const std::string& event, const char* field) const {
        int sum = 0;
        for (const auto& e : Events(event))
            sum += e[field].get<int>();
        return sum;
    }
};

TEST_F(RewardsBotScenario, TenLevelsThroughTheEndScreenAddUpInTheStore) {
    app::Bot bot(app::Bot::Mode::Play, app::LocateUiObject);
    PlayLevels(bot, 10);
    int wins = 0;
    for (const auto& r : bot.results())
        wins += r.won;
    EXPECT_GT(wins, 0);

    // Every level went through its end screen and its one button.
    EXPECT_EQ(Events("end_screen").size(), 10u);
    const auto presses = Events("end_button");
    ASSERT_GE(presses.size(), 10u);
    int rewarded = 0, other = 0;
    for (const auto& p : presses)
        (p["button"] == "rewarded" ? rewarded : other)++;
    EXPECT_GT(rewarded, 0);
    EXPECT_EQ(other, 0) << "no end screen of a level shows its other button";

    // One stored coin per coin gained, plus what the offers and the session ends paid.
    const int gained = static_cast<int>(Events("coin").size());
    EXPECT_EQ(store->GetInt("coin"), gained + Sum("coins_paid", "coins"));
    EXPECT_GT(Sum("coins_paid", "coins"), 0) << "some multiplied reward was paid";
    for (const auto& p : Events("coins_paid"))
        EXPECT_GE(p["coins"].get<int>(), 0);

    EXPECT_EQ(store->GetInt("level"), 1 + wins);
    EXPECT_EQ(store->GetInt("win_count"), wins);
    EXPECT_EQ(managers().adManager->currentUnlockProgress, 20 * wins);
    EXPECT_EQ(store->GetInt("unlock_item_progress"), std::min(100, 20 * wins));
}

TEST_F(RewardsBotScenario, HeldLevelsAreLostAndTheirFailScreensReplayThem) {
    app::Bot bot(app::Bot::Mode::HoldThroughout, app::LocateUiObject);
    store->SetInt("level", 2);  // the first template is won even held
    PlayLevels(bot, 8);
    for (const auto& r : bot.results())
        EXPECT_FALSE(r.won);
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("lose_count"), 8);
    for (const auto& s : Events("end_screen"))
        EXPECT_EQ(s["screen"], "Fail");
    // Each fail screen is left by a press or by its countdown, always as a replay.
    ASSERT_EQ(Events("end_button").size(), 8u);
    int byCountdown = 0;
    for (const auto& p : Events("end_button")) {
        EXPECT_EQ(p["button"], "rewarded");
        byCountdown += p["by"] == "countdown";
    }
    EXPECT_GT(byCountdown, 0) << "the bot waited for a countdown";
    EXPECT_LT(byCountdown, 8) << "and pressed the button itself";
    for (const auto& o : Events("offer_completed"))
        EXPECT_EQ(o["context"], "LoseBenefit");
    EXPECT_EQ(store->GetInt("coin"), Sum("coins_paid", "coins") + int(Events("coin").size()));
}

}  // namespace
}  // namespace game
