#pragma once

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/ItemType.h"

namespace game {

// Names one item: its number within its type and the type. Two ShopItems name the same
// item when both match; the same uid may be a hat and a skin.
class ShopItem {
  public:
    ShopItem() = default;
    ShopItem(int uid, ItemType itemType) : uid(uid), itemType(itemType) {
        assert(uid >= 0 && "item uids are not negative");
    }

    int uid = 0;
    ItemType itemType = ItemType::Hat;
    // Only in a character's record of a worn hat: the hat's copy on the head.
    engine::Ref<engine::GameObject> gameObject;

    friend bool operator==(const ShopItem& a, const ShopItem& b) {
        return a.uid == b.uid && a.itemType == b.itemType;
    }
};

}  // namespace game
