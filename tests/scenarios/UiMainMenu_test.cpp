// The main menu as a player meets it: reached through the level map's entrance, with its
// toggles, shop button and level map taking their presses without starting a level, and
// the rest of the screen starting one.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameWorld.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopUIController.h"
#include "game/ui/UiFind.h"

namespace game {
namespace {

class UiMainMenuScenario : public testing::GameWorld {
  protected:
    // A finger down and up on the middle of the named element, over two frames.
    void Tap(std::string_view name) {
        engine::GameObject* o = FindUiObject(ui().gameObject(), name);
        ASSERT_NE(o, nullptr) << name;
        glm::vec2 at = engine::PixelRectOf(*o).center();
        scene->input().FeedPointerDown(at);
        Frames(1);
        scene->input().FeedPointerUp(at);
        Frames(1);
    }
};

TEST_F(UiMainMenuScenario, TheMenusOwnElementsTakeTheirPressesAndTheRestStartsTheLevel) {
    Load();
    EXPECT_EQ(ui().guiActiveState, UIState::Preload);
    EXPECT_EQ(Events("ui_state").size(), 0u) << "the level map is still fading in";
    UntilMainMenu();
    ASSERT_TRUE(managers().shopManager->shopButton);

    Tap("MuteButton");
    EXPECT_FALSE(ui().isAudioOn);
    EXPECT_FLOAT_EQ(engine::AudioEngine::volume(), 0.0f);
    Tap("HapticButton");
    EXPECT_FALSE(ui().isHapticOn);
    int shopClicks = 0;
    managers().shopManager->shopButton->AddClickHandler([&] { ++shopClicks; });
    Tap("ShopButton");
    EXPECT_EQ(shopClicks, 1);
    // The shop covers the menu until it is closed.
    ASSERT_TRUE(managers().shopManager->activeUiController);
    Tap("CloseButton");
    Frames(1);
    EXPECT_FALSE(managers().shopManager->activeUiController);
    Tap("LevelBox3");
    Tap("ChestIcon");
    EXPECT_EQ(gm().gameState, GameState::MainMenu) << "no element of the menu starts a level";
    Tap("MuteButton");
    EXPECT_TRUE(ui().isAudioOn);

    // Anywhere else, the press starts the level and the finger keeps holding.
    scene->input().FeedPointerDown({360, 500});
    Frames(1);
    EXPECT_EQ(gm().gameState, GameState::InGame);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    EXPECT_TRUE(scene->input().held());
    scene->input().FeedPointerUp({360, 500});
    Frames(30);
    EXPECT_FALSE(FindUiObject(ui().gameObject(), "MuteButton")->activeSelf());
    EXPECT_FALSE(FindUiObject(ui().gameObject(), "LevelsSection")->activeSelf());
    engine::AudioEngine::SetVolume(1.0f);
}

TEST_F(UiMainMenuScenario, KeyGShowsTheTapTapHintOnce) {
    Load();
    UntilMainMenu();
    scene->input().FeedKeyDown("G");
    Frames(1);
    ASSERT_TRUE(ui().tapTapObj);
    engine::GameObject* first = ui().tapTapObj.get();
    scene->input().FeedKeyDown("G");
    Frames(20);
    EXPECT_EQ(ui().tapTapObj.get(), first);
    EXPECT_FLOAT_EQ(first->transform().localScale.x, 1.0f) << "grown in 0.15 s";
    ui().KillTapTap();
    Frames(1);
    EXPECT_FALSE(ui().tapTapObj);
}

// Won or lost, the map shown on the way back marks the level to be played next, at once.
TEST_F(UiMainMenuScenario, TheLevelMapIsCurrentRightAfterAnEndScreen) {
    // The level the map last marked as current; 0 before any.
    auto marked = [&] {
        const auto shown = Events("level_map");
        return shown.empty() ? 0 : shown.back()["current"].get<int>();
    };
    Load();
    UntilMainMenu();
    EXPECT_EQ(marked(), 1);
    struct Case {
        bool win;
        int current;
    };
    for (Case c : {Case{true, 2}, Case{false, 2}, Case{true, 3}}) {
        Play();
        if (c.win)
            gm().RunWinStage();
        else
            gm().Die();
        Frames(60 + 30 + 60 * 4);
        ASSERT_TRUE(ui().endLevelUi);
        ui().endLevelUi->rewardedButton->Click();
        Frames(150);
        UntilMainMenu();
        EXPECT_EQ(marked(), c.current) << "won " << c.win;
        EXPECT_EQ(prefs().GetLevel(), c.current);
        engine::GameObject* box =
            FindUiObject(ui().gameObject(), "LevelBox" + std::to_string(c.current));
        auto* label = box ? box->GetComponentInChildren<engine::Text>(true) : nullptr;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::to_string(c.current));
        EXPECT_GT(box->transform().localScale.x, 0.9f) << "the current box pulses, not passed";
        if (c.current > 1) {
            engine::GameObject* before =
                FindUiObject(ui().gameObject(), "LevelBox" + std::to_string(c.current - 1));
            EXPECT_FLOAT_EQ(before->transform().localScale.x, 0.85f) << "the level before passed";
        }
    }
}

}  // namespace
}  // namespace game
