#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/characters/CharEquipment.h"
#include "game/core/GameWorld.h"
#include "game/shop/ItemHolderController.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopUIController.h"

namespace game::testing {

// The game scene with its shop: the screen opened through its button, cells clicked as a
// finger would, and the characters that wear what the player picked.
class ShopWorld : public GameWorld {
  protected:
    ShopManager& shop() const { return *managers().shopManager; }
    // The character the shop dresses.
    CharEquipment& wardrobe() const { return *gm().equipment; }
    // Every person of the current level.
    std::vector<CharEquipment*> people() const {
        std::vector<CharEquipment*> out;
        for (const auto& p : gm().playerChars)
            if (p)
                if (auto* e = p->GetComponent<CharEquipment>()) out.push_back(e);
        return out;
    }

    // Presses the shop button and lets the screen build on its first frame.
    ShopUIController& OpenShop() {
        EXPECT_TRUE(shop().shopButton);
        shop().shopButton->Click();
        Frames(1);
        EXPECT_TRUE(shop().activeUiController);
        return *shop().activeUiController;
    }
    ShopUIController& screen() const { return *shop().activeUiController; }
    ItemHolderController* Cell(int uid) const { return screen().CellFor(uid); }
    void Click(int uid) {
        ItemHolderController* cell = Cell(uid);
        ASSERT_NE(cell, nullptr) << "no cell for uid " << uid;
        cell->myButton()->Click();
    }
    std::string State(int uid) const { return Cell(uid)->priceTextMesh->text; }
    // The cells under the grid, in order, by name; cells on their way out are skipped.
    std::vector<std::string> GridNames() const {
        std::vector<std::string> out;
        for (const auto& child : screen().itemGridContainer->gameObject().children())
            if (child->activeSelf()) out.push_back(child->name);
        return out;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& e : Events("sfx"))
            out.push_back(std::string(e["name"]) + "@" + std::to_string(float(e["pitch"])));
        return out;
    }
    static std::string Sound(const std::string& name, float pitch) {
        return name + "@" + std::to_string(pitch);
    }
};

}  // namespace game::testing
