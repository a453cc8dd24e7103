#include "game/shop/ShopUIController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/shop/ShopManager.h"

namespace game {

void ShopUIController::Start() {
    LoadManagers();
    if (!activeTab) OpenShop();
}

void ShopUIController::OpenShop(std::optional<ItemType> selectedTab, bool isRefresh) {
    if (!isRefresh)
        if (ShopManager* shop = shopManager.get())
            if (engine::Button* b = shop->shopButton.get()) b->gameObject().SetActive(false);
    activeTab = selectedTab ? *selectedTab : ItemType::Hat;
    ++openCount;
}

void ShopUIController::UpdateCell(const ShopItem& item) {
    updatedCells.push_back(item);
}

void ShopUIController::TriggerCellNegativity(const ShopItem& item) {
    refusedCells.push_back(item);
}

void ShopUIController::CloseShop() {
    if (audioManager) audioManager->PlaySfx("Button", 0.5f);
    if (ShopManager* shop = shopManager.get()) {
        shop->activeUiController.Reset();
        if (engine::Button* b = shop->shopButton.get()) b->gameObject().SetActive(true);
    }
    if (engine::Scene* scene = gameObject().scene()) scene->Destroy(&gameObject());
}

RAILLEAP_COMPONENT(ShopUIController);

}  // namespace game
