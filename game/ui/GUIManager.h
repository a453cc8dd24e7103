#pragma once

#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/motion/Sequence.h"
#include "game/core/DuoBehaviour.h"
#include "game/core/GameState.h"
#include "game/data/ShopItem.h"
#include "game/play/PlayScreens.h"
#include "game/rewards/EndScreen.h"
#include "game/rewards/RewardScreens.h"
#include "game/rewards/RewardedContext.h"
#include "game/shop/ShopScreens.h"
#include "game/ui/UIEnums.h"
#include "game/ui/UIState.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class EndLevelUIController;

// A template the interface can show by name, set in the scene.
struct UIModuleEntry {
    std::string name;
    engine::Asset<engine::GameObject> prefab;
    static void Describe(engine::SchemaBuilder<UIModuleEntry>& s);
};

// The UI manager, on the root of the game's canvas: the only component that moves the
// interface from one state to the next (main menu, in game, failed or won level), showing
// and hiding each state's sections with short fades. Its sections are found by name under
// the canvas when it is created; the game's other parts call the operations below, those on
// lower floors through the screens they declare.
class GUIManager : public DuoBehaviour,
                   public PlayScreens,
                   public ShopScreens,
                   public RewardScreens {
  public:
    static constexpr int LevelCount = 5;
    static constexpr int KeyLevelsDivider = 2;
    static constexpr bool BossLevelActive = true;
    static constexpr bool KeysLevelsActive = true;
    static constexpr float LevelsAnimDuration = 0.25f;
    static constexpr float ControlSectionFadeInDuration = 0.5f;
    static constexpr float ControllerUiFingerSpeed = 1.0f;
    static constexpr const char* ControllerUiTitle = "HOLD & SAVE PEOPLE";
    static constexpr float UiNotSpecificAnimDuration = 0.5f;
    static constexpr float AddCollectibleAnimDuration = 1.25f;
    static constexpr float DimDuration = 0.25f;
    static constexpr float DimAmount = 0.5f;
    static constexpr const char* LevelProgressSectionObjName = "CurrentLevelProgress";
    static constexpr const char* CollectibleUiObjName = "CollectibleSection";
    static constexpr const char* ControllerUiObjName = "ControllerSection";
    static constexpr const char* LevelsSectionObjName = "LevelsSection";
    static constexpr const char* DimObjBgName = "DIMBg";
    // A coin's burst and flight each take this long.
    static constexpr float CoinStepTime = 0.65f;

    // Set in the scene.
    float _popTextDuration = 1.0f;
    engine::Asset<engine::GameObject> endLevelUIPrefab;
    // The modules registered besides the two toggles ("TapTap", "UIPopUp", "UITransition").
    std::vector<UIModuleEntry> sceneModules;

    // Runtime.
    bool _isTransition = false;
    UIState guiActiveState = UIState::Preload;
    std::array<std::string, 4> SuccessTexts{"Great!", "Awesome!", "Perfect!", "Success!"};
    game::GameType GameType = game::GameType::None;
    game::ControllerType ControllerType = game::ControllerType::HoldToPlay;
    engine::Ref<engine::Text> popupText;
    engine::Ref<EndLevelUIController> endLevelUi;
    engine::Ref<engine::GameObject> activePopUp;
    engine::Ref<engine::GameObject> tapTapObj;
    engine::Ref<engine::GameObject> enterPlayerName;
    std::map<std::string, engine::Asset<engine::GameObject>> UIModules;
    float extraMultiplierAmount = 0.0f;
    bool isHapticOn = false;
    bool isAudioOn = false;
    engine::Ref<engine::Button> hapticButton;
    engine::Ref<engine::Button> muteButton;

    // What SetUIState is asked for; the last nine fields are the end screen's. The defaults
    // are those of the call with arguments.
    struct UIStateRequest {
        UIState uiState = UIState::Preload;
        bool delayBeforeTransition = false;
        int collectedCoinAmount = 1;
        float multiplierAmount = 1.0f;
        std::string rewardedLoseText = "SKIP LEVEL?";
        std::string interstitialLoseText = "RETRY";
        bool usingRewardSlider = true;
        bool usingFillObject = true;
        float fillPercentStart = 0.0f;
        float fillPercentEnd = 0.2f;
        std::optional<ShopItem> fillObject;
    };
    // The last accepted request.
    UIStateRequest lastRequest;

    static void Describe(engine::SchemaBuilder<GUIManager>& s);

    // --- State machine ---
    // Dropped while an entrance animation runs (_isTransition). Preload and LevelMenu cannot
    // be asked for: std::out_of_range naming "uiState" (after the level is re-read). The
    // last nine fields go to the end screen for FailLevel and SuccessLevel.
    void SetUIState(UIStateRequest request);
    // The same request as arguments, in the request's order.
    void SetUIState(UIState uiState, bool delayBeforeTransition = false,
                    int collectedCoinAmount = 1, float multiplierAmount = 1.0f,
                    std::string rewardedLoseText = "SKIP LEVEL?",
                    std::string interstitialLoseText = "RETRY", bool usingRewardSlider = true,
                    bool usingFillObject = true, float fillPercentStart = 0.0f,
                    float fillPercentEnd = 0.2f, std::optional<ShopItem> fillObject = std::nullopt);
    // Sets both states with no condition; nothing is shown or hidden.
    void UIStateOverride(UIState uistate, GameState gamestate);
    void GuiActiveState(bool activeState, engine::GameObject* guiName);
    // The requests the floors below make, as SetUIState with these fields.
    bool MainMenuSettled() const override;
    void ShowMainMenu() override;
    void ShowInGame() override;
    void ShowFailLevel() override;
    // The success screen with the unlock item and no filling bar.
    void ShowSuccessLevel(int coins, float multiplier, std::optional<ShopItem> unlock) override;

    // --- Main menu ---
    // Shows the amount on the coin counter, ending a running count; nothing while hidden.
    void UpdateCoinText(int amount = 0) override;
    void UpdateAudioState(bool isActive);
    void UpdateHapticState(bool isActive);
    void SetPlayerName(const std::string& name);
    void SetPlayer(engine::Transform* player);
    engine::Slider* LevelProgressBar() const;
    void SetLevelProgressBar(engine::Slider* slider);
    // Shop refreshes; nothing while the shop screen is closed.
    void UpdateShop() override;
    void UpdateSingleShopCell(const ShopItem& item) override;
    void TriggerShopCellNegativity(const ShopItem& item) override;

    // --- In-game display ---
    void UpdateRacingPos(int playerPos);
    void KillCollectibleSection();
    // Counts the coin label up and flies coin icons to it (screen pixels).
    void AddCollectibleToUI(int amountToAdd = 1, float iconSpreadFactor = 0.0f,
                            float animSpeedMultiplier = 1.0f, bool textActive = true,
                            bool centerPlayer = true, glm::vec3 fromPosition = glm::vec3(0.0f),
                            int floatingIconAmount = 1, bool skipFirstStep = true) override;
    void AddFloatingText(float amountToAdd, float textAnimDuration, glm::vec3 textStartPos);
    void FloatingTextComplete();
    // With no text, one of SuccessTexts; textColor in HTML notation ("#RRGGBB[AA]" or a
    // colour name), white when it is not one.
    void PopText(std::optional<std::string> popText = std::nullopt, bool repeatAnim = false,
                 const std::string& textColor = "#FFFFFF");

    // --- Overlays ---
    virtual void UITransition(std::function<void()> callThisAfter,
                              std::optional<std::string> worldName = std::nullopt,
                              std::optional<std::string> levelNo = std::nullopt);
    void PopUp(std::string setUpperTitle, std::string setHeader, std::string setInfoText,
               int setPriceText, std::function<void()> setPositiveButton,
               std::function<void()> setNegativeButton = nullptr,
               std::string setPositiveButtonText = "YES", std::string setNegativeButtonText = "NO",
               std::string desiredPositiveButtonSound = "Button");
    void PopUpClose();
    void RewardedAdCompleted(RewardedContext context, bool isWin) override;
    void InterstitialAdCompleted(bool isWin) override;
    float ExtraMultiplier() const override { return extraMultiplierAmount; }
    void SetExtraMultiplier(float amount) override { extraMultiplierAmount = amount; }

    // --- Tap-tap hint ---
    void InitTapTap();
    void KillTapTap();

    // Where the sections a player reads and presses go: the canvas's "SafeArea", which fits
    // the screen's safe area; the canvas itself when it has none.
    engine::Transform& SafeRoot() override;
    engine::Transform& Canvas() override { return transform(); }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    friend struct GUIManagerAccess;  // tests reach the sections' own operations

    // Writes the settled state (the entrances call this when they end) and traces it.
    void Settle(UIState state);
    void LoadModules();
    void MainMenuModules(bool init);
    void HapticToggle();
    void MuteToggle();
    void UpdateAudioStateFromSave();
    void UpdateHapticStateFromSave();
    engine::Button* MakeToggle(const char* module, void (GUIManager::*onClick)());
    void SwitchToggle(engine::Button* button, bool isActive);

    void InitLevelProgressSection();
    void KillLevelProgressSection();
    void InitCollectibleSection();
    void CollectibleUpdatedAnim();
    void FlyCoin(engine::GameObject& coin, glm::vec3 start, glm::vec3 target, float spread,
                 bool skipFirstStep);
    void KillPopText();

    std::function<void()> DoDimBg(std::function<void()> doOnComplete = nullptr);
    void KillDimBg();
    void EndLevelUI(EndScreen screenType, int setLevelCollectedAmount,
                    float setLevelMultiplierAmount, std::string optionalRewardedLoseText,
                    std::string optionalInterstitialLoseText, bool usingRewardSlider,
                    bool usingFillObject, float fillPercentStart, float fillPercentEnd,
                    std::optional<ShopItem> fillObject);
    void KillEndLevelUI();

    void InitControlsSection();
    void KillControlsSection();
    void KillObjAnimLoop(const char* animName);
    void InitLevelsSection();
    void KillLevelsSection();

    // Found when created.
    int _currentLevel = 1;
    engine::Transform* playerTransform() const;
    engine::Ref<engine::Transform> _playerTransform;
    bool _floatingTextOnGoing = false;
    bool _popTextOnGoing = false;
    engine::Ref<engine::GameObject> _levelProgressSectionUi;
    engine::Ref<engine::Slider> _levelProgressBar;
    engine::Ref<engine::GameObject> _collectibleUi;
    engine::Ref<engine::GameObject> _collectibleUiText;
    engine::Ref<engine::GameObject> _collectibleUiBg;
    engine::Ref<engine::GameObject> _collectibleUiIcon;
    engine::Ref<engine::GameObject> _controllerUi;
    engine::Sequence _fingerSeq;
    engine::Asset<engine::Sprite> _levelCompletedSprite;
    engine::Asset<engine::Sprite> _levelNextSprite;
    engine::Asset<engine::Sprite> _levelCurrentSprite;
    engine::Ref<engine::GameObject> _levelsSectionUi;
    engine::Ref<engine::GameObject> _dimBgPanel;
};

}  // namespace game
