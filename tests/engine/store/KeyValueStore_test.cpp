/*
 * Runs one set of contract tests against both the in-memory and the SQLite store, each through the
 * same KeyValueStore interface. The fixture opens a fresh store from its parameter before a test
 * and requires after it that nothing was logged, so a test that provokes a message has to clear
 * the captured log itself. Covered are defaults, exact round trips, literal keys, entries of the
 * other type, grouped changes and entries set aside.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace {

using store_testing::LogCapture;
using store_testing::TempDir;

// One parameter of the suite. The name becomes the suffix of the test names, so it has to be
// unique and made of characters GoogleTest accepts there.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> open;
};

// Returns null when the open fails, after recording the reason; SetUp then stops that test.
std::unique_ptr<KeyValueStore> OpenSqlite(const TempDir& dir) {
    std::string error;
    auto store = SqliteStore::Open(dir / "prefs.sqlite", error);
    EXPECT_TRUE(store) << error;
    return store;
}

// Both backends keep the same contract; the game cannot tell them apart.
class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        store = GetParam().open(dir);
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use the
        // store without checking it.
        ASSERT_TRUE(store);
    }
    // The message is streamed only when the check fails, so front() is not called on an empty
    // list.
    void TearDown() override { EXPECT_TRUE(log.messages.empty()) << log.messages.front(); }

    // Members are destroyed in reverse order, so the store closes while the log capture and the
    // folder still exist.
    TempDir dir;
    LogCapture log;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_FALSE(store->Has("level"));
    EXPECT_EQ(store->GetInt("level", 1), 1);
    EXPECT_EQ(store->GetInt("level"), 0);
    EXPECT_EQ(store->GetText("name", "Player"), "Player");
    EXPECT_EQ(store->GetText("name"), "");
    store->Delete("level");  // deleting nothing is fine
    EXPECT_FALSE(store->Has("level"));
}

TEST_P(KeyValueStoreTest, IntegersRoundTripAcrossTheirRange) {
    for (int value : {0, 1, -1, 42, INT_MAX, INT_MIN}) {
        store->SetInt("coin", value);
        EXPECT_TRUE(store->Has("coin"));
        // The default 99 is none of the values written, so a lost entry cannot pass for a stored
        // one.
        EXPECT_EQ(store->GetInt("coin", 99), value);
    }
}

TEST_P(KeyValueStoreTest, TextsRoundTripByteForByte) {
    const std::string texts[] = {
        "",
        "Player",
        "Jo\xC3\xABl \xF0\x9F\x9A\x82",  // UTF-8 beyond ASCII
        std::string("a\0b", 3),          // an embedded NUL is kept
        "'); DROP TABLE entries; --",
        std::string(100000, 'x'),
    };
    for (const std::string& text : texts) {
        store->SetText("name", text);
        EXPECT_TRUE(store->Has("name"));
        EXPECT_EQ(store->GetText("name", "default"), text);
    }
}

TEST_P(KeyValueStoreTest, KeysAreTakenLiterally) {
    const std::string keys[] = {"", "a key", "k'; DELETE FROM entries; --", "?1", "%", "\xC3\xA9"};
    // The offset of 10 keeps the first key's value away from 0, which GetInt gives for an absent
    // key.
    for (size_t i = 0; i < std::size(keys); ++i)
        store->SetInt(keys[i], static_cast<int>(i) + 10);
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 10) << "key " << keys[i];
    // A key cut at its quote would have been stored under this name.
    EXPECT_FALSE(store->Has("k"));
}

TEST_P(KeyValueStoreTest, AnEntryOfTheOtherTypeReadsAsAbsent) {
    store->SetInt("coin", 5);
    EXPECT_EQ(store->GetText("coin", "none"), "none");
    store->SetText("items", "0-0");
    EXPECT_EQ(store->GetInt("items", -7), -7);
    // A set with the other type replaces the entry.
    store->SetText("coin", "5");
    EXPECT_EQ(store->GetInt("coin", -1), -1);
    EXPECT_EQ(store->GetText("coin"), "5");
    EXPECT_TRUE(store->Has("coin"));
}

TEST_P(KeyValueStoreTest, DeleteRemovesOnlyItsKey) {
    store->SetInt("level", 3);
    store->SetText("name", "Ann");
    store->Delete("level");
    EXPECT_FALSE(store->Has("level"));
    EXPECT_EQ(store->GetInt("level", 1), 1);
    EXPECT_EQ(store->GetText("name"), "Ann");
}

TEST_P(KeyValueStoreTest, AGroupOfChangesLeavesTheLastChangeOfEachKey) {
    store->SetInt("gone", 1);
    // Coin is set to 1 and later to "two", so it ends as text; an empty optional deletes, so gone
    // loses the 1 set before the group.
    std::vector<StoreWrite> changes(4);
    changes[0] = {"coin", StoreWrite::Value(1)};
    changes[1] = {"gone", std::nullopt};
    changes[2] = {"items", StoreWrite::Value(std::string("0-0"))};
    changes[3] = {"coin", StoreWrite::Value(std::string("two"))};
    EXPECT_TRUE(store->Write(changes));
    EXPECT_EQ(store->TypeOf("coin"), StoredType::Text);
    EXPECT_EQ(store->GetText("coin"), "two");
    EXPECT_EQ(store->TypeOf("items"), StoredType::Text);
    EXPECT_EQ(store->TypeOf("gone"), StoredType::Absent);
    store->SetInt("level", 4);
    EXPECT_EQ(store->TypeOf("level"), StoredType::Int);
    EXPECT_TRUE(store->TakeNotices().empty());
}

TEST_P(KeyValueStoreTest, AnEntrySetAsideReadsAsAbsentAndIsTold) {
    store->SetText("coin", "abc");
    store->SetInt("level", 3);
    store->SetAside("coin");
    store->SetAside("never");  // nothing there: nothing to do
    EXPECT_FALSE(store->Has("coin"));
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->TakeNotices(), std::vector<StoreNotice>{StoreNotice::EntrySetAside});
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find("\"coin\""), std::string::npos) << log.messages[0];
    // TearDown fails on a leftover message, so the expected one is removed once checked.
    log.messages.clear();
    store->SetInt("coin", 9);
    EXPECT_EQ(store->GetInt("coin"), 9);
}

INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreTest,
                         ::testing::Values(Backend{"Memory",
                                                   [](const TempDir&) {
                                                       return std::make_unique<MemoryStore>();
                                                   }},
                                           Backend{"Sqlite", OpenSqlite}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
