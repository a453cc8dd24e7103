// The transition overlay, the pop-up window, the dim panel, the end screen and the two ad
// completions.
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"
#include "game/core/AnimationManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/play/LevelManager.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopUpController.h"
#include "game/ui/UITransition.h"

namespace game {

// Creates a new overlay for each call and hands it the callback and the optional world and level
// texts. Nothing here runs callThisAfter itself: with no module registered, the method returns
// without calling it.
void GUIManager::UITransition(std::function<void()> callThisAfter,
                              std::optional<std::string> worldName,
                              std::optional<std::string> levelNo) {
    auto it = UIModules.find("UITransition");
    if (it == UIModules.end() || !it->second) return;
    engine::GameObject* overlay = engine::Instantiate(*it->second, &transform(), true);
    if (auto* t = overlay->GetComponent<game::UITransition>())
        t->TransitionStart(transform(), 4.0f, std::move(callThisAfter), std::move(worldName),
                           std::move(levelNo));
}

// Keeps to one window: while activePopUp still refers to one, its texts and button actions are
// replaced in place, and only otherwise is a new one created. Without a UIPopUp module the request
// is dropped and neither action runs.
void GUIManager::PopUp(std::string setUpperTitle, std::string setHeader, std::string setInfoText,
                       int setPriceText, std::function<void()> setPositiveButton,
                       std::function<void()> setNegativeButton, std::string setPositiveButtonText,
                       std::string setNegativeButtonText, std::string desiredPositiveButtonSound) {
    engine::GameObject* window = activePopUp.get();
    if (!window) {
        auto it = UIModules.find("UIPopUp");
        if (it == UIModules.end() || !it->second) return;
        window = engine::Instantiate(*it->second, &SafeRoot(), true);
        activePopUp = window;
    }
    if (auto* popUp = window->GetComponent<PopUpController>())
        popUp->UpdatePopUp(std::move(setUpperTitle), std::move(setHeader), std::move(setInfoText),
                           setPriceText, std::move(setPositiveButton), std::move(setNegativeButton),
                           std::move(setPositiveButtonText), std::move(setNegativeButtonText),
                           std::move(desiredPositiveButtonSound));
}

// Closes by clicking the negative button, so the caller's negative action runs and the window
// restores the earlier states exactly as when the player declines. The reference is cleared last,
// and the next PopUp then builds a new window.
void GUIManager::PopUpClose() {
    engine::GameObject* window = activePopUp.get();
    if (!window) return;
    if (auto* popUp = window->GetComponent<PopUpController>())
        if (engine::Button* negative = popUp->negativeButton.get()) negative->Click();
    activePopUp.Reset();
}

// An active panel counts as already dimmed, and the call then returns without running
// doOnComplete. The returned function is empty on both paths, so a caller must not invoke it.
std::function<void()> GUIManager::DoDimBg(std::function<void()> doOnComplete) {
    engine::GameObject* panel = _dimBgPanel.get();
    if (!panel || panel->activeSelf()) return nullptr;
    panel->SetActive(true);
    if (auto* image = panel->GetComponent<engine::Image>()) {
        engine::UiTween::Fade(*image, DimAmount, DimDuration)
            .OnComplete([done = std::move(doOnComplete)] {
                // Calling an empty std::function throws, and callers may pass none.
                if (done) done();
            });
    } else if (doOnComplete) {
        // With no image there is no fade to wait for, so completion is reported at once.
        doOnComplete();
    }
    return nullptr;
}

// The panel stays active while it fades, so DoDimBg does nothing until DimDuration has passed and
// the panel is hidden.
void GUIManager::KillDimBg() {
    engine::GameObject* panel = _dimBgPanel.get();
    if (!panel || !panel->activeSelf()) return;
    engine::Ref<engine::GameObject> ref(panel);
    auto hide = [ref] {
        if (engine::GameObject* p = ref.get()) p->SetActive(false);
    };
    if (auto* image = panel->GetComponent<engine::Image>())
        engine::UiTween::Fade(*image, 0.0f, DimDuration).OnComplete(hide);
    else
        hide();
}

void GUIManager::EndLevelUI(EndScreen screenType, int setLevelCollectedAmount,
                            float setLevelMultiplierAmount, std::string optionalRewardedLoseText,
                            std::string optionalInterstitialLoseText, bool usingRewardSlider,
                            bool usingFillObject, float fillPercentStart, float fillPercentEnd,
                            std::optional<ShopItem> fillObject) {
    // The state settles before the prefab is checked, so it changes even when no screen can be
    // built. Each screen type other than Fail counts as success.
    Settle(screenType == EndScreen::Fail ? UIState::FailLevel : UIState::SuccessLevel);
    if (!endLevelUIPrefab) return;
    engine::GameObject* screen = engine::Instantiate(*endLevelUIPrefab, &transform(), true);
    // The ad completions and KillEndLevelUI reach the screen through this reference.
    endLevelUi = screen->GetComponent<EndLevelUIController>();
    if (EndLevelUIController* end = endLevelUi.get())
        end->InitEndLevelUI(screenType, setLevelCollectedAmount, setLevelMultiplierAmount,
                            std::move(optionalRewardedLoseText),
                            std::move(optionalInterstitialLoseText), usingRewardSlider,
                            usingFillObject, fillPercentStart, fillPercentEnd,
                            std::move(fillObject));
}

// Destroys the whole screen object, not just its controller. Without a screen, or with one that is
// in no scene, nothing happens.
void GUIManager::KillEndLevelUI() {
    if (EndLevelUIController* end = endLevelUi.get())
        if (engine::Scene* scene = end->gameObject().scene()) scene->Destroy(&end->gameObject());
}

// Ends the level after a rewarded ad, delayed so that the screen can react first. The work runs
// later through After, so it holds a Ref to the manager and gives up if that is gone.
void GUIManager::RewardedAdCompleted(RewardedContext context, bool isWin) {
    float delay = 0.2f;
    if (context == RewardedContext::MultiplyCoin) {
        if (EndLevelUIController* end = endLevelUi.get()) end->RunMultiplyCoinAnimation();
        // The && binds before the ?:, so the wait is 1.8 seconds only with a manager and a coin
        // count other than zero. With no coins it stays at 0.2.
        delay = gameplayManager && gameplayManager->numCoins != 0 ? 1.8f : 0.2f;
    }
    engine::Ref<GUIManager> self(this);
    auto finish = [self, context, isWin] {
        GUIManager* ui = self.get();
        if (!ui) return;
        // The level count is raised before the main menu's map reads it.
        if (LevelManager* levels = ui->levelManager.get()) {
            if (isWin)
                levels->OnLevelSuccess(context != RewardedContext::ClaimItem);
            else
                levels->OnLevelFail();
        }
        if (EndLevelUIController* end = ui->endLevelUi.get()) end->EndCurrentLevel();
        // The reward, the session's end, the counters and the next unlock item go to the
        // store as one.
        PlayerPreferences::Instance().ReleaseWrites();
    };
    After(finish, delay);
}

// Follows the same order as RewardedAdCompleted: level result, end of the screen, then the release
// of the writes. The delay is a fixed 0.2 seconds, and a win passes true to OnLevelSuccess.
void GUIManager::InterstitialAdCompleted(bool isWin) {
    engine::Ref<GUIManager> self(this);
    auto finish = [self, isWin] {
        GUIManager* ui = self.get();
        if (!ui) return;
        if (LevelManager* levels = ui->levelManager.get()) {
            if (isWin)
                levels->OnLevelSuccess(true);
            else
                levels->OnLevelFail();
        }
        if (EndLevelUIController* end = ui->endLevelUi.get()) end->EndCurrentLevel();
        // The reward, the session's end, the counters and the next unlock item go to the
        // store as one.
        PlayerPreferences::Instance().ReleaseWrites();
    };
    After(finish, 0.2f);
}

}  // namespace game
