#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "game/core/DuoBehaviour.h"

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

    // The created shop button, and the open shop screen (none while it is closed).
    engine::Ref<engine::Button> shopButton;
    engine::Ref<ShopUIController> activeUiController;

    static void Describe(engine::SchemaBuilder<ShopManager>& s);

    void Awake() override;
    void Start() override;

  private:
    void OnShopButton();
};

}  // namespace game
