#pragma once

#include <optional>

#include "game/core/DuoBehaviour.h"
#include "game/shop/ShopItem.h"

namespace game {

// The ad manager. Advertising is simulated: no offer is ever ready and a rewarded offer
// always grants its reward. It keeps the item being unlocked and its progress as the store
// has them, and adds each won level's share of progress.
class BestAdManager : public DuoBehaviour {
  public:
    static constexpr int UNLOCK_ITEM_PROGRESS = 20;

    // The item unlocking over several won levels; none when no locked item is left.
    std::optional<ShopItem> currentUnlockItem;
    // Its progress in percent; the stored copy never exceeds 100.
    int currentUnlockProgress = 0;

    // One won level's worth of progress.
    void IncreaseUnlockProgress();

    void Awake() override;
    void Start() override;

  private:
    void LoadCurrentUnlockItem();
};

}  // namespace game
