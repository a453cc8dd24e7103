// A player buys a hat in the shop and comes back later: the real railleap binary, headless,
// twice on the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/store/OpenPlayerStore.h"
#include "support/ProgramRun.h"

#if RAILLEAP_NATIVE_TESTS  // starts the game as another program
namespace {

namespace fs = std::filesystem;

class ShopScenario : public testing_support::ProgramTest {
  protected:
    ShopScenario() : ProgramTest("shop") {}

    // The name keeps one launch's script and trace apart from another's in the same folder. A
    // failed exit is recorded but doesn't stop the test, and a trace that can't be opened gives an
    // empty list.
    std::vector<nlohmann::json> Play(const std::string& name, const std::string& script,
                                     double seconds) {
        const fs::path trace = dir / (name + ".jsonl");
        Run run =
            RunProgram("", RAILLEAP_BINARY,
                       "--headless --seed 3 --seconds " + std::to_string(seconds) + " --data-dir " +
                           data.string() + " --script " + Write(name + ".txt", script).string() +
                           " --trace " + trace.string());
        EXPECT_EQ(run.status, 0) << run.errors;
        std::vector<nlohmann::json> lines;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& lines,
                                          const std::string& event) {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l["event"] == event) out.push_back(l);
        return out;
    }

    void SetUp() override {
        ProgramTest::SetUp();
        data = dir / "data";
    }
    // A first launch has already happened and earned the coins.
    void FirstLaunchEarned(int coins) {
        Run first =
            RunProgram("", RAILLEAP_BINARY, "--headless --frames 2 --data-dir " + data.string());
        ASSERT_EQ(first.status, 0) << first.errors;
        auto store = engine::OpenPlayerStore(data.string());
        store->SetInt("coin", coins);
    }

    fs::path data;
};

TEST_F(ShopScenario, ABoughtHatIsStillWornByTheQueueAfterARestart) {
    FirstLaunchEarned(5000);
    // Open the shop, buy the bucket hat (4,000), try the cap, wear the bucket hat again,
    // leave the shop.
    const std::string script =
        "1 click SafeArea/ShopButton\n"
        "2 click ShopUI/SafeArea/Panel/Grid/Cell2\n"
        "2.5 click ShopUI/SafeArea/Panel/Grid/Cell0\n"
        "3 click ShopUI/SafeArea/Panel/Grid/Cell2\n"
        "3.5 click ShopUI/SafeArea/Panel/CloseButton\n";
    auto shopping = Play("shopping", script, 4.0);
    EXPECT_TRUE(Of(shopping, "click_missing").empty());
    auto bought = Of(shopping, "shop_bought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["uid"], 2);
    EXPECT_EQ(bought[0]["coins"], 1000);
    std::vector<int> wardrobe;
    for (const auto& e : Of(shopping, "equip"))
        if (e["object"] == "Wardrobe" && e["type"] == "Hat") wardrobe.push_back(e["uid"]);
    EXPECT_EQ(wardrobe, (std::vector<int>{0, 2, 0, 2}));
    {
        auto store = engine::OpenPlayerStore(data.string());
        EXPECT_EQ(store->GetInt("coin"), 1000);
        EXPECT_EQ(store->GetText("items"), "0-0,0-1,2-0");
        EXPECT_EQ(store->GetText("active_items"), "2-0,0-1");
    }

    // The next launch: every person of the queue puts the bucket hat on.
    auto later = Play("later", "", 1.0);
    std::set<std::string> hatted, others;
    for (const auto& e : Of(later, "equip")) {
        if (e["type"] != "Hat" || e["object"] == "Wardrobe") continue;
        (e["uid"] == 2 ? hatted : others).insert(std::string(e["object"]));
    }
    auto setups = Of(later, "level_setup");
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(hatted.size(), size_t(setups[0]["people"]));
    EXPECT_TRUE(others.empty());
    EXPECT_TRUE(Of(later, "shop_bought").empty());
}

// The level on screen behind the shop: its waiting queue wears a bought hat and skin at
// once, in the frame of the purchase, not from the next level on.
TEST_F(ShopScenario, TheQueueOnScreenWearsAPurchaseAtOnce) {
    FirstLaunchEarned(7000);
    const std::string script =
        "1 click SafeArea/ShopButton\n"
        "2 click ShopUI/SafeArea/Panel/Grid/Cell2\n"
        "2.5 click ShopUI/SafeArea/Panel/Tabs/SkinsTab\n"
        "3 click ShopUI/SafeArea/Panel/Grid/Cell1\n"
        "3.5 click ShopUI/SafeArea/Panel/CloseButton\n";
    auto lines = Play("shopping", script, 4.0);
    EXPECT_TRUE(Of(lines, "click_missing").empty());
    auto setups = Of(lines, "level_setup");
    ASSERT_EQ(setups.size(), 1u);
    const size_t people = setups[0]["people"];
    for (const auto& [type, uid] : {std::pair{"Hat", 2}, std::pair{"Skin", 1}}) {
        long long boughtAt = -1;
        for (const auto& e : Of(lines, "shop_bought"))
            if (e["type"] == type && e["uid"] == uid) boughtAt = e["frame"];
        ASSERT_GE(boughtAt, 0) << type;
        std::set<std::string> dressed;
        for (const auto& e : Of(lines, "equip"))
            if (e["type"] == type && e["uid"] == uid && e["object"] != "Wardrobe") {
                EXPECT_EQ(e["frame"], boughtAt) << type << " on " << e["object"];
                dressed.insert(std::string(e["object"]));
            }
        EXPECT_EQ(dressed.size(), people) << type;
    }
    auto store = engine::OpenPlayerStore(data.string());
    EXPECT_EQ(store->GetText("active_items"), "2-0,1-1");
}

}  // namespace
#endif
