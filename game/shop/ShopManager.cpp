#include "game/shop/ShopManager.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void ShopManager::Awake() {
    RootManager::shopManager = this;
}

void ShopManager::Start() {
    LoadManagers();
}

RAILLEAP_COMPONENT(ShopManager);

}  // namespace game
