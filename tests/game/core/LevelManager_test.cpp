/*
 * Tests how LevelManager maps a level number to a template and how a win, a loss or a plain end
 * leads to the next level. The mapping is checked first through the static TemplateFor alone. The
 * other tests load the whole game through the GameWorld fixture, whose store must be filled before
 * Load because the first set-up reads the level from it. The end-of-level calls write to the store
 * at once, while the new template is set up one frame later, so most tests check the store, call
 * Frames(1) and then look at the recorded events.
 */
#include "game/core/LevelManager.h"

#include <gtest/gtest.h>

#include "game/characters/CharMovement.h"
#include "game/core/GameWorld.h"
#include "game/rewards/BestAdManager.h"

namespace game {
namespace {

using testing::GameWorld;

TEST(LevelCyclingTest, FirstTemplatesPlayOnceThenTheRestRepeat) {
    struct Case {
        int numLevels, numSkipLevels;
        std::vector<int> templates;  // for levels 1, 2, 3, ...
    };
    // Past the last template the expected values follow (level - N - 1) mod (N - S) + S + 1. With
    // N 5 and S 2, level 6 gives 0 mod 3 + 3 = 3 and level 9 gives 3 mod 3 + 3 = 3. Where S equals
    // N nothing would be left to repeat, and the rows expect the whole set to cycle, as if S were
    // 0.
    const Case cases[] = {
        {3, 1, {1, 2, 3, 2, 3, 2, 3}},
        {3, 0, {1, 2, 3, 1, 2, 3, 1}},
        {3, 3, {1, 2, 3, 1, 2, 3, 1}},
        {5, 2, {1, 2, 3, 4, 5, 3, 4, 5, 3}},
        {1, 1, {1, 1, 1, 1}},
        {4, 3, {1, 2, 3, 4, 4, 4, 4}},
        {3, -1, {1, 2, 3, 1, 2}},  // a negative skip count skips nothing
        {0, 0, {1, 1, 1}},         // no templates at all is read as one
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int level = 1; level <= static_cast<int>(c.templates.size()); ++level)
            got.push_back(LevelManager::TemplateFor(level, c.numLevels, c.numSkipLevels));
        EXPECT_EQ(got, c.templates) << "N " << c.numLevels << ", S " << c.numSkipLevels;
    }
    // The defaults far out: 96 mod 2 is 0.
    EXPECT_EQ(LevelManager::TemplateFor(100, 3, 1), 2);
    EXPECT_EQ(LevelManager::TemplateFor(101, 3, 1), 3);
    // A stored level below 1 plays as the first.
    EXPECT_EQ(LevelManager::TemplateFor(0, 3, 1), 1);
    EXPECT_EQ(LevelManager::TemplateFor(-7, 3, 1), 1);
}

class LevelManagerTest : public GameWorld {};

TEST_F(LevelManagerTest, FirstStartPlaysTheFirstTemplate) {
    Load();
    EXPECT_EQ(lm().currentLevel(), 1);
    EXPECT_EQ(lm().prefabLevel(), 1);
    // After the twenty templates the first three, which teach, never come back.
    EXPECT_EQ(lm().GetPrefabLevelToPlay(20), 20);
    // (21 - 20 - 1) mod 17 is 0, and adding 3 + 1 gives template 4.
    EXPECT_EQ(lm().GetPrefabLevelToPlay(21), 4);
}

TEST_F(LevelManagerTest, StoredLevelChoosesItsTemplateBeforeTheFirstSetUp) {
    store->SetInt("level", 22);
    Load();
    EXPECT_EQ(lm().currentLevel(), 22);
    EXPECT_EQ(lm().prefabLevel(), 5);
    // Exactly one set-up: the stored level must be known before it, not corrected by a second one
    // after template 1 has been built.
    ASSERT_EQ(Events("level_setup").size(), 1u);
    EXPECT_EQ(Events("level_setup")[0]["template"], 5);
}

TEST_F(LevelManagerTest, WonLevelAdvancesReportsAndSetsUpTheNextTemplateOneFrameLater) {
    Load();
    Play();
    ASSERT_EQ(reports->reports.size(), 1u);
    EXPECT_EQ(reports->reports[0], engine::AnalyticsReport::LevelStarted("1"));
    gm().RunWinStage();
    gm().EndSession();
    // Read before the win is handled, so the checks below measure the 20 points that this one win
    // adds.
    const int progress = RootManager::adManager->currentUnlockProgress;
    lm().OnLevelSuccess(true);
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("win_count"), 1);
    EXPECT_EQ(RootManager::adManager->currentUnlockProgress, progress + 20);
    EXPECT_EQ(store->GetInt("unlock_item_progress"), progress + 20);
    ASSERT_EQ(reports->reports.size(), 2u);
    EXPECT_EQ(reports->reports[1], engine::AnalyticsReport::LevelFinished(true, 1.0, "1"))
        << "the report carries the number of the level just won";
    EXPECT_EQ(lm().currentLevel(), 1) << "until the next set-up";

    // Counted after OnLevelSuccess: a set-up made inside that call would already be in this
    // number, and the check for one more after the frame would fail.
    const size_t setups = Events("level_setup").size();
    Frames(1);
    ASSERT_EQ(Events("level_setup").size(), setups + 1);
    EXPECT_EQ(Events("level_setup").back()["template"], 2);
    EXPECT_EQ(lm().currentLevel(), 2);
    EXPECT_EQ(lm().prefabLevel(), 2);
    EXPECT_EQ(gm().world->name, "Level2");
}

TEST_F(LevelManagerTest, ClaimedUnlockItemWinDoesNotAddProgress) {
    Load();
    Play();
    gm().RunWinStage();
    gm().EndSession();
    // With false the win still counts and the level still advances; just the unlock progress stays
    // as it was.
    lm().OnLevelSuccess(false);
    EXPECT_EQ(RootManager::adManager->currentUnlockProgress, 0);
    EXPECT_EQ(store->GetInt("unlock_item_progress"), 0) << "stored as the first start left it";
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("win_count"), 1);
}

TEST_F(LevelManagerTest, UnlockProgressIsStoredAtMostFull) {
    Load();
    auto& ads = *RootManager::adManager;
    ads.currentUnlockProgress = 90;
    // 90 + 20 gives 110 in memory, while the stored value is cut to 100.
    ads.IncreaseUnlockProgress();
    EXPECT_EQ(ads.currentUnlockProgress, 110) << "the value in memory is not capped";
    EXPECT_EQ(store->GetInt("unlock_item_progress"), 100);
}

TEST_F(LevelManagerTest, LostLevelCountsTheLossAndReplaysTheSameTemplate) {
    store->SetInt("level", 21);
    Load();
    Play();
    // Three deaths are what brings this level to DeadStage, which the ASSERT confirms before the
    // loss is handled.
    for (int i = 0; i < 3; ++i)
        gm().playerChars.at(static_cast<size_t>(i))
            ->GetComponent<CharMovement>()
            ->Die(false, 20, false);
    ASSERT_EQ(gm().gameState, GameState::DeadStage);
    gm().EndSession();
    lm().OnLevelFail();
    EXPECT_EQ(store->GetInt("lose_count"), 1);
    EXPECT_EQ(store->GetInt("level"), 21);
    ASSERT_EQ(reports->reports.size(), 2u);
    EXPECT_EQ(reports->reports[1], engine::AnalyticsReport::LevelFinished(false, 0.0, "21"));
    Frames(1);
    EXPECT_EQ(Events("level_setup").back()["template"], 4);
}

TEST_F(LevelManagerTest, LevelEndPreparesTheNextLevelOnly) {
    Load();
    lm().OnLevelEnd();
    Frames(1);
    // One set-up comes from Load and one from OnLevelEnd.
    EXPECT_EQ(Events("level_setup").size(), 2u);
    EXPECT_TRUE(reports->reports.empty());
    // Has is stricter than reading a 0: even a counter written as zero would fail here.
    EXPECT_FALSE(store->Has("win_count"));
    EXPECT_FALSE(store->Has("lose_count"));
}

}  // namespace
}  // namespace game
