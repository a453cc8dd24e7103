/*
 * Checks when deferred calls run, replace each other or are cancelled, on a bare scene stepped by
 * hand. CallAfter takes an action, a delay and an optional tag; a tagged call waits in
 * activeCoroutines until it runs, is replaced or is stopped, while an untagged one is not recorded
 * there. Most checks count runs through the shared count action, with delays chosen as whole
 * numbers of frames.
 */
#include "game/core/AnimationManager.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimationManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = scene.CreateGameObject("Managers")->AddComponent<AnimationManager>();
        // One frame lets the manager start, which is when its own manager fields are loaded.
        scene.Tick(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(kFrame);
    }
    engine::Scene scene;
    AnimationManager* manager = nullptr;
    int runs = 0;
    std::function<void()> count = [this] { ++runs; };
};

TEST_F(AnimationManagerTest, RegistersItselfWhenCreated) {
    EXPECT_EQ(RootManager::Current()->animManager, manager);
    EXPECT_EQ(manager->animManager, manager) << "its own fields are loaded when it starts";
}

TEST_F(AnimationManagerTest, UntaggedCallWithNoDelayRunsBeforeReturning) {
    // A negative delay must behave like none: the action runs inside the call, before any frame.
    for (float delay : {0.0f, -1.0f}) {
        runs = 0;
        manager->CallAfter(count, delay);
        EXPECT_EQ(runs, 1) << "delay " << delay;
    }
    EXPECT_TRUE(manager->activeCoroutines.empty());
}

TEST_F(AnimationManagerTest, DelayedCallRunsInTheFirstFrameThatReachesItsDelay) {
    manager->CallAfter(count, 0.1f);  // six frames
    Frames(5);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(30);
    EXPECT_EQ(runs, 1) << "a deferred call runs once";
}

TEST_F(AnimationManagerTest, UntaggedCallsNeverReplaceEachOther) {
    manager->CallAfter(count, 0.05f);
    manager->CallAfter(count, 0.05f);
    EXPECT_TRUE(manager->activeCoroutines.empty()) << "untagged calls are not recorded";
    Frames(3);
    EXPECT_EQ(runs, 2);
}

// The first call would be due in frame 6. It is replaced after frame 3, so the second is due in
// frame 9: nothing may have run by frame 8, which also shows that the first call's time passed
// without effect.
TEST_F(AnimationManagerTest, NewerTaggedCallReplacesThePendingOne) {
    bool firstRan = false;
    manager->CallAfter([&] { firstRan = true; }, 0.1f, 7);
    Frames(3);
    manager->CallAfter(count, 0.1f, 7);  // its delay counts from now
    ASSERT_TRUE(manager->activeCoroutines.contains(7));
    Frames(5);
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(10);
    EXPECT_FALSE(firstRan);
    EXPECT_FALSE(manager->activeCoroutines.contains(7)) << "a call that ran leaves the map";
}

TEST_F(AnimationManagerTest, StopCallCancelsOnlyAPendingTag) {
    manager->StopCall(3);  // nothing pending: nothing happens
    manager->CallAfter(count, 0.1f, 3);
    manager->CallAfter(count, 0.1f, 4);
    manager->StopCall(3);
    EXPECT_FALSE(manager->activeCoroutines.contains(3));
    Frames(20);
    EXPECT_EQ(runs, 1) << "only the call under tag 4 ran";
}

TEST_F(AnimationManagerTest, TaggedCallWithNoDelayRunsAtOnceAndLeavesNothing) {
    manager->CallAfter(count, 0.0f, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(manager->activeCoroutines.empty());
}

// The action books a new call under its own tag while it is running. The clean-up after the action
// must leave that newer entry alone, or the second run, due three frames later, would be lost.
TEST_F(AnimationManagerTest, TaggedActionThatCallsAgainUnderItsTagStaysPending) {
    manager->CallAfter(
        [&] {
            ++runs;
            manager->CallAfter(count, 0.05f, 9);
        },
        0.05f, 9);
    Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(manager->activeCoroutines.contains(9));
    Frames(3);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(manager->activeCoroutines.empty());
}

TEST_F(AnimationManagerTest, CallsEndWithTheManagersObject) {
    manager->CallAfter(count, 0.05f);
    // The manager goes with its object, so the pointer must not be used after the frames below;
    // the registry is asked instead.
    scene.Destroy(&manager->gameObject());
    Frames(10);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(RootManager::Current()->animManager, nullptr);
}

}  // namespace
}  // namespace game
