#pragma once

#include <optional>

#include "engine/assets/Asset.h"
#include "game/data/ShopItem.h"

namespace engine {
class GameObject;
}

namespace game {

// Where a character finds the template of an item to put on: the shop, on a higher floor,
// implements this, reached through its slot (`Through<ItemCatalogue>(shopManager)`).
class ItemCatalogue {
  public:
    // The item's template; empty when it is not in the catalogue.
    virtual engine::Asset<engine::GameObject> GetItemObj(const std::optional<ShopItem>& item) = 0;

  protected:
    ~ItemCatalogue() = default;
};

}  // namespace game
