/*
 * Builds small scenes from JSON text and steps them with a fixed frame time to check the progress
 * ring, the train and the train's rattle as running components. The fixture holds one scene at a
 * time: Load creates it and runs its first tick, and Frames carries it on, so the tests measure
 * time in sixtieths of a second. The train tests share one text and edit it by string replacement
 * to get looping, misspelt or crowded trains. Tests of bad data collect log messages through a
 * temporary sink and put the former one back before checking them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/core/RootManager.h"
#include "game/mechanics/ProgressController.h"
#include "game/mechanics/Train.h"
#include "game/mechanics/TrainControl.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class MechanicsTest : public ::testing::Test {
  protected:
    void TearDown() override { scene.reset(); }
    // Replaces any scene from an earlier call, so objects obtained from that one must not be used
    // afterwards. The text needs at least one root, since the first is returned. The tick here
    // means a test starts one frame in, not at time zero.
    engine::GameObject* Load(const std::string& text) {
        scene = std::make_unique<engine::Scene>();
        auto roots = engine::SceneLoader::LoadText(*scene, text, "test.json");
        scene->Tick(kFrame);  // the start pass
        return roots.front();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Tick(kFrame);
    }
    std::unique_ptr<engine::Scene> scene;
};

constexpr const char* kRing = R"({"roots": [{"name": "Ring", "components": [
    {"type": "Renderer", "materials": ["Materials/ProgressRing"]},
    {"type": "ProgressController", "spriteRenderer": "Ring"}]}]})";

TEST_F(MechanicsTest, TheRingRestsHiddenAndRunsItsPassesOneAfterAnother) {
    engine::GameObject* ring = Load(kRing);
    auto* p = ring->GetComponent<ProgressController>();
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(ring->transform().localScale, glm::vec3(0.0f));
    ASSERT_NE(p->fillMaterial, nullptr);
    EXPECT_EQ(p->fillMaterial, ring->GetComponent<engine::Renderer>()->material())
        << "the renderer's own copy";

    p->EndProgress();  // hidden: nothing
    EXPECT_FALSE(ring->activeSelf());

    int each = 0, all = 0;
    // Three passes of 0.5 s, each taking the arc from 360 down to 0: `each` counts finished passes
    // and `all` the end of the whole run. A pass is 30 frames, or 12 degrees a frame.
    p->StartProgress(
        0.5f, 360.0f, 0.0f, [&] { ++all; }, [&] { ++each; }, 3);
    EXPECT_TRUE(ring->activeSelf());
    Frames(15);
    // 15 of 30 frames leave 180 degrees; the tolerance of 15 allows for a step of one frame either
    // way.
    EXPECT_NEAR(p->arc(), 180.0f, 15.0f) << "halfway through the first pass";
    EXPECT_NEAR(ring->transform().localScale.x, 0.25f, 1e-4f);
    // 31 frames in all, just past the first pass, so the second has barely begun and the arc is
    // still near 360.
    Frames(16);
    EXPECT_EQ(each, 1);
    EXPECT_GT(p->arc(), 300.0f) << "each pass starts again from 360";
    // 92 frames in all, two more than the 90 that three passes take.
    Frames(61);
    EXPECT_EQ(each, 3);
    EXPECT_EQ(all, 1);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_FLOAT_EQ(p->arc(), 360.0f);
    EXPECT_EQ(ring->transform().localScale, glm::vec3(0.0f));
}

TEST_F(MechanicsTest, EndingARunningRingHidesItWithoutItsFinalAction) {
    engine::GameObject* ring = Load(kRing);
    auto* p = ring->GetComponent<ProgressController>();
    int all = 0;
    p->StartProgress(
        1.0f, 360.0f, 0.0f, [&] { ++all; }, nullptr, 0);
    // A third of the way through the 60-frame pass, so the ring is stopped while still running.
    Frames(20);
    p->EndProgress();
    EXPECT_FLOAT_EQ(p->arc(), 360.0f);
    EXPECT_TRUE(ring->activeSelf()) << "it shrinks first";
    Frames(16);
    EXPECT_FALSE(ring->activeSelf());
    // Longer than the 40 frames the pass had left, so a final action that was still pending would
    // show up in `all`.
    Frames(60);
    EXPECT_EQ(all, 0);
}

// LOOP is a placeholder and not valid JSON, so this text has to go through TrainText before it is
// loaded.
constexpr const char* kTrain = R"({"roots": [{"name": "Train", "components": [
    {"type": "Train", "speed": 5, "spacing": 4, "wagonLength": 3, "startOffset": 2,
     "startWithPlay": false, "looping": LOOP, "trackAhead": 20, "trackBehind": 10,
     "cars": [{"kind": "SafeWagon", "coin": true}, {"kind": "None"}, {"kind": "TrapWagon"},
              {"kind": "KillWagon", "finishLine": true}]}]}]})";

std::string TrainText(bool looping) {
    std::string s = kTrain;
    s.replace(s.find("LOOP"), 4, looping ? "true" : "false");
    return s;
}

TEST_F(MechanicsTest, WagonsRunThroughTheLineInOrderAndThePredictionMatchesThem) {
    engine::GameObject* root = Load(TrainText(true));
    auto* train = root->GetComponent<Train>();
    // Wagon k's centre is at 2 + 4k - 5t: safe at the line at t = 0.4, trap at 2, kill at 2.8.
    EXPECT_EQ(train->KindAt(0.0f, 0.4 - train->elapsed(), 0.4f), "SafeWagon");
    EXPECT_EQ(train->KindAt(0.0f, 1.2 - train->elapsed(), 0.4f), "") << "the empty slot";
    EXPECT_EQ(train->KindAt(0.0f, 2.0 - train->elapsed(), 0.4f), "TrapWagon");
    EXPECT_EQ(train->KindAt(0.0f, 2.8 - train->elapsed(), 0.4f), "KillWagon");
    // Wagon 4 is centred on the line then, 2 + 16 - 18 = 0, and with four cars its kind comes
    // round to that of car 0.
    EXPECT_EQ(train->KindAt(0.0f, 3.6 - train->elapsed(), 0.4f), "SafeWagon") << "looping";
    // At 0.64 s wagon 0 is centred at 2 - 3.2 = -1.2. Half its length less the margin is 1.5 - 0.4
    // = 1.1, so the line falls just outside.
    EXPECT_EQ(train->KindAt(0.0f, 0.4 + 1.2 / 5 - train->elapsed(), 0.4f), "")
        << "too near the wagon's end";

    auto names = [&] {
        std::vector<std::string> out;
        for (auto* w : train->wagons())
            out.push_back(w->name);
        return out;
    };
    // Up to 20 ahead: wagons 0, 2, 3 and 4 (the slot of 1 is empty).
    EXPECT_EQ(names(), (std::vector<std::string>{"SafeWagon_0", "TrapWagon_2", "KillWagon_3",
                                                 "SafeWagon_4"}));
    auto* safe = train->wagons()[0];
    EXPECT_EQ(safe->tag, "SafeWagon");
    // What rides on a wagon, by tag; the wagon's own look is an untagged child.
    auto riders = [](const engine::GameObject* wagon) {
        std::vector<std::string> tags;
        for (const auto& child : wagon->children())
            if (child->tag != "Untagged") tags.push_back(child->tag);
        return tags;
    };
    EXPECT_EQ(riders(safe), std::vector<std::string>{"Coin"});
    // Index 2 is wagon 3, as the empty slot of wagon 1 takes no place in the list.
    EXPECT_EQ(riders(train->wagons()[2]), std::vector<std::string>{"FinishLine"});
    Frames(60);
    // Uses the train's own clock, because Load has already run a frame before these 60.
    EXPECT_NEAR(safe->transform().localPosition.z, 2.0f - 5.0f * train->elapsed(), 1e-4f);
    Frames(120);  // 3 s: wagon 0 is 13 behind the line, past the end of the track
    EXPECT_EQ(names().front(), "TrapWagon_2");
}

TEST_F(MechanicsTest, ATrainThatDoesNotLoopPassesOnce) {
    engine::GameObject* root = Load(TrainText(false));
    auto* train = root->GetComponent<Train>();
    EXPECT_EQ(train->KindAt(0.0f, 3.6, 0.4f), "");
    // After 8 s the last wagon, number 3, would be centred at 14 - 40 = -26, well beyond the 10
    // units kept behind the line.
    Frames(60 * 8);
    EXPECT_TRUE(train->wagons().empty());
}

TEST_F(MechanicsTest, ABadWagonKindIsNamedAndRunsAsAGap) {
    std::vector<std::string> errors;
    engine::Log::Sink previous =
        engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    std::string text = TrainText(true);
    // The count of 11 covers the name with both its quotes; it has to change along with the
    // searched text.
    text.replace(text.find("\"TrapWagon\""), 11, "\"TrapWagn\"");
    engine::GameObject* root = Load(text);
    // Restored before the first ASSERT, which leaves the test on failure and would otherwise leave
    // a sink holding a reference to the dead `errors`.
    engine::Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cars[2].kind"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("TrapWagn"), std::string::npos) << errors[0];
    EXPECT_EQ(root->GetComponent<Train>()->KindAt(0.0f, 2.0, 0.4f), "");
}

// A train outside a level (which would refuse it) whose trap wagon is missing and whose coin
// is broken: each is named once, the trap wagons run as gaps and the safe ones without coins.
TEST_F(MechanicsTest, TemplatesThatDoNotLoadAreNamedOnceAndLeftOut) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's copies.
    const fs::path root =
        fs::temp_directory_path() / ("railleap-train-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(engine::Resources::DefaultRoot(), root, fs::copy_options::recursive);
    fs::remove(root / "Prefabs/Train/TrapWagon.json");
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before anything loads it.
    std::ofstream(root / "Prefabs/Train/Coin.json") << "{";
    ASSERT_TRUE(engine::Resources::SetRoot(root));
    std::vector<std::string> errors;
    engine::Log::Sink previous =
        engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    std::string text = TrainText(true);
    // The empty slot becomes a second trap wagon with a coin, so both faulty templates are wanted
    // by more than one car and a message per car would be noticed.
    text.replace(text.find("{\"kind\": \"None\"}"), 16, R"({"kind": "TrapWagon", "coin": true})");
    engine::GameObject* train = Load(text);
    Frames(120);
    engine::Log::SetSink(previous);
    // The root is reset before the copy is deleted, and both happen before the ASSERTs so that a
    // failure can't leave later tests on this folder.
    engine::Resources::SetRoot({});
    fs::remove_all(root);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(
        errors[1].find("missing template \"Prefabs/Train/TrapWagon\"); its wagons run as gaps"),
        std::string::npos)
        << errors[1];
    EXPECT_NE(errors[0].find("Prefabs/Train/Coin.json: not valid JSON"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("; left out"), std::string::npos) << errors[0];
    std::vector<std::string> kinds;
    for (auto* wagon : train->GetComponent<Train>()->wagons()) {
        kinds.push_back(wagon->tag);
        for (const auto& child : wagon->children())
            EXPECT_NE(child->tag, "Coin") << wagon->name;
    }
    // With no wagons at all, the checks for absent coins and traps would pass without proving
    // anything.
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TrapWagon"), 0);
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), "SafeWagon"), 0);
}

TEST_F(MechanicsTest, ACrowdedOrBackwardTrackIsNamedAndBounded) {
    std::vector<std::string> errors;
    engine::Log::Sink previous =
        engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    std::string text = TrainText(true);
    // 30 units of track at this spacing ask for about 30,000 slots, far more than MaxWagons.
    text.replace(text.find("\"spacing\": 4"), 12, "\"spacing\": 0.001");
    text.replace(text.find("\"speed\": 5"), 10, "\"speed\": -5");
    engine::GameObject* root = Load(text);
    Frames(2);
    engine::Log::SetSink(previous);
    // Three ticks have run by now, counting the one in Load, yet the crowding is reported once and
    // not on every frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("speed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("256"), std::string::npos) << errors[1];
    EXPECT_EQ(root->GetComponent<Train>()->wagons().size(), Train::MaxWagons);
}

TEST_F(MechanicsTest, TheTrainRattlesAroundWhereItStands) {
    engine::GameObject* root =
        Load(R"({"roots": [{"name": "T", "transform": {"position": [1, 2, 3]},
        "components": [{"type": "TrainControl"}]}]})");
    float furthest = 0.0f;
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        glm::vec3 off = root->transform().localPosition - glm::vec3(1, 2, 3);
        // Keeps the largest offset on a single axis, so the limit below applies to each axis and
        // not to the length of the offset.
        furthest = std::max({furthest, std::abs(off.x), std::abs(off.y), std::abs(off.z)});
        moved = moved || off != glm::vec3(0.0f);
    }
    // Without this, a train that never shook would also satisfy the limit.
    EXPECT_TRUE(moved);
    EXPECT_LE(furthest, TrainControl::ShakeStrength + 1e-4f);
}

}  // namespace
}  // namespace game
