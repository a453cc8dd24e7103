#pragma once

#include <optional>

#include "game/core/DuoBehaviour.h"
#include "game/data/ShopItem.h"
#include "game/play/UnlockProgress.h"
#include "game/rewards/RewardedContext.h"
#include "game/shop/ShopOffers.h"

namespace game {

// The ad manager. Advertising is simulated: no offer is ever ready, a rewarded offer ends
// the moment it is shown and always grants its reward, and an interstitial ends as it is
// asked for. It also owns the unlock item, a locked shop item earned over several won
// levels, and its stored progress.
class BestAdManager : public DuoBehaviour, public UnlockProgress, public ShopOffers {
  public:
    // The progress one counted win adds, in percent.
    static constexpr int UNLOCK_ITEM_PROGRESS = 20;

    // The item a running ShopUnlock offer unlocks; cleared when any rewarded offer ends.
    std::optional<ShopItem> currentShopItem;
    // The item unlocking over several won levels; none when no locked shop item is left.
    std::optional<ShopItem> currentUnlockItem;
    // Its progress in percent. Not capped here; the stored copy never exceeds 100.
    int currentUnlockProgress = 0;

    // Always false: nothing in the game waits for an advertisement.
    bool IsRewardedReady() const override { return false; }
    bool IsInterstitialReady() const { return false; }

    // Shows the offer, which completes and grants its reward before the call returns.
    void ShowRewardedWith(RewardedContext context, bool isWin);
    void RewardedCompleted();
    // The player left the end screen without an offer.
    void LevelCompleted(bool isWin);
    void InterstitialCompleted();
    // A ShopUnlock offer for the item.
    void OfferShopUnlock(const ShopItem& item) override;
    void ItemOwned(const ShopItem& item, bool restartProgress) override;

    // The stored unlock item and progress; a new item is chosen when none is stored.
    void LoadCurrentUnlockItem();
    // The first locked item of source Shop in catalogue order (hats, then skins) other than
    // the current one becomes the unlock item, and is stored.
    void IterateCurrentUnlockItem(bool resetProgress);
    void LoseCurrentUnlockItem();
    // One counted win's worth of progress.
    void IncreaseUnlockProgress() override;
    std::optional<ShopItem> UnlockItem() const override { return currentUnlockItem; }

    RewardedContext rewardedContext() const { return currentRewardedContext; }

    void Awake() override;
    void Start() override;

  private:
    RewardedContext currentRewardedContext = RewardedContext::None;
    bool isCurrentLevelWin = false;
};

}  // namespace game
