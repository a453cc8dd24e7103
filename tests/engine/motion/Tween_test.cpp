/*
 * Runs single tweens in a live scene and checks their values, timing, callbacks and the ways they
 * end. A test makes a tween, which needs no call to start it, then advances it with Frames at 1/60
 * s a tick. Where it is made matters: InUpdate makes it inside a behaviour's Update, and it is
 * stepped at elapsed 0 in that same frame, while a tween made between ticks starts with a whole
 * step in the next one. The frame counts below rest on this. Later calls reach a tween by its
 * handle, its id or its target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/flow/Routines.h"
#include "engine/motion/Tween.h"
#include "engine/motion/Tweens.h"

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Transform;
using engine::Tween;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the UI and audio types that come with their own adapters.
class Gauge : public engine::Component {
  public:
    float fill = 0.0f;
    engine::Color color{1, 1, 1, 1};
    std::string text;
};

float GetFill(Gauge& g) {
    return g.fill;
}
void SetFill(Gauge& g, float v) {
    g.fill = v;
}
Tween Fill(Gauge& g, float to, float duration) {
    return Tween::To(g, GetFill, SetFill, to, duration);
}
void SetText(Gauge& g, std::string_view text) {
    g.text = text;
}

// The coroutine keeps references, so clock and frame must outlive the wait. frame holds its old
// value until the wait is over, and then the number of the frame in which it resumed.
engine::Routine WaitThenMark(double seconds, const engine::Time& clock, long long& frame) {
    co_await engine::WaitSeconds{seconds};
    frame = clock.frameCount;
}

// Runs a function in its Update, the way game code starts animations.
class Hook : public engine::Behaviour {
  public:
    std::function<void()> onUpdate;
    void Update() override {
        // Empties the slot before the call, so the function runs once, and setting onUpdate from
        // within it would not destroy the function being run.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

class TweenTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    GameObject* box = scene.CreateGameObject("box");
    Transform& t = box->transform();
    Gauge& gauge = *box->AddComponent<Gauge>();
    Hook& hook = *box->AddComponent<Hook>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(kFrame);
    }
    // Runs f in the Update of the next frame; that frame is then over.
    void InUpdate(std::function<void()> f) {
        hook.onUpdate = std::move(f);
        Frames(1);
    }
};

TEST_F(TweenTest, BlinkClosesAndReopensInFourTenthsOfASecond) {
    Tween blink;
    // Two loops of 0.2 s, out and back, are 24 frames, counted from the elapsed 0 of the creating
    // frame.
    InUpdate([&] { blink = Tween::ScaleY(t, 0.01f, 0.2f).SetLoops(2, LoopType::Yoyo); });
    std::vector<float> y = {t.localScale.y};  // frame of creation: elapsed 0
    for (int i = 0; i < 24; ++i) {
        // Asked before the tick, so it must still be active after 23 frames; the 24th ends it.
        EXPECT_TRUE(blink.IsActive()) << i;
        Frames(1);
        y.push_back(t.localScale.y);
    }
    EXPECT_EQ(y[0], 1.0f);
    EXPECT_NEAR(y[12], 0.01f, 1e-6f);
    EXPECT_EQ(y[24], 1.0f);
    for (int i = 1; i <= 12; ++i)
        EXPECT_LT(y[i], y[i - 1]) << i;
    for (int i = 13; i <= 24; ++i)
        EXPECT_GT(y[i], y[i - 1]) << i;
    EXPECT_FALSE(blink.IsActive());
    EXPECT_EQ(t.localScale.x, 1.0f);
}

TEST_F(TweenTest, MadeInUpdateStartsAtOnceAndEndsWithATimedWaitOfTheSameLength) {
    struct Case {
        float seconds;
    };
    // The lengths cover zero, a time between frames (0.085 s is 5.1 frames) and whole numbers of
    // frames (6, 7 and 30), where rounding could end one of the two a frame early.
    for (Case c : {Case{0.0f}, Case{0.085f}, Case{0.1f}, Case{7.0f / 60.0f}, Case{0.5f}}) {
        long long tweenEnd = -1, waitEnd = -1, firstUpdate = -1;
        float firstValue = -1.0f;
        gauge.fill = 0.0f;
        InUpdate([&] {
            Fill(gauge, 1.0f, c.seconds)
                .SetEase(Ease::Linear)
                .OnUpdate([&] {
                    if (firstUpdate < 0) {
                        firstUpdate = scene.clock().frameCount;
                        firstValue = gauge.fill;
                    }
                })
                .OnComplete([&] { tweenEnd = scene.clock().frameCount; });
            // Started in the same Update as the tween, so both measure from the same frame.
            engine::Routines::Of(hook).Start(hook, WaitThenMark(c.seconds, scene.clock(), waitEnd));
        });
        const long long made = scene.clock().frameCount;
        Frames(40);
        EXPECT_EQ(firstUpdate, made) << c.seconds;
        // With no length the first update already shows the end value, and the end falls in the
        // creating frame itself.
        EXPECT_EQ(firstValue, c.seconds > 0 ? 0.0f : 1.0f) << c.seconds;
        EXPECT_EQ(tweenEnd, waitEnd) << c.seconds;
        EXPECT_EQ(tweenEnd > made, c.seconds > 0) << c.seconds;
        EXPECT_EQ(gauge.fill, 1.0f);
    }
}

TEST_F(TweenTest, KillStopsWhereItIsWhileCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        bool byTarget;
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        gauge.fill = 0.0f;
        int completions = 0;
        Tween tw = Fill(gauge, 10.0f, 1.0f).SetId("fill").OnComplete([&] { ++completions; });
        Frames(30);
        const float mid = gauge.fill;
        ASSERT_GT(mid, 0.0f);
        ASSERT_LT(mid, 10.0f);
        // The second argument decides between stopping in place and finishing, with the end value
        // written and OnComplete run.
        const int acted =
            c.byTarget ? Tween::Kill(gauge, c.complete) : Tween::Kill("fill", c.complete);
        EXPECT_EQ(acted, 1);
        EXPECT_FALSE(tw.IsActive());
        // A further second, as long as the whole tween, shows that nothing goes on after the kill.
        Frames(60);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_EQ(gauge.fill, c.complete ? 10.0f : mid);
    }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
    Transform& other = scene.CreateGameObject("other")->transform();
    Tween::LocalMoveX(t, 5, 1);
    Tween::Scale(t, 2.0f, 1);
    Tween::LocalRotate(t, {0, 90, 0}, 1);
    Tween survivor = Tween::LocalMoveX(other, 5, 1);
    Frames(1);
    // The three tweens change different properties but share one target, so one call ends them
    // all; the repeat finds none left to count.
    EXPECT_EQ(Tween::Kill(t), 3);
    EXPECT_EQ(Tween::Kill(t), 0);
    EXPECT_TRUE(survivor.IsActive());
    Frames(60);
    EXPECT_EQ(other.localPosition.x, 5.0f);
}

// Rotations follow glm::slerp at every step, the shortest way round, landing exactly.
TEST_F(TweenTest, ARotationFollowsTheShortestSlerpAtEveryStep) {
    struct Case {
        glm::vec3 from, to;  // Euler degrees
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 90, 0}},
        {{0, 10, 0}, {0, 350, 0}},    // the short way is back through 0
        {{0, 0, 0}, {0, 0.001f, 0}},  // too close to turn between
        {{30, -170, 5}, {-20, 175, 80}},
        {{0, 0, 0}, {0, 135, 0}},     // a step turns up to 3/8 of pi
        {{0, 0, 0}, {0, 179.9f, 0}},  // and nearly pi/2
        {{0, 0, 0}, {0, 180, 0}},     // the longest turn there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.y);
        const glm::quat a = Transform::FromEuler(c.from), b = Transform::FromEuler(c.to);
        t.localRotation = a;
        Tween::LocalRotate(t, c.to, 1.0f).SetEase(Ease::Linear);
        // Made outside an Update, the tween has its first step in the next tick, so frame 0
        // compares the untouched start and frame 60 the end.
        for (int frame = 0; frame <= 60; ++frame) {
            glm::quat expected = glm::slerp(a, b, static_cast<float>(frame) / 60.0f);
            // q and -q are one rotation; the end lands on the target as given.
            if (glm::dot(expected, t.localRotation) < 0.0f) expected = -expected;
            for (int k = 0; k < 4; ++k)
                ASSERT_NEAR(t.localRotation[k], expected[k], 2e-6f) << "frame " << frame;
            Frames(1);
        }
        // Compares the components themselves, so landing on -b would fail though it is the same
        // rotation.
        EXPECT_EQ(t.localRotation, b);
    }
}

TEST_F(TweenTest, AWorldRotationLandsInTheWorldUnderATurnedParentAndAtTheRoot) {
    // The parent turns a quarter about y; its child must end turned as asked in the world,
    // which is not its local rotation. A root's world rotation is its local one.
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform().localRotation = Transform::FromEuler({0, 90, 0});
    // false keeps the local values, so the child takes on the parent's quarter turn in the world.
    t.SetParent(&parent->transform(), false);
    GameObject* root = scene.CreateGameObject("root");
    root->transform().localRotation = parent->transform().localRotation;  // the same start
    const glm::vec3 to{20, -40, 10};
    const glm::quat target = Transform::FromEuler(to);
    Tween::Rotate(t, to, 1.0f).SetEase(Ease::Linear);
    Tween::Rotate(root->transform(), to, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // Halfway: the world rotations agree, whatever the parent.
    const float along = glm::abs(glm::dot(t.rotation(), root->transform().rotation()));
    EXPECT_NEAR(along, 1.0f, 1e-5f);
    Frames(31);
    for (const Transform* turned : {&t, &root->transform()})
        EXPECT_NEAR(glm::abs(glm::dot(turned->rotation(), target)), 1.0f, 1e-5f);
    // Shows that the parent makes a difference here: had the target been written as a local
    // rotation, this would be near 1.
    EXPECT_LT(glm::abs(glm::dot(t.localRotation, target)), 0.99f);
}

TEST_F(TweenTest, CounterCompletedAtOnceThenCountsOnFromWhereItStopped) {
    // A coin count still running when the next coins come: it jumps to its end first.
    auto count = [&](long long from, long long to) {
        return Tween::Count(gauge, SetText, from, to, 0.625f).SetDelay(0.625f);
    };
    count(10, 12);
    // The delay takes 37.5 frames, so 50 frames are a third of the way through the count.
    Frames(50);
    EXPECT_NE(gauge.text, "12");
    Tween::Complete(gauge);
    EXPECT_EQ(gauge.text, "12");
    count(std::stoll(gauge.text), 17);
    // Keeps each text once as it changes. Delay and count take 75 frames, so 80 reach the end; the
    // leading 12 is what stands there during the delay.
    std::vector<std::string> seen;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != gauge.text) seen.push_back(gauge.text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "13", "14", "15", "16", "17"}));
}

TEST_F(TweenTest, CounterWritesThousandsSeparatorsWhenAsked) {
    struct Case {
        long long value;
        bool thousands;
        const char* text;
    };
    for (Case c : {Case{0, true, "0"}, Case{999, true, "999"}, Case{1000, true, "1,000"},
                   Case{1234567, true, "1,234,567"}, Case{-1234, true, "-1,234"},
                   Case{1234567, false, "1234567"}}) {
        // Completing at once writes the end text with no tick. The groups of three are counted
        // from the right and leave out the sign, as in -1,234.
        Tween::Count(gauge, SetText, 5, c.value, 1.0f, c.thousands).Complete();
        EXPECT_EQ(gauge.text, c.text);
    }
}

TEST_F(TweenTest, RestartThenKillLeavesTheValuesWhereTheyStarted) {
    // A level box's endless pulse, ended when the map is shown again.
    t.localScale = glm::vec3(0.85f);
    Tween::Scale(t, 1.15f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Frames(100);
    ASSERT_NE(t.localScale, glm::vec3(0.85f));
    // Restart must come first: it writes the start value within the call, and Kill then leaves it.
    // Kill alone would freeze the box in mid-pulse.
    EXPECT_EQ(Tween::Restart(t), 1);
    EXPECT_EQ(Tween::Kill(t), 1);
    EXPECT_EQ(t.localScale, glm::vec3(0.85f));
    Frames(10);
    EXPECT_EQ(t.localScale, glm::vec3(0.85f));
}

TEST_F(TweenTest, RestartRunsTheDelayAgain) {
    Tween tw = Fill(gauge, 1.0f, 1.0f).SetDelay(0.25f).SetId("late");
    Frames(45);
    ASSERT_GT(gauge.fill, 0.0f);
    Tween::Restart("late");
    EXPECT_EQ(gauge.fill, 0.0f);
    // The delay is 15 frames. After 14 the value is still 0; two more pass the delay and the fill
    // begins.
    Frames(14);
    EXPECT_EQ(gauge.fill, 0.0f);
    Frames(2);
    EXPECT_GT(gauge.fill, 0.0f);
    EXPECT_TRUE(tw.IsActive());
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsItsCurrentLoop) {
    int loops = 0, completions = 0;
    Fill(gauge, 1.0f, 0.5f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnLoopComplete([&] { ++loops; })
        .OnComplete([&] { ++completions; });
    Frames(40);  // into the second loop, on the way back
    // An endless loop has no last end, so the current one is finished. The second yoyo loop runs
    // backwards, which makes its end 0, and it counts as the second completed loop.
    Tween::Complete(gauge);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(gauge.fill, 0.0f);
}

TEST_F(TweenTest, FromSetsTheStartAtOnceAndReturnsToTheValueBefore) {
    Tween::Scale(t, 1.0f, 0.35f).From(1.5f);  // a pop
    EXPECT_EQ(t.localScale, glm::vec3(1.5f));
    Frames(21);
    EXPECT_EQ(t.localScale, glm::vec3(1.0f));
    gauge.fill = 0.2f;
    // Here the end is the gauge's own value, so 0.2 has to be read before 0.9 is written; the
    // other way round it would go from 0.9 to 0.9.
    Tween::From(gauge, GetFill, SetFill, 0.9f, 0.5f);
    EXPECT_EQ(gauge.fill, 0.9f);
    Frames(31);
    EXPECT_EQ(gauge.fill, 0.2f);
}

TEST_F(TweenTest, AlphaChangesOnlyTheAlpha) {
    gauge.color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto get = [](Gauge& g) { return g.color; };
    auto set = [](Gauge& g, engine::Color c) { g.color = c; };
    Tween::Alpha(gauge, get, set, 0.0f, 0.5f);
    Frames(10);
    // The setter writes the whole colour, so each step has to read the colour anew and replace its
    // alpha alone; one kept from the start would put red back to 0.2.
    gauge.color.r = 1.0f;  // a colour animation of its own meanwhile
    Frames(30);
    EXPECT_EQ(gauge.color, (engine::Color{1.0f, 0.4f, 0.6f, 0.0f}));
    Tween::To(gauge, get, set, engine::Color::Red(), 0.25f);
    Frames(16);
    EXPECT_EQ(gauge.color, engine::Color::Red());
}

TEST_F(TweenTest, AVectorSetterTooLargeToKeepBesideItsValuesStillWritesEveryStep) {
    // It holds a text on the heap, so it is kept apart and reached through a small one.
    const std::string label(40, 'x');
    // Captured by reference, so each copy of the setter counts into this one number.
    int writes = 0;
    auto get = [](Gauge& g) { return glm::vec2(g.fill, 0.0f); };
    auto set = [label, &writes](Gauge& g, glm::vec2 v) {
        g.fill = v.x;
        g.text = label;
        ++writes;
    };
    Tween tw = Tween::To(gauge, get, set, glm::vec2(2.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(gauge.fill, 1.0f, 1e-4f);
    EXPECT_EQ(gauge.text, label);
    Frames(15);
    EXPECT_EQ(gauge.fill, 2.0f);
    // Half a second is 30 ticks with one write each; creating the tween outside an Update writes
    // nothing.
    EXPECT_EQ(writes, 30);
    EXPECT_FALSE(tw.IsActive());
    // One killed midway, and one still running when the scene goes: both let go of it.
    Tween::To(gauge, get, set, glm::vec2(0.0f), 0.5f);
    // The 0.1 s delay is 6 frames, so after 3 this one has not written, yet Kill counts it.
    Tween::To(gauge, get, set, glm::vec2(4.0f), 0.5f).SetDelay(0.1f);
    Frames(3);
    EXPECT_EQ(Tween::Kill(gauge), 2);
    Tween::To(gauge, get, set, glm::vec2(1.0f), 0.5f);
    Frames(3);
    EXPECT_EQ(writes, 36);  // three of the killed one, none of the waiting one
}

TEST_F(TweenTest, TurnsTheShortestWayOrByAnyAmount) {
    t.SetLocalEulerAngles({0, 350, 0});
    Tween::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(t.localEulerAngles().y, 0.0f, 0.5f);  // through 0, not back round 180
    Frames(31);
    EXPECT_NEAR(t.localEulerAngles().y, 10.0f, 1e-3f);
    // The shine: a full turn about z every 5 s, forever.
    t.SetLocalEulerAngles({0, 0, 0});
    // By the shortest way a turn of -360 would be no turn at all, as it ends where it starts.
    // After 1.25 of 5 s it stands at -90, read as 270.
    Tween::LocalRotateBy(t, {0, 0, -360}, 5.0f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(75);  // 1.25 s
    EXPECT_NEAR(t.localEulerAngles().z, 270.0f, 1e-2f);
    Frames(75);
    EXPECT_NEAR(t.localEulerAngles().z, 180.0f, 1e-2f);
}

TEST_F(TweenTest, JumpArcLandsOnItsTargetAndPeaksAtItsHeight) {
    // A person's jump to the train line: x set, y down 0.8, z kept; 6.5 high, 0.5 s.
    t.localPosition = {2, 3, 1};
    const glm::vec3 to{-7.35f, 3 - 0.8f, 1};
    InUpdate([&] { Tween::LocalJump(t, to, 6.5f, 1, 0.5f); });
    EXPECT_EQ(t.localPosition, glm::vec3(2, 3, 1));
    Frames(15);  // halfway
    EXPECT_NEAR(t.localPosition.x, (2 - 7.35f) / 2, 1e-4f);
    // The straight line is at 2.6 halfway, and the arc adds its full 6.5 to that: 9.1.
    EXPECT_NEAR(t.localPosition.y, (3 + 2.2f) / 2 + 6.5f, 1e-4f);
    EXPECT_EQ(t.localPosition.z, 1.0f);
    Frames(15);
    EXPECT_EQ(t.localPosition, to);
    // Two jumps: down to the straight line in the middle.
    t.localPosition = {0, 0, 0};
    InUpdate([&] { Tween::LocalJump(t, {6, 0, 0}, 1.0f, 2, 1.0f); });
    // Halfway the first jump has landed and the second is about to begin, so no height is added.
    Frames(30);
    EXPECT_NEAR(t.localPosition.y, 0.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition.x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, PathRunsThroughItsPointsAtConstantSpeed) {
    // The figure-eight hint: 2 s, linear, restarting forever.
    t.localPosition = {140, -90, 0};
    const std::vector<glm::vec3> points = {{-10, 5, 0}, {-50, -40, 0}, {-10, -90, 0},
                                           {140, 5, 0}, {185, -40, 0}, {140, -90, 0}};
    InUpdate([&] { Tween::LocalPath(t, points, 2.0f).SetEase(Ease::Linear).SetLoops(-1); });
    std::vector<glm::vec3> trail = {t.localPosition};
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        trail.push_back(t.localPosition);
    }
    // One loop ends here and the next begins; the curve is closed, so both are the same place and
    // either satisfies this.
    EXPECT_NEAR(glm::distance(trail.back(), glm::vec3(140, -90, 0)), 0.0f, 1e-2f);
    float shortest = 1e9f, longest = 0.0f;
    for (size_t k = 1; k < trail.size(); ++k) {
        shortest = std::min(shortest, glm::distance(trail[k - 1], trail[k]));
        longest = std::max(longest, glm::distance(trail[k - 1], trail[k]));
    }
    EXPECT_LT(longest / shortest, 1.03f);
    for (const glm::vec3& p : points) {
        float nearest = 1e9f;
        for (const glm::vec3& s : trail)
            nearest = std::min(nearest, glm::distance(s, p));
        // Each point lies on the curve between two samples, so the nearest is less than one step
        // away.
        EXPECT_LT(nearest, longest) << p.x << "," << p.y;
    }
}

TEST_F(TweenTest, ShakeEndsWhereItBegan) {
    t.localPosition = {3, 4, 5};
    t.SetLocalEulerAngles({0, 0, 20});
    const glm::quat rest = t.localRotation;
    bool moved = false, rotated = false;
    Tween::ShakePosition(t, 0.75f, glm::vec3(2.0f)).OnUpdate([&] {
        moved |= glm::distance(t.localPosition, glm::vec3(3, 4, 5)) > 0.5f;
    });
    Tween::ShakeRotation(t, 0.75f, {0, 0, 15}, {.vibrato = 15, .randomness = 90}).OnUpdate([&] {
        rotated |= std::abs(t.localEulerAngles().z - 20.0f) > 2.0f;
    });
    Frames(46);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(rotated);
    // Compared exactly: offsets piled up on the current position could leave a rounding error
    // behind.
    EXPECT_EQ(t.localPosition, glm::vec3(3, 4, 5));
    EXPECT_EQ(t.localRotation, rest);
    EXPECT_EQ(scene.System<engine::Tweens>().runningCount(), 0u);
}

TEST_F(TweenTest, TargetDestroyedEndsTheAnimationSilently) {
    GameObject* doomed = scene.CreateGameObject("doomed");
    bool completed = false, updatedAfter = false, gone = false;
    Tween tw = Tween::LocalMoveX(doomed->transform(), 5, 1)
                   .OnUpdate([&] { updatedAfter |= gone; })
                   .OnComplete([&] { completed = true; });
    Frames(5);
    scene.Destroy(doomed);
    Frames(1);
    // Set only after the tick that follows Destroy, so an update in that tick is not counted
    // against the tween.
    gone = true;
    GameObject* newcomer = scene.CreateGameObject("newcomer");  // may reuse the slot
    Frames(90);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfter);
    // A tween that knew only its target's slot could have moved the newcomer to 5 by now.
    EXPECT_EQ(newcomer->transform().localPosition.x, 0.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnAnimationAndStartOthersForTheNextFrame) {
    int updates = 0;
    // The callback is given a handle to its own tween, so it need not capture self.
    Tween self = Fill(gauge, 1, 1).OnUpdate([&](engine::TweenHandle me) {
        if (++updates == 3) me.Kill();
    });
    long long endFrame = -1, secondFirstFrame = -1;
    float secondFirstFraction = -1;
    Tween::LocalMoveX(t, 1, 0.1f).OnComplete([&] {
        endFrame = scene.clock().frameCount;
        // Made while tweens are being stepped, this one waits for the next frame, where its first
        // step is a whole frame: (1/60) / 0.5 is a fraction of 0.033.
        Tween::LocalMoveY(t, 1, 0.5f).OnUpdate([&](engine::TweenHandle me) {
            if (secondFirstFrame < 0) {
                secondFirstFrame = scene.clock().frameCount;
                secondFirstFraction = me.loopFraction();
            }
        });
    });
    Frames(30);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(secondFirstFrame, endFrame + 1);
    EXPECT_NEAR(secondFirstFraction, kFrame / 0.5f, 1e-5f);
}

TEST_F(TweenTest, CompleteFromItsOwnCallbackFinishesAfterTheStep) {
    int completions = 0;
    Fill(gauge, 4, 1).OnUpdate([](engine::TweenHandle me) { me.Complete(); }).OnComplete([&] {
        ++completions;
    });
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(gauge.fill, 4.0f);
}

// A setter acting on its own animation, once it has begun.
class SelfProbe : public engine::Component {
  public:
    enum class Act { Kill, Complete, Restart, AddUpdate };
    Act act = Act::Kill;
    Tween self;
    // -1 means the setter has not acted yet; the test requires more than 0 before it looks at the
    // outcome.
    float value = 0.0f, valueAtAct = -1.0f;
    int sets = 0, updates = 0;
    long long actFrame = -1;
};

TEST_F(TweenTest, ASetterActingOnItsOwnAnimationIsHonouredInThatStep) {
    using Act = SelfProbe::Act;
    for (Act act : {Act::Kill, Act::Complete, Act::Restart, Act::AddUpdate}) {
        SCOPED_TRACE(static_cast<int>(act));
        SelfProbe& p = *box->AddComponent<SelfProbe>();
        p.act = act;
        auto get = [](SelfProbe& q) { return q.value; };
        auto set = [](SelfProbe& q, float v) {
            q.value = v;
            if (++q.sets != 3) return;  // the first is From, the second begins it
            q.valueAtAct = v;
            q.actFrame = q.gameObject().scene()->clock().frameCount;
            switch (q.act) {
                case Act::Kill:
                    q.self.Kill();
                    break;
                case Act::Complete:
                    q.self.Complete();
                    break;
                case Act::Restart:
                    q.self.Restart();
                    break;
                case Act::AddUpdate:
                    q.self.OnUpdate([&q] { ++q.updates; });
                    break;
            }
        };
        // From writes while self is still empty, so the setter can't act on its own tween in that
        // first call.
        p.self = Tween::To(p, get, set, 10.0f, 1.0f).From(0.0f).SetEase(Ease::Linear);
        Frames(10);
        const long long since = scene.clock().frameCount - p.actFrame;
        ASSERT_GT(p.valueAtAct, 0.0f);
        switch (act) {
            case Act::Kill:
                EXPECT_FALSE(p.self.IsActive());
                EXPECT_EQ(p.value, p.valueAtAct);
                EXPECT_EQ(p.sets, 3);
                break;
            case Act::Complete:
                EXPECT_FALSE(p.self.IsActive());
                EXPECT_EQ(p.value, 10.0f);
                break;
            case Act::Restart:
                EXPECT_TRUE(p.self.IsActive());
                // Begun again at 0 in the step of the act, it then gains 10/60 a frame.
                EXPECT_NEAR(p.value, 10.0f * kFrame * static_cast<float>(since), 1e-3f);
                break;
            case Act::AddUpdate:
                EXPECT_TRUE(p.self.IsActive());
                // The callback added in mid-step already runs at the end of that step, hence one
                // more than the frames since.
                EXPECT_EQ(p.updates, since + 1);
                break;
        }
        // The restarted and the extended tween are still running here and must not go on into the
        // next case.
        p.self.Kill();
    }
}

TEST_F(TweenTest, AnErrorInACallbackIsReportedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    Fill(gauge, 1, 0.1f).OnComplete([] { throw std::runtime_error("no file found"); });
    Tween other = Tween::LocalMoveX(t, 1, 0.5f);
    Frames(10);
    // Put back before the ASSERT below, which may leave the test, because the sink writes to a
    // local vector.
    engine::Log::SetSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no file found"), std::string::npos);
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(gauge.fill, 1.0f);
}

TEST_F(TweenTest, YoyoLoopFractionRunsFromZeroToOneBothWays) {
    // The multiplier slider reads the elapsed fraction of the current swing.
    std::vector<float> fractions;
    InUpdate([&] {
        Fill(gauge, 1, 0.5f).SetLoops(2, LoopType::Yoyo).OnUpdate([&](engine::TweenHandle me) {
            fractions.push_back(me.loopFraction());
        });
    });
    Frames(60);
    // One call in the creating frame at elapsed 0, then 60 more.
    ASSERT_EQ(fractions.size(), 61u);
    EXPECT_NEAR(fractions[15], 0.5f, 1e-4f);  // out
    EXPECT_NEAR(fractions[45], 0.5f, 1e-4f);  // back
    // The fraction is time spent in the current loop, not the value: it ends at 1 while the fill
    // is back at 0.
    EXPECT_EQ(fractions.back(), 1.0f);
    EXPECT_EQ(gauge.fill, 0.0f);
}

TEST_F(TweenTest, TargetlessValuesAndLoopCallbacks) {
    float value = 0.0f;
    int passes = 0, done = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 360.0f, 0.25f)
        .From(0.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnLoopComplete([&] { ++passes; })
        .OnComplete([&] { ++done; });
    Frames(20);
    EXPECT_EQ(passes, 1);
    // A loop is 15 frames, so 20 are a third of the way into the second: 120.
    EXPECT_NEAR(value, 360.0f * (20 - 15) / 15, 1e-2f);
    Frames(30);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(done, 1);
    // The last loop stays at its end instead of jumping back to 0.
    EXPECT_EQ(value, 360.0f);
}

TEST_F(TweenTest, HandlesReadDeadOnceTheSceneIsGone) {
    Tween tw;
    {
        // A second scene beside the fixture's, gone at the closing brace, while the handle outside
        // the block remains.
        engine::Scene other;
        Transform& ot = other.CreateGameObject("x")->transform();
        tw = Tween::LocalMoveX(ot, 1, 1);
        EXPECT_TRUE(tw.IsActive());
    }
    EXPECT_FALSE(tw.IsActive());
    tw.Kill();  // harmless
    EXPECT_FALSE(Tween().IsActive());
}

}  // namespace
