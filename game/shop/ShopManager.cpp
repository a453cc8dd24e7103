#include "game/shop/ShopManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/shop/ShopUIController.h"
#include "game/ui/GUIManager.h"

namespace game {

void ShopManager::Describe(engine::SchemaBuilder<ShopManager>& s) {
    s.Field<&ShopManager::shopActive>("shopActive");
    s.Field<&ShopManager::shopUIButton>("shopUIButton");
    s.Field<&ShopManager::shopUIPrefab>("shopUIPrefab");
}

void ShopManager::Awake() {
    RootManager::shopManager = this;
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
