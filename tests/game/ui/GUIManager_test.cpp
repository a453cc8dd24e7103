#include "game/ui/GUIManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/Text.h"
#include "game/core/GameWorld.h"
#include "game/data/TransformExtensions.h"

namespace game {
namespace {

class GUIManagerTest : public testing::GameWorld {
  protected:
    engine::Text& coinLabel() const {
        return *TransformExtensions::FindObjectWithName(ui().transform(), "CollectibleText")
                    ->GetComponent<engine::Text>();
    }
};

TEST_F(GUIManagerTest, MainMenuSettlesWhenTheLevelMapHasFadedIn) {
    Load();  // two frames: the request came in the first
    EXPECT_EQ(ui().guiActiveState, UIState::Preload);
    EXPECT_TRUE(ui()._isTransition);
    EXPECT_EQ(ui().lastRequest.uiState, UIState::MainMenu);
    UntilMainMenu();
    ASSERT_EQ(Events("ui_state").size(), 1u);
    EXPECT_EQ(Events("ui_state")[0]["frame"], 16) << "0.25 s after the first frame";
}

TEST_F(GUIManagerTest, RequestsDuringATransitionAreDroppedAndBadStatesRefused) {
    Load();
    ui().SetUIState(UIState::InGame);  // the level map is still fading in
    EXPECT_EQ(ui().lastRequest.uiState, UIState::MainMenu);
    UntilMainMenu();
    ASSERT_EQ(Events("ui_state").size(), 1u);
    EXPECT_EQ(Events("ui_state")[0]["to"], "MainMenu") << "the dropped request never settles";

    for (UIState bad : {UIState::Preload, UIState::LevelMenu})
        EXPECT_THROW(ui().SetUIState(bad), std::out_of_range);
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);

    ui().SetUIState(UIState::MainMenu);  // the level map is still shown: no new entrance
    EXPECT_FALSE(ui()._isTransition);
    EXPECT_EQ(Events("ui_state").size(), 1u);
}

TEST_F(GUIManagerTest, CoinsRaiseTheCounterLabel) {
    Load();
    coinLabel().text = "";
    ui().AddCollectibleToUI(1);
    EXPECT_EQ(coinLabel().text, "1") << "an empty label counts from 0";
    ui().AddCollectibleToUI(5);
    EXPECT_EQ(coinLabel().text, "6");
    coinLabel().text = "lots";
    ui().AddCollectibleToUI(1);
    EXPECT_EQ(coinLabel().text, "lots");
}

}  // namespace
}  // namespace game
