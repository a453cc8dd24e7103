#include "game/rewards/EndLevelUIController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/CallTarget.h"
#include "engine/ui/Text.h"
#include "game/core/GameplayManager.h"
#include "game/ui/GUIManager.h"

namespace game {

void EndLevelUIController::Describe(engine::SchemaBuilder<EndLevelUIController>& s) {
    s.Field<&EndLevelUIController::title>("title");
}

void EndLevelUIController::InitEndLevelUI(EndScreen type, int collected, float multiplier,
                                          std::string rewardedText, std::string interstitialText,
                                          bool rewardSlider, bool fill, float fillStart,
                                          float fillEnd, std::optional<ShopItem> item) {
    LoadManagers();
    screenType = type;
    levelCollectedAmount = collected;
    levelMultiplierAmount = multiplier;
    rewardedLoseText = std::move(rewardedText);
    interstitialLoseText = std::move(interstitialText);
    usingRewardSlider = rewardSlider;
    usingFillObject = fill;
    fillPercentStart = fillStart;
    fillPercentEnd = fillEnd;
    fillObject = std::move(item);
    initialised = true;
    if (engine::Text* t = title.get())
        t->text = type == EndScreen::Success ? "LEVEL COMPLETED" : "LEVEL FAILED";
}

void EndLevelUIController::Continue() {
    if (uiManager) uiManager->InterstitialAdCompleted(screenType == EndScreen::Success);
}

void EndLevelUIController::RunMultiplyCoinAnimation() {
    if (!uiManager) return;
    float multiplier = uiManager->extraMultiplierAmount;
    int extra = static_cast<int>(static_cast<float>(levelCollectedAmount) * (multiplier - 1.0f));
    if (extra <= 0) return;
    uiManager->AddCollectibleToUI(extra, -175.0f, 1.25f, true, true, glm::vec3(0.0f),
                                  std::clamp(extra, 0, 40), false);
}

void EndLevelUIController::EndCurrentLevel() {
    if (gameplayManager) gameplayManager->EndSession();
    if (uiManager) uiManager->SetUIState(UIState::MainMenu);
}

RAILLEAP_COMPONENT(EndLevelUIController);
RAILLEAP_METHOD(EndLevelUIController, Continue);

}  // namespace game
