/*
 * Builds the shop screen and rebuilds its grid for the tab chosen. Start opens the hats, tab
 * clicks come back through OpenShop, and each build makes one cell per record of the shop
 * manager's catalogue, noting it by uid so that later refreshes and refusals find it. The shop
 * button is hidden while the screen is open, and CloseShop brings it back.
 */
#include "game/shop/ShopUIController.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/data/NumberText.h"
#include "game/data/PlayerPreferences.h"
#include "game/shop/ItemHolderController.h"
#include "game/shop/ShopGrid.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopOffers.h"

namespace game {

void ShopUIController::Describe(engine::SchemaBuilder<ShopUIController>& s) {
    s.Field<&ShopUIController::itemHolderPrefab>("itemHolderPrefab");
    s.Field<&ShopUIController::shopTabButton>("shopTabButton");
    s.Field<&ShopUIController::itemGridContainer>("itemGridContainer");
    s.Field<&ShopUIController::tabButtonContainer>("tabButtonContainer");
    s.Field<&ShopUIController::shopCoinText>("shopCoinText");
}

void ShopUIController::Start() {
    LoadManagers();
    OpenShop(ItemType::Hat, false);
}

void ShopUIController::OpenShop(std::optional<ItemType> selectedTab, bool isRefresh) {
    // On the first call activeTab is empty, so Start's request for the hats passes this test and
    // builds.
    if (selectedTab == activeTab && !isRefresh) return;
    ShopManager* shop = shopManager.get();
    if (shop)
        if (engine::Button* b = shop->shopButton.get()) b->gameObject().SetActive(false);
    if (engine::Text* coins = shopCoinText.get()) {
        // A purchase may still be counting on this label, and would write over the balance set
        // next.
        engine::Tween::Kill(*coins);
        coins->text = NumberText::N0(PlayerPreferences::Instance().coins());
    }
    activeTab = selectedTab;

    // The tabs are made by the first build and kept; later builds only change their opacity.
    if (!_addedHatsTab) {
        _addedHatsTab = AddTab("HATS", "HatsTab", ItemType::Hat);
        _addedSkinsTab = AddTab("SKINS", "SkinsTab", ItemType::Skin);
    }
    const std::pair<engine::Button*, ItemType> tabs[] = {{_addedHatsTab.get(), ItemType::Hat},
                                                         {_addedSkinsTab.get(), ItemType::Skin}};
    for (const auto& [tab, type] : tabs)
        if (tab)
            if (auto* image = tab->gameObject().GetComponent<engine::Image>())
                image->color = {1.0f, 1.0f, 1.0f, selectedTab == type ? 1.0f : 0.5f};

    engine::Transform* grid = itemGridContainer.get();
    if (!grid) return;
    engine::Scene* scene = gameObject().scene();
    for (const auto& child : grid->gameObject().children()) {
        // Hidden at once: the old cells stay until the end of the frame.
        child->SetActive(false);
        if (scene) scene->Destroy(child.get());
    }
    // The old cells are gone by now, so without a shop or cell template the grid stays empty.
    if (!shop || !itemHolderPrefab) return;
    const ShopOffers* ads = Through<const ShopOffers>(adManager);
    // Asked once per build, so all rewarded records of one build are treated alike.
    const bool rewardedReady = ads && ads->IsRewardedReady();
    for (ItemType type : {ItemType::Hat, ItemType::Skin})
        for (ShopManager::GameAvailableItem& record : shop->GetAvailableItemsFor(type)) {
            // An empty selectedTab equals no type, so it would leave the grid without cells.
            if (selectedTab != record.itemType) continue;
            if (record.itemSource == ItemSource::Rewarded && !rewardedReady) continue;
            engine::GameObject* copy = engine::Instantiate(*itemHolderPrefab, grid, true);
            copy->name = "Cell" + std::to_string(record.itemUID);
            auto* cell = copy->GetComponent<ItemHolderController>();
            if (!cell) continue;
            _shopButtons[record.itemUID] = cell;
            cell->SetItemButton(record);
        }
    // Comes after the last cell is made; the old ones, already hidden, take no place in the rows.
    if (auto* layout = grid->gameObject().GetComponent<ShopGrid>()) layout->Arrange();
}

// Gives an empty Ref when the template, the container or the copy's Button is missing; OpenShop
// then skips that tab.
engine::Ref<engine::Button> ShopUIController::AddTab(const char* label, const char* objectName,
                                                     ItemType type) {
    engine::Transform* container = tabButtonContainer.get();
    if (!shopTabButton || !container) return {};
    engine::GameObject* copy = engine::Instantiate(*shopTabButton, container, true);
    copy->name = objectName;
    if (auto* text = copy->GetComponentInChildren<engine::Text>(true)) text->text = label;
    engine::Button* button = copy->GetComponent<engine::Button>();
    if (!button) return {};
    // The Ref keeps a click from reaching a screen that has been destroyed.
    engine::Ref<ShopUIController> self(this);
    button->AddClickHandler([self, type] {
        if (!self) return;
        self->OpenShop(type, false);
        if (self->audioManager) self->audioManager->PlaySfx("Button", 1.35f);
    });
    return button;
}

void ShopUIController::CloseShop() {
    if (audioManager) audioManager->PlaySfx("Button", 0.5f);
    if (ShopManager* shop = shopManager.get()) {
        // Emptied here rather than left to the destruction, which waits for the end of the frame:
        // the shop button shows again at once, and OnShopButton ignores clicks while this is set.
        shop->activeUiController.Reset();
        if (engine::Button* b = shop->shopButton.get()) b->gameObject().SetActive(true);
    }
    if (engine::Scene* scene = gameObject().scene()) scene->Destroy(&gameObject());
}

// Null both for a uid that never had a cell and for one whose cell has since been destroyed, so
// callers test the result.
ItemHolderController* ShopUIController::CellFor(int uid) const {
    auto it = _shopButtons.find(uid);
    return it == _shopButtons.end() ? nullptr : it->second.get();
}

void ShopUIController::UpdateCell(const ShopItem& item) {
    ItemHolderController* cell = CellFor(item.uid);
    if (!cell || !shopManager) return;
    if (ShopManager::GameAvailableItem* record = shopManager->GetItemInfo(item))
        cell->SetItemButton(*record);
}

void ShopUIController::TriggerCellNegativity(const ShopItem& item) {
    if (ItemHolderController* cell = CellFor(item.uid)) cell->TriggerNegativity();
}

RAILLEAP_COMPONENT(ShopUIController);
RAILLEAP_METHOD(ShopUIController, CloseShop);

}  // namespace game
