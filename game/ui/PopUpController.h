#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "game/core/DuoBehaviour.h"
#include "game/core/GameState.h"
#include "game/ui/UIState.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class CoinPositioner;

// The pop-up window: a title, a header, an information text, a price and two buttons.
// While it is open the interface is in LevelMenu; closing it brings back the states it
// found when it started.
class PopUpController : public DuoBehaviour {
  public:
    engine::Ref<engine::Text> upperTitle, header, infoText, priceText, positiveButtonText,
        negativeButtonText;
    engine::Ref<CoinPositioner> myCoinIcon;
    engine::Ref<engine::Button> positiveButton, negativeButton;
    UIState previousUiState = UIState::Preload;
    GameState previousGameState = GameState::MainMenu;
    engine::Color defaultBgColor;
    bool isOpen = false;

    static void Describe(engine::SchemaBuilder<PopUpController>& s);

    // Fills the window and gives its buttons this call's actions (and only these); a window
    // not yet open plays its opening.
    void UpdatePopUp(std::string setUpperTitle, std::string setHeader, std::string setInfoText,
                     int setPriceText, std::function<void()> setPositiveButton,
                     std::function<void()> setNegativeButton = nullptr,
                     std::string setPositiveButtonText = "YES",
                     std::string setNegativeButtonText = "NO",
                     std::string desiredPositiveButtonSound = "Button");
    void ClosePopUp();

    void Start() override;

  private:
    void UpdateCoinPos();
    int _positiveHandler = 0, _negativeHandler = 0;
};

}  // namespace game
