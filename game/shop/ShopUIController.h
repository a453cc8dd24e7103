#pragma once

#include <map>
#include <optional>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DuoBehaviour.h"
#include "game/data/ItemType.h"
#include "game/data/ShopItem.h"

namespace game {

class ItemHolderController;

// The shop screen, made by the shop button: a hats tab and a skins tab, the balance, and a
// grid of cells for the shown tab's items. It opens on the hats; the shop manager and the
// interface refresh it after every change while it is open.
class ShopUIController : public DuoBehaviour {
  public:
    // Set in the screen's template.
    engine::Asset<engine::GameObject> itemHolderPrefab;  // one cell
    engine::Asset<engine::GameObject> shopTabButton;     // one tab, with a label below it
    engine::Ref<engine::Transform> itemGridContainer;
    engine::Ref<engine::Transform> tabButtonContainer;
    // The balance, written "n0"; purchases animate it.
    engine::Ref<engine::Text> shopCoinText;
    // The tab shown; empty until the first build.
    std::optional<ItemType> activeTab;

    static void Describe(engine::SchemaBuilder<ShopUIController>& s);

    // Shows the tab's items, rebuilding every cell. Asking for the tab already shown does
    // nothing unless isRefresh.
    void OpenShop(std::optional<ItemType> selectedTab, bool isRefresh = false);
    // The screen's close control: the shop button shows again and the screen goes.
    void CloseShop();
    // Sets the item's cell up again from its record; nothing when no cell has its uid.
    void UpdateCell(const ShopItem& item);
    // The item's cell shows a refused purchase.
    void TriggerCellNegativity(const ShopItem& item);

    // The tab buttons (none before the first build) and the cell of a uid, for the tests and
    // the tools.
    engine::Button* hatsTab() const { return _addedHatsTab.get(); }
    engine::Button* skinsTab() const { return _addedSkinsTab.get(); }
    ItemHolderController* CellFor(int uid) const;

    void Start() override;

  private:
    engine::Ref<engine::Button> AddTab(const char* label, const char* objectName, ItemType type);

    engine::Ref<engine::Button> _addedHatsTab;
    engine::Ref<engine::Button> _addedSkinsTab;
    // Keyed by uid alone; a change of tab overwrites the entries its uids share.
    std::map<int, engine::Ref<ItemHolderController>> _shopButtons;
};

}  // namespace game
