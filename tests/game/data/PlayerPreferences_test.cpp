/*
 * Tests PlayerPreferences, the single object that keeps the player's progress in a key-value
 * store. The first call of Instance after a store is set creates the object, reads the coin
 * balance and counts a launch, so a test that needs earlier data puts it in the store before that
 * call. Restart stands for the end of one run and the start of the next. Most tests use a
 * MemoryStore and compare raw entries with what the getters return; two use an SQLite file to
 * check what survives on disk and what happens to entries of the wrong type.
 */
#include "game/data/PlayerPreferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTestSupport.h"

namespace game {
namespace {

using store_testing::LogCapture;
using store_testing::TempDir;
using P = PlayerPreferences;

// Each test is a fresh install: an empty store and no preferences object yet.
class PlayerPreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { Restart(std::make_shared<engine::MemoryStore>()); }
    // The instance and its store are static state, so both are cleared here or the next test would
    // start with this one's.
    void TearDown() override {
        P::DropInstance();
        P::UseStore(nullptr);
    }
    // Ends this run of the game and starts the next one on `next`.
    void Restart(std::shared_ptr<engine::KeyValueStore> next) {
        // The old object goes first, while its own store is still the one in use. Nothing creates
        // the new one here: that waits for the next P::Instance(), which leaves room to fill the
        // store beforehand.
        P::DropInstance();
        store = std::move(next);
        P::UseStore(store);
    }
    // Shared with the preferences, so a test can read and plant raw entries behind their back.
    std::shared_ptr<engine::KeyValueStore> store;
};

// A plain pair, so the tables below can list items in braces; Items turns them into ShopItem
// objects.
struct Item {
    int uid;
    ItemType type;
};

std::vector<ShopItem> Items(std::initializer_list<Item> items) {
    std::vector<ShopItem> out;
    for (const Item& i : items)
        out.emplace_back(i.uid, i.type);
    return out;
}

// Lists compare by uid and type only, so a difference prints as text.
std::string Describe(const std::vector<ShopItem>& items) {
    // A hat and a skin that both have uid 0 give "0:0 0:1 ", so order, duplicates and type all
    // show in the comparison.
    std::string text;
    for (const ShopItem& i : items)
        text += std::to_string(i.uid) + ":" + std::to_string(static_cast<int>(i.itemType)) + " ";
    return text;
}

TEST_F(PlayerPreferencesTest, AFirstStartSeesEveryDefaultAndStoresOnlyTheLaunch) {
    P& prefs = P::Instance();
    // The constant is -1, yet a first start shows a balance of 0, so the two must not be confused.
    EXPECT_EQ(prefs.INITIAL_COIN, -1);
    EXPECT_EQ(prefs.GetLevel(), 1);
    EXPECT_EQ(prefs.coins(), 0);
    EXPECT_EQ(prefs.GetCoins(), 0);
    EXPECT_EQ(prefs.launchCount(), 1);
    EXPECT_EQ(prefs.GetPlayerName(), "Player");
    EXPECT_FALSE(prefs.IsSoundMuted());
    EXPECT_FALSE(prefs.IsHapticMuted());
    EXPECT_TRUE(prefs.GetSavedItems().empty());
    EXPECT_TRUE(prefs.GetSavedActiveItems().empty());
    EXPECT_FALSE(prefs.GetUnlockItem());
    EXPECT_EQ(prefs.GetUnlockItemProgress(), 0);
    EXPECT_EQ(prefs.GetWinCount(), 0);
    EXPECT_EQ(prefs.GetLoseCount(), 0);

    // The launch counter is the one entry a first start writes. The loop below runs after all the
    // getters, so it also proves that reading a default does not store it.
    EXPECT_EQ(store->GetInt("launch_count"), 1);
    for (std::string_view key :
         {P::COIN, P::LEVEL, P::WIN_COUNT, P::LOSE_COUNT, P::PLAYER_NAME, P::UNLOCK_ITEM,
          P::UNLOCK_ITEM_PROGRESS, P::ITEMS, P::ACTIVE_ITEMS, P::SOUND_MUTED, P::HAPTIC_MUTED})
        EXPECT_FALSE(store->Has(key)) << key;
}

// The key texts hold the data of every earlier install: each operation writes its own key
// and no other.
TEST_F(PlayerPreferencesTest, EachOperationWritesUnderItsOwnKeyText) {
    // The keys are spelled out instead of taken from the P constants, so a changed constant fails
    // here. launch_count is left out because each start writes it, whichever operation follows.
    const std::pair<const char*, std::function<void(P&)>> cases[] = {
        {"coin", [](P& p) { p.AddCoin(1); }},
        {"level", [](P& p) { p.IncreaseLevel(); }},
        {"win_count", [](P& p) { p.IncreaseWinCount(); }},
        {"lose_count", [](P& p) { p.IncreaseLoseCount(); }},
        {"player_name", [](P& p) { p.UpdatePlayerName("Ann"); }},
        {"unlock_item_uid", [](P& p) { p.SaveUnlockItem(ShopItem(1, ItemType::Hat)); }},
        {"unlock_item_progress", [](P& p) { p.SaveUnlockItemProgress(5); }},
        {"items",
         [](P& p) {
             p.SaveItems(Items({{1, ItemType::Hat}}));
         }},
        {"active_items",
         [](P& p) {
             p.SaveActiveItems(Items({{1, ItemType::Hat}}));
         }},
        {"sound_muted", [](P& p) { p.SaveSoundState(true); }},
        {"haptic_muted", [](P& p) { p.SaveHapticState(true); }},
    };
    for (const auto& written : cases) {
        // A new store for each operation, or the keys written by earlier rows would still be
        // there.
        Restart(std::make_shared<engine::MemoryStore>());
        written.second(P::Instance());
        // Each of the 11 operations is checked against all 11 keys: its own must be present and
        // the other ten absent. The string_view makes this a comparison of text, not of pointers.
        for (const auto& other : cases)
            EXPECT_EQ(store->Has(other.first), std::string_view(other.first) == written.first)
                << written.first << " / " << other.first;
    }
}

TEST_F(PlayerPreferencesTest, TheLaunchIsCountedOncePerStart) {
    for (int i = 0; i < 5; ++i)
        P::Instance();
    EXPECT_EQ(store->GetInt("launch_count"), 1);
    // Restart takes its argument by value, so handing it the member itself keeps the same store
    // alive for the second run.
    Restart(store);
    EXPECT_EQ(P::Instance().launchCount(), 2);
    EXPECT_EQ(store->GetInt("launch_count"), 2);
}

TEST_F(PlayerPreferencesTest, CountersGoUpByOneFromWhatIsStored) {
    struct Case {
        std::string_view key;
        std::function<void(P&)> increase;
        std::function<int(P&)> get;
        int calls;
        // With nullopt the key stays absent and counting starts from the default, which is 1 for
        // the level and 0 for the wins and losses. One increase therefore gives level 2, while two
        // wins give 2.
        std::optional<int> stored;
        int expected;
    };
    auto level = [](P& p) { p.IncreaseLevel(); };
    auto win = [](P& p) { p.IncreaseWinCount(); };
    auto lose = [](P& p) { p.IncreaseLoseCount(); };
    auto getLevel = [](P& p) { return p.GetLevel(); };
    auto getWin = [](P& p) { return p.GetWinCount(); };
    auto getLose = [](P& p) { return p.GetLoseCount(); };
    const Case cases[] = {
        {P::LEVEL, level, getLevel, 1, std::nullopt, 2},
        {P::LEVEL, level, getLevel, 3, 10, 13},
        {P::WIN_COUNT, win, getWin, 2, std::nullopt, 2},
        {P::LOSE_COUNT, lose, getLose, 2, std::nullopt, 2},
        // A stored value at the limit stays there instead of wrapping to negative.
        {P::LEVEL, level, getLevel, 1, INT_MAX, INT_MAX},
        {P::WIN_COUNT, win, getWin, 1, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " x" + std::to_string(c.calls));
        Restart(std::make_shared<engine::MemoryStore>());
        // Planted before the first P::Instance() of this run, as an earlier install would have
        // left it.
        if (c.stored) store->SetInt(c.key, *c.stored);
        for (int i = 0; i < c.calls; ++i)
            c.increase(P::Instance());
        // The fallback of -1 is no expected value, so a counter that was never written cannot
        // pass.
        EXPECT_EQ(store->GetInt(c.key, -1), c.expected);
        EXPECT_EQ(c.get(P::Instance()), c.expected);
    }
}

TEST_F(PlayerPreferencesTest, CoinOperationsKeepMemoryAndStoreTogether) {
    struct Case {
        const char* name;
        int balance;
        std::function<void(P&)> operation;
        int expected;
    };
    // Adding and updating may go below zero, but consuming ends at zero or above: 30 - 50 and -20
    // - 5 both give 0. Consuming INT_MIN means 30 + 2147483648, which does not fit in an int and
    // stops at INT_MAX, so the sum has to be limited before it is narrowed to 32 bits.
    const Case cases[] = {
        {"add", 30, [](P& p) { p.AddCoin(5); }, 35},
        {"add below zero", 30, [](P& p) { p.AddCoin(-50); }, -20},
        {"consume", 30, [](P& p) { p.ConsumeCoin(10); }, 20},
        {"consume stops at zero", 30, [](P& p) { p.ConsumeCoin(50); }, 0},
        {"consume from a debt", -20, [](P& p) { p.ConsumeCoin(5); }, 0},
        {"consume a negative count adds", 30, [](P& p) { p.ConsumeCoin(-5); }, 35},
        {"update", 30, [](P& p) { p.UpdateCoins(7); }, 7},
        {"update below zero", 30, [](P& p) { p.UpdateCoins(-3); }, -3},
        // Beyond 32 bits the balance stops at the limit rather than wrapping round.
        {"add past the top", INT_MAX - 1, [](P& p) { p.AddCoin(5); }, INT_MAX},
        {"add past the bottom", INT_MIN + 1, [](P& p) { p.AddCoin(-5); }, INT_MIN},
        {"consume the lowest count", 30, [](P& p) { p.ConsumeCoin(INT_MIN); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(std::make_shared<engine::MemoryStore>());
        // Must come before P::Instance(), because the balance is read when the object is created.
        store->SetInt("coin", c.balance);
        P& prefs = P::Instance();
        EXPECT_EQ(prefs.coins(), c.balance);
        c.operation(prefs);
        EXPECT_EQ(prefs.coins(), c.expected);
        EXPECT_EQ(prefs.GetCoins(), c.expected);
        // 12345 is no expected balance, so a missing entry shows up as a failure.
        EXPECT_EQ(store->GetInt("coin", 12345), c.expected);
    }
}

TEST_F(PlayerPreferencesTest, TheBalanceIsReadOnceAtCreation) {
    store->SetInt("coin", 30);
    P& prefs = P::Instance();
    // A change made directly in the store goes unseen by the living object. The next AddCoin works
    // from memory, so it writes 30 + 1 = 31 over the 99.
    store->SetInt("coin", 99);
    EXPECT_EQ(prefs.coins(), 30);
    prefs.AddCoin(1);
    EXPECT_EQ(store->GetInt("coin"), 31);
}

TEST_F(PlayerPreferencesTest, OnlyAStoredOneMutes) {
    const std::pair<std::optional<int>, bool> cases[] = {
        {std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const auto& [stored, muted] : cases) {
        for (std::string_view key : {P::SOUND_MUTED, P::HAPTIC_MUTED}) {
            // The same preferences object serves the whole loop, so these flags have to be read
            // from the store at each call, unlike the coin balance.
            stored ? store->SetInt(key, *stored) : store->Delete(key);
            bool read = key == P::SOUND_MUTED ? P::Instance().IsSoundMuted()
                                              : P::Instance().IsHapticMuted();
            EXPECT_EQ(read, muted) << key << " = " << (stored ? std::to_string(*stored) : "absent");
        }
    }
    P& prefs = P::Instance();
    for (bool muted : {true, false}) {
        prefs.SaveSoundState(muted);
        // The two flags get opposite values, so a mix-up of their keys would fail.
        prefs.SaveHapticState(!muted);
        // Unmuting writes a 0 and does not delete the entry; the fallback of -1 tells the two
        // apart.
        EXPECT_EQ(store->GetInt(P::SOUND_MUTED, -1), muted ? 1 : 0);
        EXPECT_EQ(store->GetInt(P::HAPTIC_MUTED, -1), muted ? 0 : 1);
        EXPECT_EQ(prefs.IsSoundMuted(), muted);
        EXPECT_EQ(prefs.IsHapticMuted(), !muted);
    }
}

TEST_F(PlayerPreferencesTest, ItemListsRoundTripThroughTheirText) {
    // Each item is written as uid, "-" and the number of its type, with commas between items. Hat
    // is 0 and Skin is 1, so a skin with uid 12 becomes "12-1". These numbers are in players'
    // stored data, so reordering ItemType would change what old lists mean. Duplicates and order
    // are kept.
    const std::pair<std::vector<ShopItem>, const char*> cases[] = {
        {{}, ""},
        {Items({{0, ItemType::Hat}, {0, ItemType::Skin}}), "0-0,0-1"},
        {Items({{7, ItemType::Hat}}), "7-0"},
        {Items({{3, ItemType::Skin}, {3, ItemType::Skin}}), "3-1,3-1"},
        {Items({{12, ItemType::Skin}, {INT_MAX, ItemType::Hat}, {5, ItemType::Hat}}),
         "12-1,2147483647-0,5-0"},
    };
    P& prefs = P::Instance();
    for (const auto& [items, text] : cases) {
        // Each save replaces the whole list left by the row before it.
        prefs.SaveItems(items);
        EXPECT_EQ(store->GetText(P::ITEMS, "absent"), text);
        EXPECT_EQ(Describe(prefs.GetSavedItems()), Describe(items)) << text;
        prefs.SaveActiveItems(items);
        EXPECT_EQ(store->GetText(P::ACTIVE_ITEMS, "absent"), text);
        EXPECT_EQ(Describe(prefs.GetSavedActiveItems()), Describe(items)) << text;
    }
}

TEST_F(PlayerPreferencesTest, ListsAreFreshCopiesAndKeptApart) {
    P& prefs = P::Instance();
    prefs.SaveItems(Items({{0, ItemType::Hat}, {0, ItemType::Skin}}));
    prefs.SaveActiveItems(Items({{4, ItemType::Hat}}));
    std::vector<ShopItem> owned = prefs.GetSavedItems();
    // Changes the caller's copy alone: the saved list still has two items until SaveItems is
    // called with the longer one.
    owned.emplace_back(9, ItemType::Hat);
    EXPECT_EQ(prefs.GetSavedItems().size(), 2u);
    prefs.SaveItems(owned);
    EXPECT_EQ(store->GetText(P::ITEMS), "0-0,0-1,9-0");
    EXPECT_EQ(store->GetText(P::ACTIVE_ITEMS), "4-0");
    // The text holds just uid and type, so an item read back has no game object attached.
    EXPECT_FALSE(prefs.GetSavedItems()[0].gameObject);
}

TEST_F(PlayerPreferencesTest, TheUnlockItemAndItsProgress) {
    P& prefs = P::Instance();
    prefs.SaveUnlockItem(ShopItem(7, ItemType::Hat));
    EXPECT_EQ(store->GetText(P::UNLOCK_ITEM), "7-0");
    ASSERT_TRUE(prefs.GetUnlockItem());
    EXPECT_EQ(*prefs.GetUnlockItem(), ShopItem(7, ItemType::Hat));
    prefs.SaveUnlockItem(ShopItem(2, ItemType::Skin));
    EXPECT_EQ(prefs.GetUnlockItem(), ShopItem(2, ItemType::Skin));
    // Saving nullopt overwrites the earlier item. The entry itself stays, since a deleted key
    // would read as "absent" below.
    prefs.SaveUnlockItem(std::nullopt);
    EXPECT_EQ(store->GetText(P::UNLOCK_ITEM, "absent"), "");
    EXPECT_FALSE(prefs.GetUnlockItem());

    // The value is stored as given, even 150 or -3. The limit of 100 that LevelManager_test.cpp
    // checks is not applied at this level.
    for (int progress : {0, 40, 100, 150, -3}) {
        prefs.SaveUnlockItemProgress(progress);
        EXPECT_EQ(store->GetInt(P::UNLOCK_ITEM_PROGRESS, 999), progress);
        EXPECT_EQ(prefs.GetUnlockItemProgress(), progress);
    }
}

TEST_F(PlayerPreferencesTest, ThePlayerName) {
    P& prefs = P::Instance();
    prefs.UpdatePlayerName("Ann");
    EXPECT_EQ(store->GetText(P::PLAYER_NAME), "Ann");
    EXPECT_EQ(prefs.GetPlayerName(), "Ann");
}

// Text the game never writes: each unreadable piece is skipped with a warning, the rest kept.
TEST_F(PlayerPreferencesTest, MalformedStoredItemsAreSkippedPieceByPiece) {
    // One warning is expected for each piece between commas that cannot be read, so the count also
    // shows where the text was split.
    struct Case {
        const char* stored;
        std::vector<ShopItem> expected;
        size_t warnings;
    };
    // A piece must be digits, "-", digits and nothing else: a space or a plus sign spoils it,
    // which is why the row with four such pieces gives four warnings. An empty piece counts as
    // unreadable too, so a lone comma makes two. The uid may go up to 2147483647, and one more is
    // refused.
    const Case cases[] = {
        {"0-0,abc,0-1", Items({{0, ItemType::Hat}, {0, ItemType::Skin}}), 1},
        {"5", {}, 1},                                           // no "-"
        {"-1-0", {}, 1},                                        // negative uid
        {"4294967296-0,1-1", Items({{1, ItemType::Skin}}), 1},  // beyond 32 bits
        {"2147483648-0", {}, 1},
        {"1-2,2-0", Items({{2, ItemType::Hat}}), 1},  // unknown item type
        {"1-0-5", {}, 1},                             // a third number
        {"x-y,3-0,1-", Items({{3, ItemType::Hat}}), 2},
        {"0-0,,0-1", Items({{0, ItemType::Hat}, {0, ItemType::Skin}}), 1},
        {"0-0,", Items({{0, ItemType::Hat}}), 1},
        {",", {}, 2},
        {" 1-0,+1-0,1 -0,1-0 ", {}, 4},
        {"007-1", Items({{7, ItemType::Skin}}), 0},  // leading zeros still name the number
    };
    P& prefs = P::Instance();
    for (const Case& c : cases) {
        for (std::string_view key : {P::ITEMS, P::ACTIVE_ITEMS}) {
            // A new capture for each key and row, so the count belongs to this one read.
            LogCapture log;
            store->SetText(key, c.stored);
            auto read = key == P::ITEMS ? prefs.GetSavedItems() : prefs.GetSavedActiveItems();
            EXPECT_EQ(Describe(read), Describe(c.expected)) << key << " = \"" << c.stored << "\"";
            EXPECT_EQ(log.messages.size(), c.warnings) << key << " = \"" << c.stored << "\"";
        }
    }
    // Entries of the wrong type read as absent: nothing to skip.
    LogCapture log;
    // A number under a key that should hold text: the list reads as empty, and no piece is there
    // to warn about.
    store->SetInt(P::ITEMS, 5);
    EXPECT_TRUE(prefs.GetSavedItems().empty());
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(PlayerPreferencesTest, AMalformedUnlockItemReadsAsNone) {
    P& prefs = P::Instance();
    // This entry holds exactly one item, so "0-0,0-1", a sound list of two, is refused as a whole
    // and not cut down to its first item. Each of these texts gives one warning.
    for (const char* stored : {"7", "7-9", "-7-0", "0-0,0-1", "a-b", "7-0-0"}) {
        LogCapture log;
        store->SetText(P::UNLOCK_ITEM, stored);
        EXPECT_FALSE(prefs.GetUnlockItem()) << stored;
        EXPECT_EQ(log.messages.size(), 1u) << stored;
    }
}

// The same round trips on the file the game really uses, across a restart.
TEST_F(PlayerPreferencesTest, EverythingSurvivesARestartOnTheSqliteStore) {
    TempDir dir;
    LogCapture log;
    // Hands over the only reference to the opened store, so Restart(nullptr) can really close the
    // file between the two runs.
    auto open = [&] {
        std::string error;
        std::shared_ptr<engine::SqliteStore> s =
            engine::SqliteStore::Open(dir / "prefs.sqlite", error);
        EXPECT_TRUE(s) << error;
        return s;
    };
    Restart(open());
    {
        P& prefs = P::Instance();
        prefs.IncreaseLevel();
        // The balance goes 0, 30, 0, 12: consuming 50 of 30 stops at zero, so 12 must come back
        // after the restart and not -8.
        prefs.AddCoin(30);
        prefs.ConsumeCoin(50);
        prefs.AddCoin(12);
        prefs.SaveItems(Items({{0, ItemType::Hat}, {0, ItemType::Skin}, {4, ItemType::Hat}}));
        // The active items are in another order than the owned ones, so the check after the
        // restart also covers the order.
        prefs.SaveActiveItems(Items({{4, ItemType::Hat}, {0, ItemType::Skin}}));
        prefs.SaveUnlockItem(ShopItem(6, ItemType::Skin));
        prefs.SaveUnlockItemProgress(60);
        prefs.SaveSoundState(true);
        prefs.UpdatePlayerName("Ann");
    }
    Restart(nullptr);  // the file is closed, as at the end of a run
    Restart(open());
    P& prefs = P::Instance();
    // Each run created one preferences object on this file, which makes two launches.
    EXPECT_EQ(prefs.launchCount(), 2);
    EXPECT_EQ(prefs.GetLevel(), 2);
    EXPECT_EQ(prefs.coins(), 12);
    EXPECT_EQ(Describe(prefs.GetSavedItems()),
              Describe(Items({{0, ItemType::Hat}, {0, ItemType::Skin}, {4, ItemType::Hat}})));
    EXPECT_EQ(Describe(prefs.GetSavedActiveItems()),
              Describe(Items({{4, ItemType::Hat}, {0, ItemType::Skin}})));
    EXPECT_EQ(prefs.GetUnlockItem(), ShopItem(6, ItemType::Skin));
    EXPECT_EQ(prefs.GetUnlockItemProgress(), 60);
    EXPECT_TRUE(prefs.IsSoundMuted());
    // The haptic flag was never saved, so this is still its default.
    EXPECT_FALSE(prefs.IsHapticMuted());
    EXPECT_EQ(prefs.GetPlayerName(), "Ann");
    EXPECT_TRUE(log.messages.empty());
}

// Values the game never writes under its keys: each is set aside in the file, the player is
// told, the default is used, and the next write of the key stores a sound entry again.
TEST_F(PlayerPreferencesTest, AnEntryOfTheWrongTypeIsSetAsideAndItsDefaultUsed) {
    struct Case {
        const char* key;
        const char* sql;  // the stored value, as SQL
    };
    // Each value has a type or size its key cannot hold: text, a real number, a blob, NULL or an
    // integer beyond 32 bits under a number key, and an integer, a blob or a real number under a
    // text key. Even '1' and '7' do not count as numbers, because they are stored as text.
    const Case cases[] = {
        {"coin", "'abc'"},      {"coin", "1099511627776"}, {"coin", "12.5"},
        {"coin", "x'00ff'"},    {"coin", "NULL"},          {"level", "'7'"},
        {"items", "42"},        {"active_items", "x'30'"}, {"player_name", "3.5"},
        {"sound_muted", "'1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.sql);
        TempDir dir;
        const std::string path = dir / "prefs.sqlite";
        std::string error;
        {
            // Opening the store creates the table that the raw INSERT below needs. The sound
            // win_count shows later that one bad entry does not harm its neighbours. The block
            // closes this store before the file is opened directly.
            auto seed = engine::SqliteStore::Open(path, error);
            ASSERT_TRUE(seed) << error;
            seed->SetInt("win_count", 3);
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The value goes into the statement as SQL text, so that SQLite itself gives it the type
        // the row asks for.
        const std::string insert =
            "INSERT INTO entries(key, value) VALUES('" + std::string(c.key) + "', " + c.sql + ")";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        // Starts before the store is opened, so a message from the opening is caught as well as
        // one from a later read.
        LogCapture log;
        std::shared_ptr<engine::SqliteStore> disk = engine::SqliteStore::Open(path, error);
        ASSERT_TRUE(disk) << error;
        Restart(disk);
        P& prefs = P::Instance();
        EXPECT_EQ(prefs.coins(), 0);
        EXPECT_EQ(prefs.GetLevel(), 1);
        EXPECT_EQ(prefs.GetWinCount(), 3) << "sound entries are left alone";
        // No getter for items, active_items, player_name or sound_muted is called here, yet the
        // notice is expected for them too. Finding a bad entry must therefore not depend on the
        // game asking for it.
        EXPECT_EQ(prefs.TakeNotices(),
                  std::vector<engine::StoreNotice>{engine::StoreNotice::EntrySetAside});
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_NE(log.messages[0].find("\"" + std::string(c.key) + "\""), std::string::npos)
            << log.messages[0];
        // Counts on from the defaults, so coin becomes 0 + 5 and level 1 + 1. In the rows for
        // those two keys this also puts a sound value where the bad one was.
        prefs.AddCoin(5);
        prefs.IncreaseLevel();
        Restart(nullptr);

        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* kept = nullptr;
        // quote() gives the value back as an SQL literal, so its type is compared along with its
        // content. Naming moved_at makes the prepare fail if the table lacks that column; its
        // value is not checked.
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, quote(value), moved_at FROM set_aside", -1,
                                     &kept, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(kept), SQLITE_ROW);
        // The text belongs to the statement and lasts only until the next step, so it is copied
        // into a string.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(kept, 0))), c.key);
        std::string quoted = c.sql;
        // quote() writes a blob with a capital X and capital hex digits. The other literals in the
        // table come back just as they were written.
        if (quoted == "x'00ff'") quoted = "X'00FF'";
        if (quoted == "x'30'") quoted = "X'30'";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(kept, 1))), quoted)
            << "kept as it was";
        // Exactly one row: nothing but the bad entry was moved.
        EXPECT_EQ(sqlite3_step(kept), SQLITE_DONE);
        // sqlite3_close refuses to close a connection that still has an open statement, so this
        // comes first.
        sqlite3_finalize(kept);
        sqlite3_close(db);

        Restart(engine::SqliteStore::Open(path, error));
        EXPECT_EQ(P::Instance().coins(), 5);
        EXPECT_EQ(P::Instance().GetLevel(), 2);
        // TakeNotices is empty because the bad entry has left the live table and is not found a
        // second time.
        EXPECT_TRUE(P::Instance().TakeNotices().empty()) << "the next launch finds it sound";
    }
}

// An action's writes wait for its end and go as one; reads see them meanwhile. Held writes
// wait across actions for the release, and a run that ends while they wait writes none.
TEST_F(PlayerPreferencesTest, ActionsAndHeldWritesGoToTheStoreTogether) {
    P& prefs = P::Instance();
    {
        // The writes are collected until the outermost Action goes out of scope, so the end of the
        // block is what sends them to the store.
        P::Action outer;
        prefs.AddCoin(40);
        {
            P::Action inner;
            prefs.IncreaseLevel();
        }
        EXPECT_FALSE(store->Has("coin")) << "the inner end is not the action's end";
        EXPECT_EQ(prefs.GetLevel(), 2) << "reads see the waiting writes";
    }
    EXPECT_EQ(store->GetInt("coin"), 40);
    EXPECT_EQ(store->GetInt("level"), 2);

    prefs.HoldWrites();
    prefs.AddCoin(10);
    {
        // The end of this action would normally write, but the hold is stronger: win_count stays
        // out of the store until ReleaseWrites.
        P::Action during;
        prefs.IncreaseWinCount();
    }
    // A second hold while one is in force. The single ReleaseWrites below still lets everything
    // through, so holds are not counted.
    prefs.HoldWrites();
    EXPECT_EQ(store->GetInt("coin"), 40);
    EXPECT_FALSE(store->Has("win_count"));
    prefs.ReleaseWrites();
    EXPECT_EQ(store->GetInt("coin"), 50);
    EXPECT_EQ(store->GetInt("win_count"), 1);

    prefs.HoldWrites();
    // Makes 57 in memory only. After the restart the balance is the stored 50, so dropping the
    // object must not write what was held.
    prefs.AddCoin(7);
    auto kept = store;
    Restart(kept);  // the run ends with the writes held
    EXPECT_EQ(P::Instance().coins(), 50);
    // The hold belongs to the run that ended; a new object starts without one.
    EXPECT_FALSE(P::Instance().writesHeld());
}

}  // namespace
}  // namespace game
