#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "game/core/DuoBehaviour.h"
#include "game/shop/ItemQuality.h"
#include "game/shop/ItemSource.h"
#include "game/shop/ShopItem.h"

namespace engine {
class Button;
}

namespace game {

class ShopUIController;

// The shop manager: the catalogue, buying and wearing items. When started it creates the
// shop button on the canvas; a click on it opens the shop screen.
class ShopManager : public DuoBehaviour {
  public:
    // Set in the scene.
    bool shopActive = true;
    engine::Asset<engine::GameObject> shopUIButton;
    engine::Asset<engine::GameObject> shopUIPrefab;

    // One record of the catalogue.
    struct GameAvailableItem {
        int itemUID = 0;
        std::string itemName;
        ItemQuality itemQuality = ItemQuality::Common;
        ItemSource itemSource = ItemSource::Shop;
        engine::Asset<engine::GameObject> itemPrefab;
        engine::Asset<engine::Sprite> itemIcon;
        int itemPrice = 0;
        ItemType itemType = ItemType::Hat;
        bool itemUnlocked = false;
        static void Describe(engine::SchemaBuilder<GameAvailableItem>& s);
    };
    // Set in the scene, in display order; each array's records take its type when created.
    std::vector<GameAvailableItem> availableHatItems;
    std::vector<GameAvailableItem> availableSkinItems;

    // The created shop button, and the open shop screen (none while it is closed).
    engine::Ref<engine::Button> shopButton;
    engine::Ref<ShopUIController> activeUiController;

    static void Describe(engine::SchemaBuilder<ShopManager>& s);

    std::vector<GameAvailableItem>& GetAvailableItemsFor(ItemType type);
    // The first record of the item's type with its uid; none for no item or an unknown uid.
    GameAvailableItem* GetItemInfo(const std::optional<ShopItem>& item);
    engine::Asset<engine::Sprite> GetItemIcon(const std::optional<ShopItem>& item);
    std::string GetItemName(const std::optional<ShopItem>& item);
    // Records the item as owned; the unlock target moves on when it was this item, its
    // progress reset only for an item unlocked outside the shop.
    void ItemBought(const ShopItem& item, bool isUnlockedExternally);

    void Awake() override;
    void Start() override;

  private:
    void OnShopButton();
};

}  // namespace game
