#include "game/shop/ShopManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopUIController.h"
#include "game/ui/GUIManager.h"

namespace game {

void ShopManager::GameAvailableItem::Describe(engine::SchemaBuilder<GameAvailableItem>& s) {
    s.Field<&GameAvailableItem::itemUID>("itemUID");
    s.Field<&GameAvailableItem::itemName>("itemName");
    s.Field<&GameAvailableItem::itemQuality>("itemQuality");
    s.Field<&GameAvailableItem::itemSource>("itemSource");
    s.Field<&GameAvailableItem::itemPrefab>("itemPrefab");
    s.Field<&GameAvailableItem::itemIcon>("itemIcon");
    s.Field<&GameAvailableItem::itemUnlocked>("itemUnlocked");
}

void ShopManager::Describe(engine::SchemaBuilder<ShopManager>& s) {
    s.Field<&ShopManager::shopActive>("shopActive");
    s.Field<&ShopManager::shopUIButton>("shopUIButton");
    s.Field<&ShopManager::shopUIPrefab>("shopUIPrefab");
    s.Field<&ShopManager::availableHatItems>("availableHatItems");
    s.Field<&ShopManager::availableSkinItems>("availableSkinItems");
}

void ShopManager::Awake() {
    RootManager::shopManager = this;
    for (auto& record : availableHatItems)
        record.itemType = ItemType::Hat;
    for (auto& record : availableSkinItems)
        record.itemType = ItemType::Skin;
}

std::vector<ShopManager::GameAvailableItem>& ShopManager::GetAvailableItemsFor(ItemType type) {
    return type == ItemType::Hat ? availableHatItems : availableSkinItems;
}

ShopManager::GameAvailableItem* ShopManager::GetItemInfo(const std::optional<ShopItem>& item) {
    if (!item) return nullptr;
    for (auto& record : GetAvailableItemsFor(item->itemType))
        if (record.itemUID == item->uid) return &record;
    return nullptr;
}

engine::Asset<engine::Sprite> ShopManager::GetItemIcon(const std::optional<ShopItem>& item) {
    GameAvailableItem* record = GetItemInfo(item);
    return record ? record->itemIcon : engine::Asset<engine::Sprite>{};
}

std::string ShopManager::GetItemName(const std::optional<ShopItem>& item) {
    GameAvailableItem* record = GetItemInfo(item);
    return record ? record->itemName : std::string{};
}

void ShopManager::ItemBought(const ShopItem& item, bool isUnlockedExternally) {
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    std::vector<ShopItem> owned = prefs.GetSavedItems();
    owned.push_back(item);
    prefs.SaveItems(owned);
    if (GameAvailableItem* record = GetItemInfo(item)) record->itemUnlocked = true;
    if (uiManager) {
        uiManager->UpdateSingleShopCell(item);
        uiManager->UpdateCoinText(prefs.coins());
    }
    if (audioManager) audioManager->PlaySfx("ShopBought", 1.0f);
    if (BestAdManager* ads = adManager.get())
        if (ads->currentUnlockItem && *ads->currentUnlockItem == item)
            ads->IterateCurrentUnlockItem(isUnlockedExternally);
}

void ShopManager::Start() {
    if (!shopActive) return;
    LoadManagers();
    GUIManager* ui = uiManager.get();
    if (!shopButton && shopUIButton && ui) {
        engine::GameObject* copy = engine::Instantiate(*shopUIButton, &ui->transform(), true);
        shopButton = copy->GetComponent<engine::Button>();
        engine::Ref<ShopManager> self(this);
        if (engine::Button* b = shopButton.get())
            b->AddClickHandler([self] {
                if (self) self->OnShopButton();
            });
    }
}

void ShopManager::OnShopButton() {
    if (activeUiController) return;  // a screen is open already
    if (audioManager) audioManager->PlaySfx("Button", 0.8f);
    GUIManager* ui = uiManager.get();
    if (!shopUIPrefab || !ui) return;
    engine::GameObject* screen = engine::Instantiate(*shopUIPrefab, &ui->transform(), true);
    activeUiController = screen->GetComponent<ShopUIController>();
}

RAILLEAP_COMPONENT(ShopManager);

}  // namespace game
