// The interface as the window draws it, probed by colour: the main menu, play, a pop-up and
// the main menu on a phone with a notch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/UiFind.h"
#include "scenarios/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

class UiScreenshotScenario : public testing::ScreenshotWorld {};

const glm::vec3 kGold{1.0f, 0.78f, 0.18f};        // the coin's face
const glm::vec3 kCurrentBox{1.0f, 0.66f, 0.15f};  // the current level's box
const glm::vec3 kPopUp{0.16f, 0.2f, 0.42f};       // the pop-up's panel

TEST_F(UiScreenshotScenario, TheMainMenuPlayAPopUpAndANotch) {
    Load();
    UntilMainMenu();
    Frames(30);
    Shoot("UiMainMenu");
    // The coin's face is gold a little off its centre (its middle carries a darker mark).
    const glm::vec2 coin = Centre("CollectibleIcon") + glm::vec2(-19, 0);
    EXPECT_TRUE(Near(At(coin), kGold, 40)) << Str(At(coin));
    const glm::vec2 box = Centre("LevelBox1") + glm::vec2(-30, -30);
    EXPECT_TRUE(Near(At(box), kCurrentBox)) << Str(At(box));
    const glm::vec2 sky{20, 640};  // left of where the pop-up opens
    const glm::ivec3 behind = At(sky);

    // Play: the level map and the toggles are gone, the counter stays.
    gm().StartGame();
    Frames(40);
    Shoot("UiInPlay");
    EXPECT_FALSE(Near(At(box), kCurrentBox)) << Str(At(box));
    EXPECT_TRUE(Near(At(coin), kGold, 40)) << Str(At(coin));

    // A pop-up over the main menu.
    ui().SetUIState(UIState::MainMenu);
    Frames(30);
    ui().PopUp("NEW HAT", "Buy it?", "A straw hat", 250, [] {});
    Frames(20);
    Shoot("UiPopUp");
    const glm::vec2 panel = Centre("UIPopUp") + glm::vec2(-230, 0);
    EXPECT_TRUE(Near(At(panel), kPopUp)) << Str(At(panel));
    EXPECT_EQ(At(sky), behind) << "outside the window the menu is as it was";
}

TEST_F(UiScreenshotScenario, ANotchMovesTheSafeSectionsDown) {
    ASSERT_TRUE(engine::Screen::SetSafeArea({0, 40, 720, 1150}));
    Load();
    UntilMainMenu();
    Frames(30);
    Shoot("UiNotch");
    const glm::vec2 coin = Centre("CollectibleIcon");
    EXPECT_NEAR(coin.y, 1280 - 90 - 24 - 34, 1.0f) << "below the notch";
    EXPECT_TRUE(Near(At(coin + glm::vec2(-19, 0)), kGold, 40));
    EXPECT_FALSE(Near(At({coin.x - 19, coin.y + 90}), kGold, 40)) << "nothing in the notch";
    const glm::vec2 box = Centre("LevelBox1") + glm::vec2(-30, -30);
    EXPECT_TRUE(Near(At(box), kCurrentBox)) << Str(At(box));
}

}  // namespace
}  // namespace game
#endif
