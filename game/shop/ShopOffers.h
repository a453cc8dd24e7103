#pragma once

#include "game/data/ShopItem.h"

namespace game {

// What the shop asks of the ad manager, which stands on a higher floor and implements
// this, reached through its slot (`Through<ShopOffers>(adManager)`).
class ShopOffers {
  public:
    virtual bool IsRewardedReady() const = 0;
    // Unlocks `item` through a rewarded offer; the offer grants it before the call returns.
    virtual void OfferShopUnlock(const ShopItem& item) = 0;
    // `item` is owned now. When it was the unlock item, the next one is chosen, its progress
    // starting again when restartProgress.
    virtual void ItemOwned(const ShopItem& item, bool restartProgress) = 0;

  protected:
    ~ShopOffers() = default;
};

}  // namespace game
