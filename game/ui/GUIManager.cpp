/*
 * Moves the interface between main menu, in-game display and end screens, and serves the small
 * display requests of other parts. Awake finds the sections under the canvas, then Start fills
 * UIModules and asks for the main menu, whose toggles are built from those prefabs. Both
 * SetUIState forms and the Show calls end in the one taking a UIStateRequest, which closes the old
 * sections at once and opens the new ones directly or after a delay. A set _isTransition turns
 * requests away. Accepting a request does not change guiActiveState; Settle does that when an
 * entrance ends, and UIStateOverride writes it without one.
 */
#include "game/ui/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioEngine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/services/EventTrace.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/AnimationManager.h"
#include "game/core/Tags.h"
#include "game/data/NumberText.h"
#include "game/data/PlayerPreferences.h"
#include "game/data/ResourceLoader.h"
#include "game/play/GameplayManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopUIController.h"
#include "game/ui/UiFind.h"

namespace game {

void UIModuleEntry::Describe(engine::SchemaBuilder<UIModuleEntry>& s) {
    s.Field<&UIModuleEntry::name>("name");
    s.Field<&UIModuleEntry::prefab>("prefab");
}

// Just the three fields set in the scene are listed; runtime state stays out of the schema.
void GUIManager::Describe(engine::SchemaBuilder<GUIManager>& s) {
    s.Field<&GUIManager::_popTextDuration>("_popTextDuration");
    s.Field<&GUIManager::endLevelUIPrefab>("endLevelUIPrefab");
    s.Field<&GUIManager::sceneModules>("sceneModules");
}

void GUIManager::Awake() {
    RootManager::Of(*this).uiManager = this;

    // A picture at the screen's shape with 720 pixels on its short side (720 wide on a
    // portrait phone), 60 frames a second, no vertical sync.
    const int w = engine::Screen::width, h = engine::Screen::height;
    // The cast comes before the division, so the ratio keeps its fraction. A 1080 by 2400 screen
    // gives 2400 / 1080 * 720 = 1600.
    const double longSide = static_cast<double>(std::max(w, h)) / std::min(w, h) * 720.0;
    engine::Screen::vSyncCount = 0;
    engine::Screen::targetFrameRate = 60;
    // Cuts the fraction off: 1170 by 2532 works out at about 1558.15 and becomes 1558.
    const int along = static_cast<int>(longSide);
    engine::Screen::SetResolution(w <= h ? 720 : along, w <= h ? along : 720, true, 60);

    const engine::GameObject& canvas = gameObject();
    _levelCompletedSprite =
        engine::Asset<engine::Sprite>::Load(std::string(ResourceLoader::LevelCompletedIconPath));
    _levelNextSprite =
        engine::Asset<engine::Sprite>::Load(std::string(ResourceLoader::LevelNextIconPath));
    _levelCurrentSprite =
        engine::Asset<engine::Sprite>::Load(std::string(ResourceLoader::LevelCurrentIconPath));

    popupText = FindUi<engine::Text>(&canvas, "PopUpText");
    _levelProgressSectionUi = FindUiObject(canvas, LevelProgressSectionObjName);
    if (engine::GameObject* progress = _levelProgressSectionUi.get())
        _levelProgressBar = progress->GetComponentInChildren<engine::Slider>(true);
    _collectibleUi = FindUiObject(canvas, CollectibleUiObjName);
    // The three parts are searched for inside the counter rather than the whole canvas, so an
    // object of the same name in another section is not picked up. Without a counter they stay
    // empty, and the code using them tests for that.
    if (engine::GameObject* counter = _collectibleUi.get()) {
        _collectibleUiText = FindUiObject(*counter, "CollectibleText");
        _collectibleUiBg = FindUiObject(*counter, "CollectibleBG");
        _collectibleUiIcon = FindUiObject(*counter, "CollectibleIcon");
    }
    _controllerUi = FindUiObject(canvas, ControllerUiObjName);
    _levelsSectionUi = FindUiObject(canvas, LevelsSectionObjName);
    _dimBgPanel = FindUiObject(canvas, DimObjBgName);
}

// The order matters. The menu's toggles are looked up in UIModules, so the modules come before the
// first request. That request has no delay, so the coin counter is switched on before the last
// line runs; UpdateCoinText ignores a hidden counter.
void GUIManager::Start() {
    LoadManagers();
    LoadModules();
    SetUIState(UIState::MainMenu);
    UpdateCoinText(PlayerPreferences::Instance().coins());
}

void GUIManager::Update() {
    if (engine::Scene* scene = gameObject().scene(); scene && scene->input().GetKeyDown("G"))
        InitTapTap();
}

// Leaves _isTransition alone: an entrance that raised the flag has to clear it itself, or later
// requests keep being dropped.
void GUIManager::Settle(UIState state) {
    guiActiveState = state;
    engine::EventTrace::Emit("ui_state", {{"to", ToString(state)}});
}

void GUIManager::LoadModules() {
    UIModules["MuteButton"] =
        ResourceLoader::LoadPrefab(std::string(ResourceLoader::MuteButtonPath));
    UIModules["HapticButton"] =
        ResourceLoader::LoadPrefab(std::string(ResourceLoader::HapticButtonPath));
    // Runs after the two built-in entries, so a scene entry called "MuteButton" replaces the
    // default prefab. Of two entries with the same name the later one wins, and an entry lacking a
    // name or a prefab is skipped.
    for (const UIModuleEntry& entry : sceneModules)
        if (!entry.name.empty() && entry.prefab) UIModules[entry.name] = entry.prefab;
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, int collectedCoinAmount,
                            float multiplierAmount, std::string rewardedLoseText,
                            std::string interstitialLoseText, bool usingRewardSlider,
                            bool usingFillObject, float fillPercentStart, float fillPercentEnd,
                            std::optional<ShopItem> fillObject) {
    // The braces fill the request by position, so a field added or moved in UIStateRequest must be
    // matched here and in the parameter list.
    SetUIState(UIStateRequest{uiState, delayBeforeTransition, collectedCoinAmount, multiplierAmount,
                              std::move(rewardedLoseText), std::move(interstitialLoseText),
                              usingRewardSlider, usingFillObject, fillPercentStart, fillPercentEnd,
                              std::move(fillObject)});
}

void GUIManager::SetUIState(UIStateRequest request) {
    const UIState uiState = request.uiState;
    // A dropped request is not queued, and lastRequest keeps the one accepted before it. A caller
    // that must get through has to ask again.
    if (_isTransition) return;
    _currentLevel = PlayerPreferences::Instance().GetLevel();
    // Checked before lastRequest is written and before any section is touched, so a refused state
    // leaves the display as it was.
    if (uiState != UIState::MainMenu && uiState != UIState::InGame &&
        uiState != UIState::FailLevel && uiState != UIState::SuccessLevel)
        throw std::out_of_range("uiState: " + std::to_string(static_cast<int>(uiState)) +
                                " is not a state the interface can be asked for");
    // Has to be a full copy taken here, because the end screen branch below moves the texts and
    // the item out of request.
    lastRequest = request;
    engine::EventTrace::Emit("ui_request", {{"to", ToString(uiState)}});

    // The opening half may run later, when this manager could be gone; the lambdas test this
    // reference instead of using a bare this.
    engine::Ref<GUIManager> self(this);
    std::function<void()> deferred;
    switch (uiState) {
        case UIState::MainMenu:
            if (audioManager) audioManager->OnMainMenu();
            KillLevelProgressSection();
            KillEndLevelUI();
            deferred = [self] {
                if (!self) return;
                self->MainMenuModules(true);
                self->InitLevelsSection();
                self->InitControlsSection();
                self->InitCollectibleSection();
            };
            break;
        case UIState::InGame:
            MainMenuModules(false);
            KillLevelsSection();
            KillControlsSection();
            KillEndLevelUI();
            deferred = [self] {
                if (!self) return;
                self->InitCollectibleSection();
                self->InitLevelProgressSection();
            };
            break;
        // Just FailLevel and SuccessLevel get here, as the check above has thrown for the rest.
        // The branch returns because deferred is still empty and calling an empty std::function
        // throws. It also means delayBeforeTransition has no effect on end screens.
        default:
            KillLevelProgressSection();
            EndLevelUI(uiState == UIState::FailLevel ? EndScreen::Fail : EndScreen::Success,
                       request.collectedCoinAmount, request.multiplierAmount,
                       std::move(request.rewardedLoseText), std::move(request.interstitialLoseText),
                       request.usingRewardSlider, request.usingFillObject, request.fillPercentStart,
                       request.fillPercentEnd, std::move(request.fillObject));
            return;
    }
    // The delay holds back the opening half alone; the old state's sections have already been told
    // to close.
    if (request.delayBeforeTransition)
        After(deferred, 0.25f);
    else
        deferred();
}

// Both tests are needed: guiActiveState changes at the end of an entrance, so it can still name
// the previous state while the next one is animating.
bool GUIManager::MainMenuSettled() const {
    return guiActiveState == UIState::MainMenu && !_isTransition;
}

void GUIManager::ShowMainMenu() {
    SetUIState(UIState::MainMenu);
}

void GUIManager::ShowInGame() {
    SetUIState(UIState::InGame);
}

void GUIManager::ShowFailLevel() {
    SetUIState(UIState::FailLevel);
}

void GUIManager::ShowSuccessLevel(int coins, float multiplier, std::optional<ShopItem> unlock) {
    // Fields left out keep the request's defaults, among them both lose texts and
    // usingRewardSlider = true. fillPercentEnd is named because its default is 0.2, not zero.
    SetUIState({.uiState = UIState::SuccessLevel,
                .collectedCoinAmount = coins,
                .multiplierAmount = multiplier,
                .usingFillObject = false,
                .fillPercentEnd = 0.0f,
                .fillObject = std::move(unlock)});
}

// Works even during a transition, since it does not look at _isTransition. It leaves that flag and
// lastRequest unchanged, and emits the same trace event as Settle.
void GUIManager::UIStateOverride(UIState uistate, GameState gamestate) {
    if (gameplayManager) gameplayManager->gameState = gamestate;
    guiActiveState = uistate;
    engine::EventTrace::Emit("ui_state", {{"to", ToString(uistate)}});
}

void GUIManager::GuiActiveState(bool activeState, engine::GameObject* guiName) {
    if (guiName) guiName->SetActive(activeState);
}

// Looks at direct children only and takes the first match; a "SafeArea" nested deeper is not
// found.
engine::Transform& GUIManager::SafeRoot() {
    for (const auto& child : gameObject().children())
        if (child->name == "SafeArea") return child->transform();
    return transform();
}

// Returns null when the module is not registered, has no prefab, or its copy carries no Button.
// MainMenuModules then finds its reference still empty and tries again on its next call.
engine::Button* GUIManager::MakeToggle(const char* module, void (GUIManager::*onClick)()) {
    auto it = UIModules.find(module);
    if (it == UIModules.end() || !it->second) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*it->second, &SafeRoot(), true);
    auto* button = copy->GetComponent<engine::Button>();
    if (!button) return nullptr;
    // The button holds the handler, so a click that comes after the manager is gone must find an
    // empty reference and do nothing.
    engine::Ref<GUIManager> self(this);
    button->AddClickHandler([self, onClick] {
        if (GUIManager* ui = self.get()) (ui->*onClick)();
    });
    return button;
}

// Toggles are created once, then shown or hidden by init. A feature switched off at compile time
// loses its toggle and also the reading of its saved setting.
void GUIManager::MainMenuModules(bool init) {
    if constexpr (GameplayManager::USING_HAPTIC) {
        if (!hapticButton) hapticButton = MakeToggle("HapticButton", &GUIManager::HapticToggle);
        if (engine::Button* b = hapticButton.get()) b->gameObject().SetActive(init);
        // Applied on each call so that a newly created toggle shows the saved setting rather than
        // the look of its prefab.
        UpdateHapticStateFromSave();
    }
    if constexpr (GameplayManager::USING_MUTE) {
        if (!muteButton) muteButton = MakeToggle("MuteButton", &GUIManager::MuteToggle);
        if (engine::Button* b = muteButton.get()) b->gameObject().SetActive(init);
        UpdateAudioStateFromSave();
    }
    if (ShopManager* shop = shopManager.get(); shop && shop->shopActive)
        if (engine::Button* b = shop->shopButton.get()) b->gameObject().SetActive(init);
}

// Expects children named "On" and "Off"; a missing one is passed over and the other is still
// switched.
void GUIManager::SwitchToggle(engine::Button* button, bool isActive) {
    if (!button) return;
    engine::GameObject* on = FindUiObject(button->gameObject(), "On");
    engine::GameObject* off = FindUiObject(button->gameObject(), "Off");
    engine::GameObject* show = isActive ? on : off;
    engine::GameObject* hide = isActive ? off : on;
    if (show) show->SetActive(true);
    if (hide) hide->SetActive(false);
}

// Keeps the toggle's picture, isHapticOn, the gameplay flag and the saved preference in step, so
// changes should go through here. The preference stores the muted sense, hence the negation:
// isActive = true saves false. With no button yet, the rest is still applied.
void GUIManager::UpdateHapticState(bool isActive) {
    SwitchToggle(hapticButton.get(), isActive);
    isHapticOn = isActive;
    if (gameplayManager) gameplayManager->isHapticsEnabled = isActive;
    PlayerPreferences::Instance().SaveHapticState(!isActive);
}

// Same pattern as UpdateHapticState, with the engine volume set to full or zero in place of the
// gameplay flag.
void GUIManager::UpdateAudioState(bool isActive) {
    SwitchToggle(muteButton.get(), isActive);
    isAudioOn = isActive;
    engine::AudioEngine::SetVolume(isActive ? 1.0f : 0.0f);
    PlayerPreferences::Instance().SaveSoundState(!isActive);
}

// Turns the stored muted flag into an active one, which UpdateHapticState negates again when
// saving: muted true becomes isActive false and is written back as true.
void GUIManager::UpdateHapticStateFromSave() {
    UpdateHapticState(!PlayerPreferences::Instance().IsHapticMuted());
}

void GUIManager::UpdateAudioStateFromSave() {
    UpdateAudioState(!PlayerPreferences::Instance().IsSoundMuted());
}

void GUIManager::HapticToggle() {
    UpdateHapticState(!isHapticOn);
    if (audioManager) audioManager->PlaySfx("Button", 1.0f);
}

void GUIManager::MuteToggle() {
    UpdateAudioState(!isAudioOn);
    // After the volume change, so the click is silent when sound has just gone off.
    if (audioManager) audioManager->PlaySfx("Button", 1.0f);
    if (isHapticOn) engine::Haptics::LightImpact();
}

void GUIManager::UpdateCoinText(int amount) {
    engine::GameObject* counter = _collectibleUi.get();
    if (!counter || !counter->activeSelf()) return;
    engine::GameObject* labelObject = _collectibleUiText.get();
    engine::Text* label = labelObject ? labelObject->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    // Ends a running count first; otherwise its next step would write over the amount set below.
    engine::Tween::Complete(*label);
    label->text = NumberText::N0(amount);
}

void GUIManager::SetPlayerName(const std::string& name) {
    engine::GameObject* entry = enterPlayerName.get();
    if (!entry) return;
    if (auto* field = entry->GetComponentInChildren<engine::InputField>(true)) field->SetText(name);
}

void GUIManager::SetPlayer(engine::Transform* player) {
    _playerTransform = player;
}

engine::Transform* GUIManager::playerTransform() const {
    return _playerTransform.get();
}

engine::Slider* GUIManager::LevelProgressBar() const {
    return _levelProgressBar.get();
}

void GUIManager::SetLevelProgressBar(engine::Slider* slider) {
    _levelProgressBar = slider;
}

void GUIManager::UpdateShop() {
    ShopManager* shop = shopManager.get();
    ShopUIController* screen = shop ? shop->activeUiController.get() : nullptr;
    if (!screen) return;
    // With no tab chosen yet, the refresh falls back to the Hat tab.
    screen->OpenShop(screen->activeTab ? *screen->activeTab : ItemType::Hat, true);
}

void GUIManager::UpdateSingleShopCell(const ShopItem& item) {
    ShopManager* shop = shopManager.get();
    if (ShopUIController* screen = shop ? shop->activeUiController.get() : nullptr)
        screen->UpdateCell(item);
}

void GUIManager::TriggerShopCellNegativity(const ShopItem& item) {
    ShopManager* shop = shopManager.get();
    if (ShopUIController* screen = shop ? shop->activeUiController.get() : nullptr)
        screen->TriggerCellNegativity(item);
}

RAILLEAP_COMPONENT(GUIManager);

}  // namespace game
