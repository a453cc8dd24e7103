#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Color.h"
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

// The shop manager: the catalogue of hats and skins, their prices, what the player owns, and
// what a click on an item does (buy it, unlock it through a rewarded offer, or wear it). When
// started it creates the shop button on the canvas; a click on it opens the shop screen.
// Owned items are stored with the player's data; the worn ones are the equipment's.
class ShopManager : public DuoBehaviour {
  public:
    static constexpr int LEGENDARY_PRICE = 10000;
    static constexpr int EPIC_PRICE = 6000;
    static constexpr int RARE_PRICE = 4000;
    static constexpr int COMMON_PRICE = 2000;

    // One record of the catalogue. The scene sets all but the price and the type, which the
    // manager sets when it wakes; itemUnlocked then only goes from false to true.
    struct GameAvailableItem {
        int itemUID = 0;
        std::string itemName;
        ItemQuality itemQuality = ItemQuality::Common;
        ItemSource itemSource = ItemSource::Shop;
        // A hat: the object put on the head. A skin: an object whose first skinned mesh
        // renderer carries the skin's material.
        engine::Asset<engine::GameObject> itemPrefab;
        engine::Asset<engine::Sprite> itemIcon;
        int itemPrice = 0;
        ItemType itemType = ItemType::Hat;
        bool itemUnlocked = false;
        static void Describe(engine::SchemaBuilder<GameAvailableItem>& s);
    };

    // Set in the scene.
    bool shopActive = true;  // false: nothing is set up when started
    engine::Asset<engine::GameObject> shopUIPrefab;
    engine::Asset<engine::GameObject> shopUIButton;
    engine::Color equippedTextColor{0.5f, 0.9f, 0.1f, 1.0f};
    engine::Color ownedTextColor{0.1f, 0.65f, 0.9f, 1.0f};
    engine::Color priceTextColor{0.1f, 0.65f, 0.9f, 1.0f};
    engine::Color lockedItemColor{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Color rewardedWatchTextColor{1.0f, 0.45f, 0.55f, 1.0f};
    engine::Asset<engine::Sprite> lockedItemSprite;
    engine::Asset<engine::Sprite> rewardedItemSprite;
    std::string legendaryQualityName = "Legend";
    engine::Color legendaryColor{1.0f, 0.625f, 0.0f, 1.0f};
    std::string epicQualityName = "Epic";
    engine::Color epicColor{0.835f, 0.0f, 0.835f, 1.0f};
    std::string rareQualityName = "Rare";
    engine::Color rareColor{0.0f, 0.8f, 0.8f, 1.0f};
    std::string commonQualityName = "Basic";
    engine::Color commonColor{0.65f, 0.65f, 0.65f, 1.0f};
    // The catalogue, in display order. Records live as long as the scene; callers keep
    // pointers to them, never copies.
    std::vector<GameAvailableItem> availableHatItems;
    std::vector<GameAvailableItem> availableSkinItems;

    // The open shop screen (none while it is closed), and the shop button (created when
    // started unless the scene gives one).
    engine::Ref<ShopUIController> activeUiController;
    engine::Ref<engine::Button> shopButton;

    static void Describe(engine::SchemaBuilder<ShopManager>& s);

    // The price of a quality; a value outside the four costs what Common costs.
    static int PriceOf(ItemQuality quality);

    // Lookups take the first record of the item's type with its uid. No item, or a uid the
    // catalogue does not hold, gives none (or the empty text).
    GameAvailableItem* GetItemInfo(const std::optional<ShopItem>& item);
    engine::Asset<engine::Sprite> GetItemIcon(const std::optional<ShopItem>& item);
    engine::Asset<engine::GameObject> GetItemObj(const std::optional<ShopItem>& item);
    std::string GetItemName(const std::optional<ShopItem>& item);
    std::vector<GameAvailableItem>& GetAvailableItemsFor(ItemType type);
    // The label of a quality in the shop's cells ("Basic", ...).
    const std::string& QualityName(ItemQuality quality) const;
    // The open screen's tab; empty while the shop is closed.
    std::optional<ItemType> GetActiveShopType() const;

    // A cell was clicked: a locked item is bought with coins or unlocked through a rewarded
    // offer, an owned one is worn. An item the catalogue does not hold is ignored.
    void ShopItemClicked(const ShopItem& item);
    // Buys with coins; too few coins only shakes the item's cell.
    void TryBuyItem(const ShopItem& item);
    // Records the item as owned and wears it at once. isUnlockedExternally: the item was the
    // claimed unlock reward, so the unlock progress starts again.
    void ItemBought(const ShopItem& item, bool isUnlockedExternally);

    void Awake() override;
    void Start() override;

  private:
    void OnShopButton();
    void LoadOwnership();
    // Wears the item on the character the shop dresses and refreshes its cell and the cell
    // of what it replaces in the open tab's category.
    void Wear(const ShopItem& item);
};

}  // namespace game
