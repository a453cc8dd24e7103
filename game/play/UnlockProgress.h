#pragma once

#include <optional>

#include "game/data/ShopItem.h"

namespace game {

// The unlock item as the level's runner and the level manager see it: the ad manager
// stands on a higher floor and implements this, reached through its slot
// (`Through<UnlockProgress>(adManager)`).
class UnlockProgress {
  public:
    // The item unlocking over several won levels; none when no locked shop item is left.
    virtual std::optional<ShopItem> UnlockItem() const = 0;
    // One counted win's worth of progress.
    virtual void IncreaseUnlockProgress() = 0;

  protected:
    ~UnlockProgress() = default;
};

}  // namespace game
