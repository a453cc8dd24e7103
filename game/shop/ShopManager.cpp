#include "game/shop/ShopManager.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void ShopManager::Awake() {
    RootManager::shopManager = this;
}

void ShopManager::Start() {
    LoadManagers();
}

void ShopManager::OnDestroy() {
    RootManager::Release(RootManager::shopManager, this);
}

RAILLEAP_COMPONENT(ShopManager);

}  // namespace game
