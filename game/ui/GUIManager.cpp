#include "game/ui/GUIManager.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/EventTrace.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnimationManager.h"

namespace game {
namespace {

engine::GameObject* FindByName(const engine::GameObject& parent, std::string_view name) {
    for (const auto& child : parent.children()) {
        if (child->name == name) return child.get();
        if (auto* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void GUIManager::Awake() {
    RootManager::uiManager = this;
}

void GUIManager::Start() {
    LoadManagers();
    SetUIState(UIState::MainMenu);
}

void GUIManager::SettleState(UIState state) {
    guiActiveState = state;
    engine::EventTrace::Emit("ui_state", {{"to", ToString(state)}});
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, int collectedCoinAmount,
                            float multiplierAmount, std::string rewardedLoseText,
                            std::string interstitialLoseText, bool usingRewardSlider,
                            bool usingFillObject, float fillPercentStart, float fillPercentEnd,
                            std::optional<ShopItem> fillObject) {
    if (_isTransition) return;
    if (uiState == UIState::Preload || uiState == UIState::LevelMenu)
        throw std::out_of_range("uiState: " + std::to_string(static_cast<int>(uiState)) +
                                " is not a state the interface can be asked for");
    lastRequest = {uiState,
                   delayBeforeTransition,
                   collectedCoinAmount,
                   multiplierAmount,
                   std::move(rewardedLoseText),
                   std::move(interstitialLoseText),
                   usingRewardSlider,
                   usingFillObject,
                   fillPercentStart,
                   fillPercentEnd,
                   std::move(fillObject)};
    switch (uiState) {
        case UIState::MainMenu:
            if (audioManager) audioManager->OnMainMenu();
            if (delayBeforeTransition && animManager) {
                engine::Ref<GUIManager> self(this);
                animManager->CallAfter(
                    [self] {
                        if (self) self->InitLevelsSection();
                    },
                    0.25f);
            } else {
                InitLevelsSection();
            }
            break;
        case UIState::InGame:
            _levelsShown = false;
            SettleState(UIState::InGame);
            break;
        case UIState::FailLevel:
        case UIState::SuccessLevel:
            SettleState(uiState);
            break;
        default:
            break;
    }
}

void GUIManager::InitLevelsSection() {
    if (_levelsShown) return;  // the level map's entrance does not run again
    _levelsShown = true;
    // The menu takes no start until the level map has faded in.
    _isTransition = true;
    engine::Ref<GUIManager> self(this);
    auto settle = [self] {
        if (!self) return;
        self->_isTransition = false;
        self->SettleState(UIState::MainMenu);
    };
    if (animManager)
        animManager->CallAfter(settle, LevelsAnimDuration);
    else
        settle();
}

engine::Text* GUIManager::FindCoinLabel() const {
    engine::GameObject* section = FindByName(gameObject(), "CollectibleSection");
    engine::GameObject* label = section ? FindByName(*section, "CollectibleText") : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

void GUIManager::AddCollectibleToUI(int amountToAdd, float /*iconSpreadFactor*/,
                                    float /*animSpeedMultiplier*/, bool /*textActive*/,
                                    bool /*centerPlayer*/, glm::vec3 /*fromPosition*/,
                                    int /*floatingIconAmount*/, bool /*skipFirstStep*/) {
    engine::Text* label = FindCoinLabel();
    if (!label) return;
    // An empty label counts as 0; one that is not a number is left alone.
    std::string_view shown = label->text.empty() ? std::string_view("0") : label->text;
    int count = 0;
    auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), count);
    if (ec != std::errc() || end != shown.data() + shown.size()) return;
    label->text = std::to_string(static_cast<long long>(count) + amountToAdd);
}

RAILLEAP_COMPONENT(GUIManager);

}  // namespace game
