/*
 * Checks what a completed offer grants and how the item unlocked by progress is chosen, counted
 * and stored. The tests load a game, put their own hats and skins into the shop's lists, set the
 * ad manager's fields and call it directly. Results are read from the manager's fields, from the
 * preferences in memory and from the key-value store beneath them. The last two can differ while
 * writes are held, so a check has to name the one it means.
 */
#include "game/rewards/BestAdManager.h"

#include <gtest/gtest.h>

#include "game/core/GameWorld.h"
#include "game/shop/ShopManager.h"

namespace game {
namespace {

using Record = ShopManager::GameAvailableItem;

// Both accessors reach into the managers of the loaded game, so a test calls Load before using
// them. The store can be filled earlier, which is how a test gives the game a saved state to start
// from.
class BestAdManagerTest : public testing::GameWorld {
  protected:
    BestAdManager& ads() const { return *managers().adManager; }
    ShopManager& shop() const { return *managers().shopManager; }

    // The defaults give a locked shop item, the kind that can be chosen as the next unlock. A test
    // states only what makes a record differ from that.
    static Record Hat(int uid, ItemSource source = ItemSource::Shop, bool unlocked = false) {
        Record r;
        r.itemUID = uid;
        r.itemName = "Hat " + std::to_string(uid);
        r.itemSource = source;
        r.itemType = ItemType::Hat;
        r.itemUnlocked = unlocked;
        return r;
    }
    // Built from Hat, so a skin is also named "Hat 4"; the tests here tell items apart by uid and
    // type, not by name.
    static Record Skin(int uid, bool unlocked = false) {
        Record r = Hat(uid, ItemSource::Shop, unlocked);
        r.itemType = ItemType::Skin;
        return r;
    }
};

TEST_F(BestAdManagerTest, MultipliedCoinsAddOnlyTheExtraPartTruncated) {
    struct Case {
        int coins;
        float bonus, slider;
        int added;
    };
    // The expected sum is coins times level multiplier times the slider value less one, cut to a
    // whole number at the very end. 7 coins at 1.5 make 10.5, and two extra shares make 21;
    // cutting first would give 20. 5 coins at 1.5 and 2 make 7.5 and add 7.
    const Case cases[] = {
        {12, 1.0f, 2.0f, 12},
        {12, 1.0f, 3.0f, 24},
        {12, 1.0f, 5.0f, 48},
        {7, 1.5f, 3.0f, 21},
        {5, 1.5f, 2.0f, 7},
        {0, 1.0f, 5.0f, 0},
        {12, 1.0f, 0.0f, 12},  // nothing picked on the
                               // slider: one more share
        {12, 0.5f, 3.0f, 24},  // a level multiplier below 1 counts as 1
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.coins << " coins at " << c.bonus << " x " << c.slider);
        gm().numCoins = c.coins;
        gm().bonusMultiplier = c.bonus;
        ui().extraMultiplierAmount = c.slider;
        // One game serves all the cases and its coins pile up, so each case measures from its own
        // starting balance.
        const int before = prefs().coins();
        trace.clear();
        ads().ShowRewardedWith(RewardedContext::MultiplyCoin, true);
        EXPECT_EQ(prefs().coins() - before, c.added);
        // The store gets the reward with the level's end, which this test does not bring.
        EXPECT_TRUE(prefs().writesHeld());
        // With nothing added, memory and store still agree from the round before, so the
        // difference is expected only for a real reward.
        if (c.added > 0) EXPECT_NE(store->GetInt("coin"), prefs().coins());
        prefs().ReleaseWrites();
        EXPECT_EQ(store->GetInt("coin"), prefs().coins());
        ASSERT_EQ(Events("offer_completed").size(), 1u);
        EXPECT_EQ(Events("offer_completed")[0]["coins"], c.added);
        EXPECT_EQ(ads().rewardedContext(), RewardedContext::None);
    }
}

TEST_F(BestAdManagerTest, TheNextUnlockItemIsTheFirstLockedShopItemOtherThanTheCurrent) {
    struct Case {
        const char* what;
        std::vector<Record> hats, skins;
        std::optional<ShopItem> current;
        std::optional<ShopItem> chosen;
    };
    const ShopItem a(1, ItemType::Hat), b(2, ItemType::Hat), c(3, ItemType::Hat);
    // The search starts at the front of the list and not behind the current item: with B current,
    // A is chosen. The current item is recognised by uid and type together, so skin 2 may follow
    // hat 2.
    const Case cases[] = {
        {"before the current one", {Hat(1), Hat(2), Hat(3)}, {}, b, a},
        {"A owned", {Hat(1, ItemSource::Shop, true), Hat(2), Hat(3)}, {}, b, c},
        {"no current item", {Hat(1), Hat(2)}, {}, std::nullopt, a},
        {"other sources are never chosen",
         {Hat(1, ItemSource::Rewarded), Hat(2, ItemSource::External)},
         {Skin(1)},
         std::nullopt,
         ShopItem(1, ItemType::Skin)},
        {"a skin with the current hat's uid",
         {Hat(1, ItemSource::Shop, true), Hat(2)},
         {Skin(2)},
         b,
         ShopItem(2, ItemType::Skin)},
        {"only the current one left",
         {Hat(1, ItemSource::Shop, true), Hat(2)},
         {},
         b,
         std::nullopt},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Load();
        shop().availableHatItems = t.hats;
        shop().availableSkinItems = t.skins;
        ads().currentUnlockItem = t.current;
        ads().currentUnlockProgress = 60;
        ads().IterateCurrentUnlockItem(false);
        EXPECT_EQ(ads().currentUnlockItem, t.chosen);
        EXPECT_EQ(prefs().GetUnlockItem(), t.chosen);
        EXPECT_EQ(ads().currentUnlockProgress, 60) << "kept without a reset";
        // This call moves the item on again, in the first case from A back to B, so only the reset
        // of the progress is checked after it.
        ads().IterateCurrentUnlockItem(true);
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(store->GetInt("unlock_item_progress", -1), 0);
        // Drops the loaded game so that the next case loads a new one; the store is kept.
        scene.reset();
    }
}

TEST_F(BestAdManagerTest, StoredProgressStopsAtFullWhileMemoryKeepsCounting) {
    Load();
    ads().currentUnlockProgress = 0;
    // Each call adds 20. The sixth brings memory to 120, while the stored value stays at 100.
    const int stored[] = {20, 40, 60, 80, 100, 100};
    for (int want : stored) {
        ads().IncreaseUnlockProgress();
        EXPECT_EQ(store->GetInt("unlock_item_progress"), want);
    }
    EXPECT_EQ(ads().currentUnlockProgress, 120);
}

TEST_F(BestAdManagerTest, WithEveryShopItemOwnedThereIsNoUnlockItemAndAClaimGrantsNothing) {
    Load();
    // Hat 1 is still locked, but its source is not the shop, so it does not count as an item left
    // to unlock.
    shop().availableHatItems = {Hat(0, ItemSource::Shop, true), Hat(1, ItemSource::Rewarded)};
    shop().availableSkinItems = {Skin(0, true), Skin(4, true)};
    ads().currentUnlockItem = ShopItem(4, ItemType::Skin);
    ads().IterateCurrentUnlockItem(true);
    EXPECT_FALSE(ads().currentUnlockItem);
    EXPECT_TRUE(store->Has("unlock_item_uid"));
    EXPECT_EQ(store->GetText("unlock_item_uid", "?"), "");
    const std::string owned = store->GetText("items");
    ads().ShowRewardedWith(RewardedContext::ClaimItem, true);
    EXPECT_EQ(store->GetText("items"), owned);
    Frames(13);
    EXPECT_EQ(prefs().GetLevel(), 2) << "the offer still ends the level";
}

TEST_F(BestAdManagerTest, StartKeepsTheStoredItemOrChoosesTheFirstLockedOne) {
    // An item is stored as its uid, a dash and its type, 0 for a hat and 1 for a skin: "3-1" is
    // skin 3.
    store->SetText("unlock_item_uid", "3-1");
    store->SetInt("unlock_item_progress", 40);
    Load();
    EXPECT_EQ(ads().currentUnlockItem, ShopItem(3, ItemType::Skin));
    EXPECT_EQ(ads().currentUnlockProgress, 40);

    store->SetText("unlock_item_uid", "");
    shop().availableHatItems = {Hat(0, ItemSource::Shop, true), Hat(5)};
    ads().LoadCurrentUnlockItem();
    EXPECT_EQ(ads().currentUnlockItem, ShopItem(5, ItemType::Hat));
    // The 40 counted for the earlier item is not carried over to a newly chosen one.
    EXPECT_EQ(ads().currentUnlockProgress, 0);
    EXPECT_EQ(store->GetText("unlock_item_uid"), "5-0");
}

TEST_F(BestAdManagerTest, AShopUnlockOwnsTheItemAndLeavesTheEndScreenAlone) {
    Load();
    shop().availableHatItems = {Hat(0, ItemSource::Shop, true), Hat(7, ItemSource::Rewarded)};
    const int level = prefs().GetLevel();
    ads().currentShopItem = ShopItem(7, ItemType::Hat);
    ads().ShowRewardedWith(RewardedContext::ShopUnlock, true);
    EXPECT_TRUE(shop().GetItemInfo(ShopItem(7, ItemType::Hat))->itemUnlocked);
    // Kept as a copy, so that its size can be compared after the second offer below.
    const auto owned = prefs().GetSavedItems();
    EXPECT_NE(std::find(owned.begin(), owned.end(), ShopItem(7, ItemType::Hat)), owned.end());
    EXPECT_FALSE(ads().currentShopItem);
    // A claim from the end screen has ended its level within 13 frames, so 30 would show one
    // started by mistake.
    Frames(30);
    EXPECT_EQ(prefs().GetLevel(), level) << "no level was ended";

    ads().ShowRewardedWith(RewardedContext::ShopUnlock, true);  // no item: nothing granted
    EXPECT_EQ(prefs().GetSavedItems().size(), owned.size());
}

TEST_F(BestAdManagerTest, AClaimedUnlockItemIsOwnedAndTheNextStartsAtZero) {
    Load();
    shop().availableHatItems = {Hat(1), Hat(2)};
    ads().currentUnlockItem = ShopItem(1, ItemType::Hat);
    ads().currentUnlockProgress = 0;
    ads().ShowRewardedWith(RewardedContext::ClaimItem, true);
    // The claim unlocks the current item first and then moves on; otherwise hat 1 would still
    // count as locked.
    EXPECT_TRUE(shop().availableHatItems[0].itemUnlocked);
    EXPECT_EQ(ads().currentUnlockItem, ShopItem(2, ItemType::Hat));
    EXPECT_EQ(store->GetInt("unlock_item_progress", -1), 0);
}

}  // namespace
}  // namespace game
