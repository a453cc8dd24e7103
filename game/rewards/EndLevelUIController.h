#pragma once

#include <optional>
#include <string>

#include "game/core/DuoBehaviour.h"
#include "game/rewards/EndScreen.h"
#include "game/shop/ShopItem.h"

namespace engine {
class Text;
}

namespace game {

// The end-of-level screen, made from the UI manager's endLevelUIPrefab when a level ends.
// It keeps what the level ended with, flies the multiplied coins to the counter, and ends
// the level back to the main menu.
class EndLevelUIController : public DuoBehaviour {
  public:
    // What InitEndLevelUI was given.
    EndScreen screenType = EndScreen::Success;
    int levelCollectedAmount = 1;
    float levelMultiplierAmount = 1.0f;
    std::string rewardedLoseText;
    std::string interstitialLoseText;
    bool usingRewardSlider = true;
    bool usingFillObject = true;
    float fillPercentStart = 0.0f;
    float fillPercentEnd = 0.2f;
    std::optional<ShopItem> fillObject;
    bool initialised = false;
    // Set in the template: the screen's title.
    engine::Ref<engine::Text> title;

    static void Describe(engine::SchemaBuilder<EndLevelUIController>& s);

    // Keeps the level's outcome and loads the managers; the screen shows its type.
    void InitEndLevelUI(EndScreen screenType, int setLevelCollectedAmount,
                        float setLevelMultiplierAmount, std::string optionalRewardedLoseText,
                        std::string optionalInterstitialLoseText, bool usingRewardSlider,
                        bool usingFillObject, float fillPercentStart, float fillPercentEnd,
                        std::optional<ShopItem> fillObject);
    // The extra coins of the multiplier picked on the slider (collected × (multiplier − 1),
    // truncated) fly from the player to the counter, at most 40 icons.
    void RunMultiplyCoinAnimation();
    // Ends the level's play and returns to the main menu.
    void EndCurrentLevel();
    // The screen's button: the level closes as after an interstitial offer.
    void Continue();
};

}  // namespace game
