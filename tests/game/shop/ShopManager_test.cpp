/*
 * Plays the shop through a loaded scene: a test seeds `store`, calls Load, advances time in
 * frames, clicks cells by uid, and then reads the result from the stored text, the wardrobe, the
 * cells' labels and the event trace. Seeding comes before Load because the scene takes its coins,
 * owned items and worn items from the store as it starts. Both stored lists hold "uid-type"
 * entries with 0 for a hat and 1 for a skin, so "1-0,0-1" means hat 1 and skin 0. The same uid can
 * therefore stand for one item of each type, and a lookup needs both parts.
 */
#include "game/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CharEquipment.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopWorld.h"

namespace game {
namespace {

using Record = ShopManager::GameAvailableItem;

class ShopManagerTest : public testing::ShopWorld {};

// Fills a template with good records whose price and type are wrong and with records that must be
// dropped, then wakes a copy of it. The copy has to end up with the four good hats and four good
// skins, corrected and in their old order.
TEST_F(ShopManagerTest, PricesAndTypesComeFromTheCatalogueWhateverTheSceneSays) {
    // A manager woken from a template whose records claim other prices and types.
    engine::GameObject original("Shop");
    auto* configured = original.AddComponent<ShopManager>();
    // A bare object with no renderer: enough for a hat, but refused as a skin, which needs a
    // skinned mesh with a material. The record with uid 11 below relies on this.
    const engine::Asset<engine::GameObject> look("Look",
                                                 std::make_shared<engine::GameObject>("Look"));
    // The smallest prefab that passes as a skin: one skinned renderer holding one material.
    auto skinned = std::make_shared<engine::GameObject>("Skin");
    skinned->AddComponent<engine::SkinnedMeshRenderer>()->materials = {
        engine::Asset<engine::Material>("Materials/Skin", std::make_shared<engine::Material>())};
    const engine::Asset<engine::GameObject> skin("Skin", skinned);
    // The order of this table is also the order of the good records in both lists, so the final
    // loop can use one index for the expected price, the hat and the skin.
    const std::pair<ItemQuality, int> prices[] = {{ItemQuality::Legendary, 10000},
                                                  {ItemQuality::Epic, 6000},
                                                  {ItemQuality::Rare, 4000},
                                                  {ItemQuality::Common, 2000}};
    for (const auto& [quality, price] : prices) {
        Record r;
        // The hat list's size before the push gives uids 0, 1, 2 and 3. The hat and the skin of
        // one round share the uid, which is allowed because uids need to differ only within a
        // type.
        r.itemUID = static_cast<int>(configured->availableHatItems.size());
        r.itemQuality = quality;
        // 100 is none of the four catalogue prices, so a price taken over from the template would
        // fail the check. The types are crossed for the same reason: the hat claims to be a skin
        // and the skin a hat.
        r.itemPrice = 100;
        r.itemPrefab = look;
        r.itemType = ItemType::Skin;
        configured->availableHatItems.push_back(r);
        r.itemPrefab = skin;
        r.itemType = ItemType::Hat;
        configured->availableSkinItems.push_back(r);
    }
    // Records that could never be named, worn or told apart are left out, each with its line.
    auto hatOfPeople = std::make_shared<engine::GameObject>("HatOfPeople");
    // The character sits on a child and not on the root, so the hat is refused only if the search
    // goes below the prefab's top object.
    hatOfPeople->AddChild(std::make_unique<engine::GameObject>("Person"))
        ->AddComponent<CharEquipment>();
    // Sets just the uid and the prefab. The name stays empty, which is why the first expected
    // reason quotes an empty hat name.
    auto faulty = [&](int uid, engine::Asset<engine::GameObject> prefab) {
        Record r;
        r.itemUID = uid;
        r.itemPrefab = std::move(prefab);
        return r;
    };
    auto& skins = configured->availableSkinItems;
    auto& hats = configured->availableHatItems;
    // Goes in front of the good skins, so that dropping the very first record is covered too. The
    // skin uids then run -1, 0, 1, 2, 3, 0, 9, 11, of which the middle 0 to 3 must remain.
    skins.insert(skins.begin(), faulty(-1, skin));
    // Repeats uid 0 behind the good record. The earlier one has to win, or the kept skins would no
    // longer line up with the price table.
    skins.push_back(faulty(0, skin));
    skins.push_back(faulty(9, {}));
    skins.push_back(faulty(11, look));
    hats.push_back(faulty(10, engine::Asset<engine::GameObject>("Hats/Crowd", hatOfPeople)));
    // The scene is loaded before the sink is set, so lines logged by its own start do not mix with
    // the five counted below.
    Load();
    std::vector<std::string> logged;
    // SetSink hands back the sink it replaces. It is put back before the first assertion, since an
    // ASSERT leaves the test early and the lambda refers to the local `logged`.
    auto sink = engine::Log::SetSink([&](std::string_view m) { logged.emplace_back(m); });
    auto* woken = engine::Instantiate(original)->GetComponent<ShopManager>();
    engine::Log::SetSink(sink);
    // Listed in the order the lines must come: the hats' fault first, then the skins' faults as
    // they stand in their list. Each line is compared by index, so checking skins before hats
    // would fail here.
    const char* reasons[] = {"Hat \"\" holds a character (Hats/Crowd)", "negative uid -1",
                             "has the uid 0 of an item before it", "has no itemPrefab",
                             "has no skinned mesh with a material in Look"};
    // Must stop the test on a mismatch, because the loop reads `logged` by the index of `reasons`.
    ASSERT_EQ(logged.size(), std::size(reasons));
    for (size_t i = 0; i < std::size(reasons); ++i) {
        EXPECT_NE(logged[i].find(reasons[i]), std::string::npos) << logged[i];
        EXPECT_NE(logged[i].find("it is left out"), std::string::npos) << logged[i];
    }
    ASSERT_EQ(woken->availableSkinItems.size(), std::size(prices));
    ASSERT_EQ(woken->availableHatItems.size(), std::size(prices));
    for (size_t i = 0; i < std::size(prices); ++i) {
        EXPECT_EQ(woken->availableHatItems[i].itemPrice, prices[i].second);
        EXPECT_EQ(woken->availableHatItems[i].itemType, ItemType::Hat);
        EXPECT_EQ(woken->availableSkinItems[i].itemPrice, prices[i].second);
        EXPECT_EQ(woken->availableSkinItems[i].itemType, ItemType::Skin);
    }
}

TEST_F(ShopManagerTest, TheGamesCatalogueHoldsEightShopItemsOfEachTypeAcrossEveryQuality) {
    Load();
    for (ItemType type : {ItemType::Hat, ItemType::Skin}) {
        int forSale = 0;
        std::vector<ItemQuality> qualities;
        for (const Record& r : shop().GetAvailableItemsFor(type)) {
            EXPECT_TRUE(r.itemPrefab) << r.itemName;
            EXPECT_TRUE(r.itemIcon) << r.itemName;
            EXPECT_EQ(r.itemPrice, ShopManager::PriceOf(r.itemQuality)) << r.itemName;
            // Rewarded items get no cell in the shop, so they do not count towards the eight.
            // Their quality still counts towards the four that must occur.
            if (r.itemSource != ItemSource::Rewarded) ++forSale;
            qualities.push_back(r.itemQuality);
        }
        EXPECT_GE(forSale, 8);
        for (ItemQuality q :
             {ItemQuality::Legendary, ItemQuality::Epic, ItemQuality::Rare, ItemQuality::Common})
            EXPECT_NE(std::find(qualities.begin(), qualities.end(), q), qualities.end());
        // Compares addresses and not contents: the lookup must return the catalogue's own record,
        // and the record with uid 0 must be the first of its type.
        EXPECT_EQ(shop().GetItemInfo(ShopItem(0, type)), &shop().GetAvailableItemsFor(type)[0])
            << "the basic item is in the catalogue";
    }
}

TEST_F(ShopManagerTest, LookupsOfNoItemOrAnUnknownOneGiveNothing) {
    Load();
    // Covers both ways to find nothing: an empty optional and a uid that no hat has. Each lookup
    // must answer with null, an empty asset or an empty string instead of failing.
    for (const std::optional<ShopItem>& item :
         {std::optional<ShopItem>(), std::optional<ShopItem>(ShopItem(99, ItemType::Hat))}) {
        EXPECT_EQ(shop().GetItemInfo(item), nullptr);
        EXPECT_FALSE(shop().GetItemIcon(item));
        EXPECT_FALSE(shop().GetItemObj(item));
        EXPECT_EQ(shop().GetItemName(item), "");
    }
    // The same uid names a hat and a skin.
    EXPECT_EQ(shop().GetItemName(ShopItem(2, ItemType::Hat)), "Bucket Hat");
    EXPECT_EQ(shop().GetItemName(ShopItem(2, ItemType::Skin)), "Ocean");
    EXPECT_EQ(shop().GetItemObj(ShopItem(6, ItemType::Skin)).path(), "Prefabs/Shop/Skins/Skin6");
}

TEST_F(ShopManagerTest, AFreshStoreOwnsAndWearsTheBasicItems) {
    Load();
    Frames(1);  // the level's people start
    EXPECT_EQ(store->GetText("items"), "0-0,0-1");
    EXPECT_EQ(store->GetText("active_items"), "0-0,0-1");
    for (ItemType type : {ItemType::Hat, ItemType::Skin})
        for (const Record& r : shop().GetAvailableItemsFor(type))
            EXPECT_EQ(r.itemUnlocked, r.itemUID == 0) << r.itemName;
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(0, ItemType::Hat)));
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(0, ItemType::Skin)));
    // Without this, an empty level would let the loop below pass without checking anyone.
    ASSERT_FALSE(people().empty());
    for (CharEquipment* person : people())
        EXPECT_TRUE(person->IsWearingItem(ShopItem(0, ItemType::Hat)));
}

TEST_F(ShopManagerTest, TooFewCoinsRefuseThePurchaseAndShakeTheCell) {
    // One coin short of the 2,000 that a common hat costs, the closest balance that must still be
    // refused.
    store->SetInt("coin", 1999);
    Load();
    UntilMainMenu();
    OpenShop();
    // Drops the events from loading and opening the shop, so the exact comparison of Sounds() sees
    // what the click alone caused.
    trace.clear();
    Click(1);  // a common hat: 2000
    EXPECT_EQ(prefs().coins(), 1999);
    EXPECT_EQ(store->GetInt("coin"), 1999);
    EXPECT_EQ(store->GetText("items"), "0-0,0-1");
    EXPECT_FALSE(shop().GetItemInfo(ShopItem(1, ItemType::Hat))->itemUnlocked);
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(0, ItemType::Hat)));
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sound("Error", 1.0f)});

    ItemHolderController* cell = Cell(1);
    Frames(1);
    // Read one frame after the click, while the colour has hardly begun to return from red; the
    // low green value tells it from the resting colour checked at the end.
    EXPECT_LT(cell->bgOutline->color.g, 0.1f) << "the outline starts from red";
    EXPECT_LT(screen().shopCoinText->color.g, 0.1f);
    Frames(10);
    EXPECT_NE(cell->transform().localRotation, glm::quat(1, 0, 0, 0)) << "the cell shakes";
    EXPECT_EQ(State(1), "2,000");

    // A second refusal finishes the first shake before its own starts.
    Click(1);
    // Kill returns the number of tweens it stopped. A 1 after two refusals shows that the resets
    // did not pile up. The resting colours must be reached below although this tween has been
    // killed.
    EXPECT_EQ(engine::Tween::Kill(ItemHolderController::kResetError), 1);
    Frames(50);
    EXPECT_EQ(cell->bgOutline->color, shop().lockedItemColor);
    EXPECT_EQ(cell->priceTextMesh->color, ItemHolderController::OnCard(shop().priceTextColor));
    EXPECT_EQ(screen().shopCoinText->color, shop().equippedTextColor);
}

TEST_F(ShopManagerTest, EnoughCoinsBuyTheItemOnceAndWearItAtOnce) {
    // Exactly the price of a common hat, so a balance equal to the price must be enough and leaves
    // 0.
    store->SetInt("coin", 2000);
    Load();
    UntilMainMenu();
    OpenShop();
    EXPECT_EQ(screen().shopCoinText->text, "2,000");
    trace.clear();
    Click(1);
    EXPECT_EQ(prefs().coins(), 0);
    EXPECT_EQ(store->GetInt("coin"), 0);
    // The bought hat is added at the end of the owned list, while in the worn list it takes the
    // place of hat 0 and leaves the skin's entry alone.
    EXPECT_EQ(store->GetText("items"), "0-0,0-1,1-0");
    EXPECT_EQ(store->GetText("active_items"), "1-0,0-1");
    EXPECT_TRUE(shop().GetItemInfo(ShopItem(1, ItemType::Hat))->itemUnlocked);
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(1, ItemType::Hat)));
    EXPECT_EQ(State(1), "Using");
    EXPECT_EQ(State(0), "Owned") << "the cap's cell gave up its label";
    EXPECT_EQ(Sounds(), std::vector<std::string>{Sound("ShopBought", 1.0f)});

    // The balance counts down over a second.
    Frames(30);
    // 30 frames are half of the one-second count at 60 frames a second, so the text must have left
    // the old balance and not yet reached the new one. The stored balance is already 0 by then.
    const std::string halfway = screen().shopCoinText->text;
    EXPECT_NE(halfway, "2,000");
    EXPECT_NE(halfway, "0");
    Frames(31);
    EXPECT_EQ(screen().shopCoinText->text, "0");

    // Clicking the bought item again only wears it again.
    Click(1);
    EXPECT_EQ(prefs().coins(), 0);
    EXPECT_EQ(store->GetText("items"), "0-0,0-1,1-0");
    EXPECT_EQ(Events("shop_bought").size(), 1u);
}

TEST_F(ShopManagerTest, ClickingAnOwnedItemWearsItAndMovesTheUsingLabel) {
    // Owns hats 3 and 6 besides the basic items but stores no worn list, so hat 0 is the one in
    // use at the start. The 50 coins would buy nothing and must stay untouched.
    store->SetText("items", "0-0,0-1,3-0,6-0");
    store->SetInt("coin", 50);
    Load();
    UntilMainMenu();
    OpenShop();
    EXPECT_EQ(State(0), "Using");
    EXPECT_EQ(State(3), "Owned");
    Click(3);
    EXPECT_EQ(State(3), "Using");
    EXPECT_EQ(State(0), "Owned");
    EXPECT_EQ(store->GetText("active_items"), "3-0,0-1");
    EXPECT_EQ(prefs().coins(), 50);

    // The worn hat clicked again: a fresh copy on the head, still the one in use.
    engine::GameObject* before = wardrobe().GetEquippedItemFor(ItemType::Hat)->gameObject.get();
    // Wearing the worn hat again must replace the object on the head, so `before` is kept purely
    // as an address to compare with and is not followed after this click.
    Click(3);
    Frames(1);
    std::optional<ShopItem> worn = wardrobe().GetEquippedItemFor(ItemType::Hat);
    ASSERT_TRUE(worn && worn->gameObject);
    EXPECT_NE(worn->gameObject.get(), before);
    EXPECT_EQ(State(3), "Using");
    EXPECT_EQ(store->GetText("active_items"), "3-0,0-1");
}

TEST_F(ShopManagerTest, OwnedAndWornItemsSurviveARestart) {
    // Pays for exactly one legendary item, so the balance found after the restart must be 0.
    store->SetInt("coin", 10000);
    Load();
    UntilMainMenu();
    OpenShop();
    Click(6);  // the crown
    // Cells are looked up in the tab on show, with no frame in between. The tab click must already
    // have swapped the cells, or Click(0) would hit the basic cap and take the crown off again.
    screen().skinsTab()->Click();
    Click(0);  // the bought crown stays, the violet skin again
    scene.reset();

    // A new launch on the same store.
    PlayerPreferences::DropInstance();
    // The scene and the preferences instance are both gone here, so whatever this load finds can
    // have come through `store` alone.
    Load();
    Frames(1);
    EXPECT_EQ(prefs().coins(), 0);
    EXPECT_TRUE(shop().GetItemInfo(ShopItem(6, ItemType::Hat))->itemUnlocked);
    // The control: hat 7 was never bought, so it shows that the restart does not simply unlock
    // everything.
    EXPECT_FALSE(shop().GetItemInfo(ShopItem(7, ItemType::Hat))->itemUnlocked);
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(6, ItemType::Hat)));
    ASSERT_FALSE(people().empty());
    for (CharEquipment* person : people()) {
        EXPECT_TRUE(person->IsWearingItem(ShopItem(6, ItemType::Hat)));
        EXPECT_TRUE(person->IsWearingItem(ShopItem(0, ItemType::Skin)));
    }
}

TEST_F(ShopManagerTest, ADamagedStoredListKeepsItsGoodEntries) {
    // A piece the game never writes, and uids the catalogue does not hold.
    store->SetText("items", "0-0,0-1,zz,3-0,99-0,2-1");
    // One unknown hat, one good hat and one malformed piece, with no skin entry. The bad first
    // entry must not stop the good second one from being worn.
    store->SetText("active_items", "99-0,3-0,7-x");
    std::vector<std::string> logged;
    auto sink = engine::Log::SetSink([&](std::string_view m) { logged.emplace_back(m); });
    Load();
    Frames(1);
    engine::Log::SetSink(sink);
    // Only what was skipped is reported: the malformed pieces and the unknown hat.
    EXPECT_FALSE(logged.empty());
    // Works in one direction only: each logged line must name a bad piece, so a complaint about a
    // good entry such as "3-0" fails the test.
    for (const std::string& line : logged)
        EXPECT_TRUE(line.find("zz") != std::string::npos || line.find("7-x") != std::string::npos ||
                    line.find("99-0") != std::string::npos)
            << line;
    EXPECT_TRUE(shop().GetItemInfo(ShopItem(3, ItemType::Hat))->itemUnlocked);
    EXPECT_TRUE(shop().GetItemInfo(ShopItem(2, ItemType::Skin))->itemUnlocked);
    // The stored "2-1" is skin 2. Hat 2 must stay locked, which shows that the type part of an
    // entry is respected.
    EXPECT_FALSE(shop().GetItemInfo(ShopItem(2, ItemType::Hat))->itemUnlocked);
    // The stored hat is worn; the skin that was never stored is the basic one.
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(3, ItemType::Hat)));
    EXPECT_TRUE(wardrobe().IsWearingItem(ShopItem(0, ItemType::Skin)));
    for (CharEquipment* person : people())
        EXPECT_TRUE(person->IsWearingItem(ShopItem(3, ItemType::Hat)));
    // The worn list is written back in repaired form: the bad pieces are gone and the missing skin
    // is filled in as skin 0.
    EXPECT_EQ(store->GetText("active_items"), "3-0,0-1");
}

TEST_F(ShopManagerTest, BuyingTheUnlockItemMovesTheTargetOnAndKeepsItsProgress) {
    store->SetInt("coin", 5000);
    // Makes hat 1 the item being unlocked, at progress 40. Buying that hat in the shop moves the
    // target to hat 2, and the 40 carries over instead of starting again at 0.
    store->SetText("unlock_item_uid", "1-0");
    store->SetInt("unlock_item_progress", 40);
    Load();
    UntilMainMenu();
    ASSERT_EQ(managers().adManager->currentUnlockItem, ShopItem(1, ItemType::Hat));
    OpenShop();
    Click(1);
    EXPECT_EQ(managers().adManager->currentUnlockItem, ShopItem(2, ItemType::Hat));
    EXPECT_EQ(managers().adManager->currentUnlockProgress, 40);
    EXPECT_EQ(store->GetInt("unlock_item_progress"), 40);
}

TEST_F(ShopManagerTest, ARewardedItemIsNeverListedAndUnlocksWithoutCoins) {
    Load();
    UntilMainMenu();
    OpenShop();
    const ShopItem party(8, ItemType::Hat);
    ASSERT_EQ(shop().GetItemInfo(party)->itemSource, ItemSource::Rewarded);
    EXPECT_EQ(Cell(8), nullptr);
    // A rewarded item has no cell to press, so the click handler is called directly. The fresh
    // store holds no coins, so the unlock cannot have been a purchase.
    shop().ShopItemClicked(party);
    EXPECT_TRUE(shop().GetItemInfo(party)->itemUnlocked);
    EXPECT_TRUE(wardrobe().IsWearingItem(party));
    EXPECT_EQ(prefs().coins(), 0);
    EXPECT_EQ(store->GetText("items"), "0-0,0-1,8-0");
}

TEST_F(ShopManagerTest, TheTabsBuildTheirGridsAndTheShownTabIsNotRebuilt) {
    store->SetInt("coin", 10000);
    Load();
    UntilMainMenu();
    trace.clear();
    ShopUIController& ui = OpenShop();
    EXPECT_FALSE(shop().shopButton->gameObject().activeSelf()) << "hidden while the shop is open";
    EXPECT_EQ(ui.activeTab, ItemType::Hat);
    EXPECT_EQ(ui.shopCoinText->text, "10,000");
    EXPECT_EQ(ui.hatsTab()->gameObject().GetComponent<engine::Image>()->color.a, 1.0f);
    EXPECT_EQ(ui.skinsTab()->gameObject().GetComponent<engine::Image>()->color.a, 0.5f);
    EXPECT_EQ(ui.hatsTab()->gameObject().GetComponentInChildren<engine::Text>()->text, "HATS");
    EXPECT_EQ(ui.skinsTab()->gameObject().GetComponentInChildren<engine::Text>()->text, "SKINS");
    // Cells are named after their uid. The list serves both tabs, because the eight skins for sale
    // also run from uid 0 to 7.
    const std::vector<std::string> hats = {"Cell0", "Cell1", "Cell2", "Cell3",
                                           "Cell4", "Cell5", "Cell6", "Cell7"};
    EXPECT_EQ(GridNames(), hats) << "in catalogue order, the rewarded party hat left out";

    // The Ref turns false once its cell is destroyed. It first proves that clicking the shown tab
    // keeps the cells, and later that changing tabs removes them.
    engine::Ref<ItemHolderController> cap(Cell(0));
    ui.hatsTab()->Click();
    Frames(1);
    EXPECT_EQ(Cell(0), cap.get()) << "the tab shown is not built again";
    EXPECT_EQ(Sounds().back(), Sound("Button", 1.35f));

    ui.skinsTab()->Click();
    Frames(1);
    EXPECT_EQ(ui.activeTab, ItemType::Skin);
    EXPECT_EQ(GridNames(), hats) << "eight skins, numbered like the hats";
    // The names are the same in both tabs, so the item's type is what proves that the grid now
    // holds skins.
    EXPECT_EQ(Cell(0)->shopItemData()->itemType, ItemType::Skin);
    EXPECT_FALSE(cap) << "the hats' cells are gone";
    EXPECT_EQ(ui.hatsTab()->gameObject().GetComponent<engine::Image>()->color.a, 0.5f);
    EXPECT_EQ(ui.skinsTab()->gameObject().GetComponent<engine::Image>()->color.a, 1.0f);

    // `ui` refers to the screen being closed, so after the next frame the checks go through the
    // manager and the trace and leave `ui` alone.
    ui.CloseShop();
    Frames(1);
    EXPECT_FALSE(shop().activeUiController);
    EXPECT_TRUE(shop().shopButton->gameObject().activeSelf());
    EXPECT_EQ(Sounds().back(), Sound("Button", 0.5f));
}

TEST_F(ShopManagerTest, CellsShowTheirItemsState) {
    // Owns the crown without wearing it, which gives the three states the test compares: locked
    // (2), owned (6) and in use (0).
    store->SetText("items", "0-0,0-1,6-0");
    Load();
    UntilMainMenu();
    OpenShop();
    // Expected colours and sprites are read from the manager's own settings, so retuning them in
    // the scene does not break the test.
    const ShopManager& s = shop();

    // A locked rare item for coins.
    const ItemHolderController& rare = *Cell(2);
    EXPECT_EQ(rare.itemIcon->sprite.path(), s.lockedItemSprite.path());
    EXPECT_EQ(rare.itemIcon->color, s.lockedItemColor);
    EXPECT_EQ(rare.bgOutline->color, s.lockedItemColor);
    EXPECT_TRUE(rare.bgOutline->shadow);
    EXPECT_EQ(rare.qualityTextMesh->text, "???");
    // Text colours pass through OnCard while the outline takes the plain colour; the two
    // expectations are not interchangeable.
    EXPECT_EQ(rare.qualityTextMesh->color, ItemHolderController::OnCard(s.lockedItemColor));
    EXPECT_EQ(rare.priceTextMesh->text, "4,000");
    EXPECT_EQ(rare.priceTextMesh->color, ItemHolderController::OnCard(s.priceTextColor));
    ASSERT_TRUE(rare.collectibleIcon->gameObject().activeSelf());
    EXPECT_FALSE(rare.legendVfx->activeSelf());
    // The coin stands left of the price's text, clear of it.
    Frames(1);
    engine::Text& price = *rare.priceTextMesh;
    const float textLeft = price.Layout().bounds.x;
    const engine::Rect coin = engine::PixelRectOf(rare.collectibleIcon->gameObject());
    // Together with the next line this pins the coin's right edge to a strip of 20 pixels left of
    // the text: it may neither touch the price nor drift away from it.
    EXPECT_LT(coin.x + coin.width, textLeft);
    EXPECT_GT(coin.x + coin.width, textLeft - 20.0f);

    // An owned legendary item that is not worn.
    const ItemHolderController& crown = *Cell(6);
    EXPECT_EQ(crown.itemIcon->sprite.path(), "Canvas/Shop/Hat6");
    EXPECT_EQ(crown.itemIcon->color, engine::Color::White());
    EXPECT_EQ(crown.bgOutline->color, s.legendaryColor);
    EXPECT_FALSE(crown.bgOutline->shadow);
    EXPECT_EQ(crown.qualityTextMesh->text, "Legend");
    EXPECT_EQ(crown.qualityTextMesh->color, ItemHolderController::OnCard(s.legendaryColor));
    EXPECT_TRUE(crown.legendVfx->activeSelf());
    EXPECT_EQ(crown.priceTextMesh->text, "Owned");
    EXPECT_EQ(crown.priceTextMesh->color, ItemHolderController::OnCard(s.ownedTextColor));
    EXPECT_FALSE(crown.collectibleIcon->gameObject().activeSelf());
    // With the coin hidden the label needs no room beside it and sits at x 0.
    EXPECT_EQ(crown.priceTextMesh->transform().localPosition.x, 0.0f);

    // The worn basic cap.
    const ItemHolderController& cap = *Cell(0);
    EXPECT_EQ(cap.priceTextMesh->text, "Using");
    EXPECT_EQ(cap.priceTextMesh->color, ItemHolderController::OnCard(s.equippedTextColor));
    EXPECT_EQ(cap.qualityTextMesh->text, "Basic");
    EXPECT_EQ(cap.bgOutline->color, s.commonColor);
}

}  // namespace
}  // namespace game
