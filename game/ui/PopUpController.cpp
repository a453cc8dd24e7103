/*
 * Fills a pop-up window, wires its two buttons and holds the interface in LevelMenu until the
 * window closes. UpdatePopUp may run again on an open window: it swaps texts and actions, while
 * the opening animation plays once. Start records the background colour and the states to return
 * to; the positive handler uses the colour for its flash, and ClosePopUp restores the states
 * before destroying the window. The negative button closes the window, whereas the positive one
 * leaves that to its action.
 */
#include "game/ui/PopUpController.h"

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/audio/AudioManager.h"
#include "game/mechanics/CoinPositioner.h"
#include "game/play/GameplayManager.h"
#include "game/ui/GUIManager.h"

namespace game {
namespace {

// A label that is not set is skipped, so a layout may leave some out.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* l = label.get()) l->text = std::move(text);
}

}  // namespace

void PopUpController::Describe(engine::SchemaBuilder<PopUpController>& s) {
    s.Field<&PopUpController::upperTitle>("upperTitle");
    s.Field<&PopUpController::header>("header");
    s.Field<&PopUpController::infoText>("infoText");
    s.Field<&PopUpController::priceText>("priceText");
    s.Field<&PopUpController::positiveButtonText>("positiveButtonText");
    s.Field<&PopUpController::negativeButtonText>("negativeButtonText");
    s.Field<&PopUpController::myCoinIcon>("myCoinIcon");
    s.Field<&PopUpController::positiveButton>("positiveButton");
    s.Field<&PopUpController::negativeButton>("negativeButton");
}

void PopUpController::UpdateCoinPos() {
    if (CoinPositioner* coin = myCoinIcon.get()) coin->UpdatePos();
}

void PopUpController::UpdatePopUp(std::string setUpperTitle, std::string setHeader,
                                  std::string setInfoText, int setPriceText,
                                  std::function<void()> setPositiveButton,
                                  std::function<void()> setNegativeButton,
                                  std::string setPositiveButtonText,
                                  std::string setNegativeButtonText,
                                  std::string desiredPositiveButtonSound) {
    SetText(upperTitle, std::move(setUpperTitle));
    SetText(header, std::move(setHeader));
    SetText(infoText, std::move(setInfoText));
    SetText(priceText, std::to_string(setPriceText));
    SetText(positiveButtonText, std::move(setPositiveButtonText));
    SetText(negativeButtonText, std::move(setNegativeButtonText));

    // One record shared by both handlers of this call.
    struct Call {
        engine::Ref<PopUpController> window;
        std::string sound;
        std::function<void()> positive, negative;
    };
    // The handlers outlive this call, so they share ownership of the record. The window is held as
    // a Ref and checked on each click.
    auto call = std::make_shared<Call>(
        Call{engine::Ref<PopUpController>(this), std::move(desiredPositiveButtonSound),
             std::move(setPositiveButton), std::move(setNegativeButton)});
    if (engine::Button* b = positiveButton.get()) {
        // The previous call's handler goes first; otherwise one click on a refilled window would
        // run the old action as well as the new.
        b->RemoveHandler(_positiveHandler);
        _positiveHandler = b->AddClickHandler([call] {
            PopUpController* w = call->window.get();
            if (!w) return;
            if (engine::Text* info = w->infoText.get())
                engine::Tween::Scale(info->transform(), 1.1f, 0.15f)
                    .From(1.0f)
                    .SetLoops(2, engine::LoopType::Yoyo);
            if (auto* bg = w->gameObject().GetComponent<engine::Image>())
                engine::UiTween::ColorTo(*bg, engine::Color{0.0f, 1.0f, 0.0f, 1.0f}, 0.25f)
                    .From(w->defaultBgColor)
                    .SetLoops(2, engine::LoopType::Yoyo);
            if (w->audioManager) w->audioManager->PlaySfx(call->sound, 1.0f);
            if (call->positive) call->positive();
        });
    }
    if (engine::Button* b = negativeButton.get()) {
        b->RemoveHandler(_negativeHandler);
        _negativeHandler = b->AddClickHandler([call] {
            // The action runs before the window closes, so ClosePopUp has the last word on the
            // states: it puts back the recorded ones even if the action changed them.
            if (call->negative) call->negative();
            if (PopUpController* w = call->window.get()) w->ClosePopUp();
        });
    }
    UpdateCoinPos();
    if (!isOpen) {
        engine::Ref<PopUpController> self(this);
        // The coin is placed again at each step because the window's scale is changing around it.
        engine::Tween::Scale(transform(), 1.0f, 0.25f).From(0.75f).OnUpdate([self] {
            if (self) self->UpdateCoinPos();
        });
        // Stays true for the window's life, as closing destroys it.
        isOpen = true;
    }
}

void PopUpController::Start() {
    LoadManagers();
    if (audioManager) audioManager->PlaySfx("Button", 0.8f);
    if (auto* bg = gameObject().GetComponent<engine::Image>()) defaultBgColor = bg->color;
    // Both states must be read before the override below, or closing would bring back LevelMenu
    // itself.
    if (uiManager) previousUiState = uiManager->guiActiveState;
    if (gameplayManager) previousGameState = gameplayManager->gameState;
    if (uiManager) uiManager->UIStateOverride(UIState::LevelMenu, GameState::LevelMenu);
}

void PopUpController::ClosePopUp() {
    if (audioManager) audioManager->PlaySfx("Button", 0.8f);
    if (uiManager) uiManager->UIStateOverride(previousUiState, previousGameState);
    if (engine::Scene* scene = gameObject().scene()) scene->Destroy(&gameObject());
}

RAILLEAP_COMPONENT(PopUpController);

}  // namespace game
