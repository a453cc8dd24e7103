#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DuoBehaviour.h"
#include "game/shop/ShopManager.h"

namespace game {

// One cell of the shop screen: an item's picture, quality and state (worn, owned, its price,
// or a rewarded offer), and a button that sends clicks to the shop manager. A refused
// purchase shakes it and flashes it red.
class ItemHolderController : public DuoBehaviour {
  public:
    // Set in the cell's template.
    engine::Ref<engine::Image> bgOutline;  // its shadow is on while the item is locked
    engine::Ref<engine::Image> bgColor;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Image> collectibleIcon;  // the coin beside a price
    engine::Ref<engine::GameObject> legendVfx;   // shown on an owned legendary item
    engine::Ref<engine::Text> qualityTextMesh;
    engine::Ref<engine::Text> priceTextMesh;

    // Gap, in canvas units, between the left edge of the price's text and where the coin's
    // position is counted from.
    static constexpr float kCoinGap = 25.0f;
    // The refusal's identifier, shared by every cell: a new refusal ends the last one.
    static constexpr const char* kResetError = "resetError";

    static void Describe(engine::SchemaBuilder<ItemHolderController>& s);

    // A label's colour as written on the cell's white card: the shop's colours are light
    // tints that read on a dark backdrop, so on the card they take a deeper shade of
    // themselves.
    static engine::Color OnCard(engine::Color c);

    // Shows the record (kept by reference: the catalogue owns it) and adds the click button
    // on the first call.
    void SetItemButton(ShopManager::GameAvailableItem& record);
    void UpdateCellWith(ShopManager::GameAvailableItem& record) { SetItemButton(record); }
    // The refusal of a purchase the balance does not cover.
    void TriggerNegativity();

    const ShopManager::GameAvailableItem* shopItemData() const { return _shopItemData; }
    ItemType myItemType() const { return _myItemType; }
    int myItemUid() const { return _myItemUid; }
    engine::Button* myButton() const { return _myButton.get(); }

    void Awake() override;

  private:
    ItemType _myItemType = ItemType::Hat;
    int _myItemUid = 0;
    engine::Ref<engine::Button> _myButton;
    ShopManager::GameAvailableItem* _shopItemData = nullptr;
};

}  // namespace game
