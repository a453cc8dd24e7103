/*
 * Ends an offer within the call that starts it, grants its reward, and keeps the choice and
 * progress of the unlock item. A show method records the context or the win flag, then calls its
 * completion method, which reports back to the UI manager. Rewards of the end screen are granted
 * with preference writes held, a shop unlock without. The unlock item is read from the preferences
 * at Start and replaced through IterateCurrentUnlockItem, which stores each new choice.
 */
#include "game/rewards/BestAdManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/services/EventTrace.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/rewards/RewardScreens.h"
#include "game/shop/ShopManager.h"

namespace game {

void BestAdManager::Awake() {
    RootManager::Of(*this).adManager = this;
}

void BestAdManager::Start() {
    // The managers come first: choosing a new unlock item reads shopManager, and without a shop
    // the choice comes out empty and is stored that way.
    LoadManagers();
    LoadCurrentUnlockItem();
}

void BestAdManager::ShowRewardedWith(RewardedContext context, bool isWin) {
    // Both fields must be set before RewardedCompleted runs, since it takes no arguments and reads
    // them.
    currentRewardedContext = context;
    isCurrentLevelWin = isWin;
    engine::EventTrace::Emit(
        "offer_shown", {{"kind", "rewarded"}, {"context", ToString(context)}, {"win", isWin}});
    RewardedCompleted();
}

void BestAdManager::RewardedCompleted() {
    const RewardedContext context = currentRewardedContext;
    RewardScreens* ui = Through<RewardScreens>(uiManager);
    int paid = 0;
    // A reward of the end screen is stored with the level's end, which the UI manager brings.
    if (ui && (context == RewardedContext::ClaimItem || context == RewardedContext::MultiplyCoin ||
               context == RewardedContext::LoseBenefit))
        PlayerPreferences::Instance().HoldWrites();
    switch (context) {
        case RewardedContext::ShopUnlock:
            if (currentShopItem && shopManager) shopManager->ItemBought(*currentShopItem, false);
            break;
        case RewardedContext::MultiplyCoin: {
            const GameplayManager* gm = gameplayManager.get();
            const float b = std::max(1.0f, gm ? gm->bonusMultiplier : 1.0f);
            // One share of b * n is left out of the sum. With a bonus of 1.5, 20 coins and an
            // extra multiplier of 3, e is 2 and 60 coins are paid. An extra multiplier of 2 or
            // less gives e = 1, and the cast drops any fraction.
            const float e = std::max(1.0f, (ui ? ui->ExtraMultiplier() : 0.0f) - 1.0f);
            const float n = static_cast<float>(gm ? gm->numCoins : 0);
            paid = static_cast<int>(b * n * e);
            PlayerPreferences::Instance().AddCoin(paid);
            engine::EventTrace::Emit("coins_paid",
                                     {{"coins", paid},
                                      {"source", "MultiplyCoin"},
                                      {"balance", PlayerPreferences::Instance().coins()}});
            break;
        }
        case RewardedContext::ClaimItem:
            if (currentUnlockItem && shopManager) shopManager->ItemBought(*currentUnlockItem, true);
            break;
        case RewardedContext::None:
        case RewardedContext::LoseBenefit:
            break;
    }
    engine::EventTrace::Emit("offer_completed", {{"kind", "rewarded"},
                                                 {"context", ToString(context)},
                                                 {"win", isCurrentLevelWin},
                                                 {"coins", paid}});
    if (context == RewardedContext::ClaimItem || context == RewardedContext::MultiplyCoin ||
        context == RewardedContext::LoseBenefit)
        if (ui) ui->RewardedAdCompleted(context, isCurrentLevelWin);
    // Cleared only after the UI call, so rewardedContext() still names the finished offer while
    // the UI manager handles it.
    currentRewardedContext = RewardedContext::None;
    currentShopItem.reset();
}

void BestAdManager::LevelCompleted(bool isWin) {
    isCurrentLevelWin = isWin;
    // Held before the completion reaches the UI manager, and only if there is one, because it
    // brings the level's end.
    if (Through<RewardScreens>(uiManager)) PlayerPreferences::Instance().HoldWrites();
    engine::EventTrace::Emit("offer_shown", {{"kind", "interstitial"}, {"win", isWin}});
    InterstitialCompleted();
}

void BestAdManager::InterstitialCompleted() {
    engine::EventTrace::Emit("offer_completed",
                             {{"kind", "interstitial"}, {"win", isCurrentLevelWin}, {"coins", 0}});
    if (RewardScreens* ui = Through<RewardScreens>(uiManager))
        ui->InterstitialAdCompleted(isCurrentLevelWin);
}

void BestAdManager::OfferShopUnlock(const ShopItem& item) {
    // Set before the offer is shown, as the offer completes inside the next call and clears the
    // item again.
    currentShopItem = ShopItem(item.uid, item.itemType);
    ShowRewardedWith(RewardedContext::ShopUnlock, true);
}

void BestAdManager::ItemOwned(const ShopItem& item, bool restartProgress) {
    // Buying some other item leaves the unlock item and its progress alone.
    if (currentUnlockItem && *currentUnlockItem == item) IterateCurrentUnlockItem(restartProgress);
}

void BestAdManager::LoadCurrentUnlockItem() {
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    currentUnlockItem = prefs.GetUnlockItem();
    currentUnlockProgress = prefs.GetUnlockItemProgress();
    if (!currentUnlockItem) IterateCurrentUnlockItem(true);
}

void BestAdManager::IterateCurrentUnlockItem(bool resetProgress) {
    // With no current item nothing is excluded: no record has a negative uid.
    const int currentUid = currentUnlockItem ? currentUnlockItem->uid : -1;
    const ItemType currentType = currentUnlockItem ? currentUnlockItem->itemType : ItemType::Hat;
    std::optional<ShopItem> next;
    if (ShopManager* shop = shopManager.get()) {
        for (ItemType type : {ItemType::Hat, ItemType::Skin}) {
            for (const auto& record : shop->GetAvailableItemsFor(type)) {
                if (record.itemUnlocked || record.itemSource != ItemSource::Shop) continue;
                // The current item is passed over even while still locked, so if it is the last
                // locked one, the result is no item at all.
                if (record.itemUID == currentUid && record.itemType == currentType) continue;
                if (record.itemUID < 0) continue;  // not an item the store can name
                next = ShopItem(record.itemUID, record.itemType);
                break;
            }
            // The inner break leaves only the record loop; this one keeps a found hat from being
            // replaced by a skin.
            if (next) break;
        }
    }
    currentUnlockItem = next;
    PlayerPreferences& prefs = PlayerPreferences::Instance();
    // The item and its progress go together: a new item never starts from the old progress.
    PlayerPreferences::Action choosing;
    prefs.SaveUnlockItem(currentUnlockItem);
    // Without a reset the progress already earned carries over to the new item.
    if (resetProgress) {
        currentUnlockProgress = 0;
        prefs.SaveUnlockItemProgress(0);
    }
}

void BestAdManager::LoseCurrentUnlockItem() {
    IterateCurrentUnlockItem(true);
}

void BestAdManager::IncreaseUnlockProgress() {
    // From 90 the field goes to 110 while 100 is stored.
    currentUnlockProgress += UNLOCK_ITEM_PROGRESS;
    PlayerPreferences::Instance().SaveUnlockItemProgress(std::min(currentUnlockProgress, 100));
}

RAILLEAP_COMPONENT(BestAdManager);

}  // namespace game
