#pragma once

#include "game/data/ShopItem.h"

namespace engine {
class Transform;
}

namespace game {

// The interface as the shop changes it: the UI manager stands on a higher floor and
// implements this, reached through its slot (`Through<ShopScreens>(uiManager)`).
class ShopScreens {
  public:
    // The canvas (the UI manager's object), where the shop's screen opens.
    virtual engine::Transform& Canvas() = 0;
    // Where the shop button goes: the part of the canvas that fits the screen's safe area.
    virtual engine::Transform& SafeRoot() = 0;
    // Shows the amount on the coin counter, ending a running count; nothing while hidden.
    virtual void UpdateCoinText(int amount) = 0;
    // Shop refreshes; nothing while the shop screen is closed.
    virtual void UpdateShop() = 0;
    virtual void UpdateSingleShopCell(const ShopItem& item) = 0;
    // Shakes the item's cell: too few coins.
    virtual void TriggerShopCellNegativity(const ShopItem& item) = 0;

  protected:
    ~ShopScreens() = default;
};

}  // namespace game
