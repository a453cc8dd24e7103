#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/core/DuoBehaviour.h"
#include "game/data/ShopItem.h"

namespace game {

// What a character wears: at most one hat, a copy of the hat's template on the "HatPlace"
// anchor, and one skin, the skin's material on the character's skinned mesh. The player's
// own characters (the people of the queue, and the character the shop dresses) put on the
// stored items when they start, or the basic ones on a first start, and store what they
// wear whenever it changes; any other character wears only what it is given.
class CharEquipment : public DuoBehaviour {
  public:
    // The hat with uid 0, then the skin with uid 0: owned and worn from the first start.
    static inline const ShopItem BASIC_ITEMS[] = {ShopItem(0, ItemType::Hat),
                                                  ShopItem(0, ItemType::Skin)};

    // Wears the item, replacing what is worn of its type (a hat's old copy is destroyed, a
    // worn hat is put on afresh). An item the catalogue does not hold (or a scene without
    // a shop), or a character without the anchor or the mesh for it, leaves everything as
    // it was.
    void EquipItem(const ShopItem& item);
    // Wears the item as EquipItem does without storing it, for a character dressed to match
    // the player's choice, which another has stored. False when nothing was put on.
    bool PutOn(const ShopItem& item);
    // This character's own record of what it wears of the type; for a hat, gameObject is
    // the copy on the head.
    std::optional<ShopItem> GetEquippedItemFor(ItemType type) const;
    bool IsWearingItem(const ShopItem& item) const;

    // Whether it loads and stores the worn items (read after Start).
    bool isPlayer() const { return _isPlayer; }

    void Start() override;

  private:
    void LoadEquipPlaces();
    void EquipBasicItems();
    void LoadActiveItemsFromSave();
    void SaveActiveItems();

    // Only the hat has an anchor.
    engine::Ref<engine::GameObject> _hatPlace;
    // One entry per type, in the order the types were first worn: the stored order.
    std::vector<ShopItem> _equippedItems;
    engine::Ref<engine::SkinnedMeshRenderer> _playerRenderer;
    bool _isPlayer = false;
    bool _placesLoaded = false;
};

}  // namespace game
