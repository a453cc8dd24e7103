#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/DuoBehaviour.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIState.h"

namespace engine {
class Text;
}

namespace game {

// The UI manager, on the root of the game's canvas: the only component that moves the
// interface from one state to the next. The settled state is reached as the sections'
// entrances reach it: after the level map's 0.25 s for the main menu, at once for play and
// the end screens. The end screen reads its figures from the last accepted request.
class GUIManager : public DuoBehaviour {
  public:
    static constexpr float LevelsAnimDuration = 0.25f;

    // True while an entrance runs; state changes are refused meanwhile.
    bool _isTransition = false;
    // The state the interface has settled in.
    UIState guiActiveState = UIState::Preload;

    // The arguments of one SetUIState call; the last nine are the end screen's.
    struct UIStateRequest {
        UIState uiState = UIState::Preload;
        bool delayBeforeTransition = false;
        int collectedCoinAmount = 1;
        float multiplierAmount = 1.0f;
        std::string rewardedLoseText;
        std::string interstitialLoseText;
        bool usingRewardSlider = true;
        bool usingFillObject = true;
        float fillPercentStart = 0.0f;
        float fillPercentEnd = 0.2f;
        std::optional<ShopItem> fillObject;
    };
    // The last accepted request: what the end screen shows.
    UIStateRequest lastRequest;

    // Dropped while a transition runs. Preload and LevelMenu cannot be entered: asking for
    // them throws std::out_of_range naming "uiState".
    void SetUIState(UIState uiState, bool delayBeforeTransition = false,
                    int collectedCoinAmount = 1, float multiplierAmount = 1.0f,
                    std::string rewardedLoseText = "SKIP LEVEL?",
                    std::string interstitialLoseText = "RETRY", bool usingRewardSlider = true,
                    bool usingFillObject = true, float fillPercentStart = 0.0f,
                    float fillPercentEnd = 0.2f, std::optional<ShopItem> fillObject = std::nullopt);

    // Raises the coin counter ("CollectibleText" under "CollectibleSection") by amountToAdd
    // at once. The other arguments describe the coins' flight to the counter, which this
    // interface does not draw.
    void AddCollectibleToUI(int amountToAdd = 1, float iconSpreadFactor = 0.0f,
                            float animSpeedMultiplier = 1.0f, bool textActive = true,
                            bool centerPlayer = true, glm::vec3 fromPosition = glm::vec3(0.0f),
                            int floatingIconAmount = 1, bool skipFirstStep = true);

    // Writes the settled state (the sections' entrances call this when they end).
    void SettleState(UIState state);

    void Awake() override;
    void Start() override;

  private:
    void InitLevelsSection();
    engine::Text* FindCoinLabel() const;
    bool _levelsShown = false;
};

}  // namespace game
