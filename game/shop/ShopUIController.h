#pragma once

#include <optional>
#include <vector>

#include "game/core/DuoBehaviour.h"
#include "game/shop/ItemType.h"
#include "game/shop/ShopItem.h"

namespace game {

// The shop screen, made by the shop button. It shows one tab of items and refreshes a
// cell when the shop manager says its item changed.
class ShopUIController : public DuoBehaviour {
  public:
    // The tab on show; none before the screen first opens.
    std::optional<ItemType> activeTab;
    // How many times the screen was opened or refreshed, and the cells asked to refresh
    // or to show a refused purchase, oldest first.
    int openCount = 0;
    std::vector<ShopItem> updatedCells;
    std::vector<ShopItem> refusedCells;

    // Shows the tab (Hat when none is given); a refresh keeps the screen where it is.
    void OpenShop(std::optional<ItemType> selectedTab = std::nullopt, bool isRefresh = false);
    void UpdateCell(const ShopItem& item);
    void TriggerCellNegativity(const ShopItem& item);
    // Closes the screen: the shop button shows again and the screen is destroyed.
    void CloseShop();

    void Start() override;
};

}  // namespace game
