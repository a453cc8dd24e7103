#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "game/data/ShopItem.h"

namespace engine {
class Transform;
}

namespace game {

// The screens the level's runner opens: the UI manager stands on a higher floor and
// implements this, reached through its slot (`Through<PlayScreens>(uiManager)`).
class PlayScreens {
  public:
    // The canvas the interface's sections hang under (the UI manager's object).
    virtual engine::Transform& Canvas() = 0;
    // The main menu is shown and no entrance runs: only then may play start.
    virtual bool MainMenuSettled() const = 0;
    virtual void ShowInGame() = 0;
    virtual void ShowFailLevel() = 0;
    // The success screen pays `coins` times `multiplier`; `unlock` is the unlock item, shown
    // without its filling bar.
    virtual void ShowSuccessLevel(int coins, float multiplier, std::optional<ShopItem> unlock) = 0;
    // Counts the coin label up and flies coin icons to it; fromPosition in screen pixels.
    virtual void AddCollectibleToUI(int amountToAdd, float iconSpreadFactor,
                                    float animSpeedMultiplier, bool textActive, bool centerPlayer,
                                    glm::vec3 fromPosition, int floatingIconAmount,
                                    bool skipFirstStep) = 0;

  protected:
    ~PlayScreens() = default;
};

}  // namespace game
