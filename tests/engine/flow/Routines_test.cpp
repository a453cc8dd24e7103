/*
 * Checks the coroutine sequences and named delayed calls that behaviours start through Routines.
 * Start runs a sequence at once up to its first wait; later steps happen inside the scene's Tick,
 * after the Update callbacks, until the sequence ends, fails, is stopped or loses its owner. A
 * handle from Start tells whether it is still running. Waits are measured by the scene's clock, so
 * the tests count frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/flow/Routines.h"

using engine::Behaviour;
using engine::NextFrame;
using engine::Routine;
using engine::Routines;
using engine::Scene;
using engine::WaitSeconds;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// While the screen is held it acts in Update and re-arms itself after a wait, the way the
// game sends people off.
class Repeater : public Behaviour {
  public:
    // Frame numbers at which Update acted; the test looks at the gaps between them.
    std::vector<long long> actedOn;
    float delay = 0.085f;
    void Update() override {
        if (!gameObject().scene()->input().held() || busy) return;
        busy = true;
        actedOn.push_back(gameObject().scene()->clock().frameCount);
        Routines::Of(*this).Start(*this, Rearm());
    }

  private:
    // Set before the sequence is started and cleared when its wait is over; in between, Update
    // does nothing.
    bool busy = false;
    Routine Rearm() {
        co_await WaitSeconds{delay};
        busy = false;
    }
};

// 0.085 s is 5.1 frames, so the wait ends in the sixth frame after acting. Sequences are stepped
// after Update, so the next Update to find busy cleared is in the seventh. Acting in frames 1, 8,
// 15 and so on to 57 makes nine times in 60 frames.
TEST(RoutinesTest, HeldRepeaterWithAn85msWaitActsEverySevenFrames) {
    Scene scene;
    auto* r = scene.CreateGameObject("r")->AddComponent<Repeater>();
    scene.input().FeedPointerDown({0, 0});
    for (int i = 0; i < 60; ++i)
        scene.Tick(kFrame);
    ASSERT_GE(r->actedOn.size(), 8u);
    for (size_t i = 1; i < r->actedOn.size(); ++i)
        EXPECT_EQ(r->actedOn[i] - r->actedOn[i - 1], 7) << "gap " << i;
}

TEST(RoutinesTest, WaitResumesInTheFirstFrameThatReachesIt) {
    // A wait of exactly k frames resumes k frames later despite float sums of 1/60.
    struct Waiter : Behaviour {
        long long resumedOn = -1;
        double seconds = 0;
        Routine Run() {
            co_await WaitSeconds{seconds};
            resumedOn = gameObject().scene()->clock().frameCount;
        }
    };
    // Seconds and the frames they take. A part of a frame counts as a whole one, 0.085 s being 5.1
    // frames and so 6, and a wait of zero still lasts until the next frame.
    const std::pair<double, int> cases[] = {{0.1, 6}, {0.5, 30}, {1.0, 60}, {0.085, 6}, {0.0, 1}};
    for (auto [seconds, frames] : cases) {
        Scene scene;
        auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
        w->seconds = seconds;
        scene.Tick(kFrame);  // started during frame 1
        Routines::Of(*w).Start(*w, w->Run());
        // The bound ends the loop if the wait does not resume; the longest case needs 60 frames.
        for (int i = 0; i < 80 && w->resumedOn < 0; ++i)
            scene.Tick(kFrame);
        EXPECT_EQ(w->resumedOn, 1 + frames) << seconds << " s";
    }
}

TEST(RoutinesTest, StartRunsUpToTheFirstWaitAndCannotRestart) {
    Scene scene;
    struct Owner : Behaviour {
        std::vector<std::string> steps;
        Routine Run() {
            steps.push_back("first");
            co_await NextFrame{};
            steps.push_back("second");
        }
    };
    auto* o = scene.CreateGameObject("o")->AddComponent<Owner>();
    Routine r = o->Run();
    EXPECT_TRUE(o->steps.empty()) << "made suspended";
    auto& routines = Routines::Of(*o);
    // Passed as a named object and not as a temporary, so that the test can try it again and ask
    // it whether it is done.
    engine::RoutineHandle h = routines.Start(*o, r);
    EXPECT_EQ(o->steps, std::vector<std::string>{"first"});
    EXPECT_TRUE(routines.IsRunning(h));
    EXPECT_THROW(routines.Start(*o, r), std::logic_error);
    scene.Tick(kFrame);
    EXPECT_EQ(o->steps, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(routines.IsRunning(h));
    EXPECT_TRUE(r.done());
    EXPECT_THROW(routines.Start(*o, r), std::logic_error) << "a finished one either";
}

TEST(RoutinesTest, StoppedByHandleOrByTheOwnersDestruction) {
    Scene scene;
    struct Owner : Behaviour {
        int ticks = 0;
        Routine Loop() {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    auto* a = scene.CreateGameObject("a")->AddComponent<Owner>();
    auto* b = scene.CreateGameObject("b")->AddComponent<Owner>();
    // One Routines serves both owners, as they live in the same scene.
    auto& routines = Routines::Of(*a);
    auto ha = routines.Start(*a, a->Loop());
    routines.Start(*b, b->Loop());
    scene.Tick(kFrame);
    // One pass ran inside Start and one in the Tick.
    EXPECT_EQ(a->ticks, 2);
    routines.Stop(ha);
    scene.Destroy(&b->gameObject());
    scene.Tick(kFrame);  // b is destroyed at the end of this frame, after it ticked
    EXPECT_EQ(a->ticks, 2);
    scene.Tick(kFrame);
    // Neither the stopped sequence nor the one whose owner was destroyed may stay behind in the
    // list.
    EXPECT_EQ(routines.pendingCount(), 0u);
}

TEST(RoutinesTest, NamedDelayedCallsRunOnceAndCancelByName) {
    Scene scene;
    auto* owner = scene.CreateGameObject("o")->AddComponent<Behaviour>();
    auto& routines = Routines::Of(*owner);
    std::vector<std::string> ran;
    routines.Invoke(*owner, "Hide", 0.05f, [&] { ran.push_back("Hide"); });
    routines.Invoke(*owner, "Show", 0.05f, [&] { ran.push_back("Show"); });
    routines.Invoke(*owner, "Show", 0.1f, [&] { ran.push_back("Show2"); });
    EXPECT_TRUE(routines.IsInvoking(*owner, "Show"));
    // The name covers both pending calls, the one at 0.05 s and the one at 0.1 s. "Hide" has the
    // same owner and is left alone.
    routines.CancelInvoke(*owner, "Show");
    EXPECT_FALSE(routines.IsInvoking(*owner, "Show"));
    // Ten frames are 0.167 s, past both delays, so a call that escaped the cancelling would show
    // up.
    for (int i = 0; i < 10; ++i)
        scene.Tick(kFrame);
    EXPECT_EQ(ran, std::vector<std::string>{"Hide"});
}

TEST(RoutinesTest, AnErrorInsideASequenceEndsItAndIsReported) {
    Scene scene;
    struct Owner : Behaviour {
        bool after = false;
        Routine Fails() {
            // This wait puts the error into a Tick instead of the Start call.
            co_await NextFrame{};
            throw std::runtime_error("no such level");
            after = true;
        }
    };
    auto* o = scene.CreateGameObject("o")->AddComponent<Owner>();
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    Routines::Of(*o).Start(*o, o->Fails());
    scene.Tick(kFrame);
    // A second frame shows that the failed sequence is not resumed and its error not reported
    // again.
    scene.Tick(kFrame);
    engine::Log::SetSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no such level"), std::string::npos);
    EXPECT_FALSE(o->after);
}

}  // namespace

namespace {

// A sequence that ended earlier in this frame's step reads as ended to the ones after it.
TEST(RoutinesTest, SequenceThatEndedThisStepIsNotRunning) {
    Scene scene;
    struct Owner : Behaviour {
        engine::RoutineHandle other;
        // Starts as true, so false at the end proves that the question was asked and answered.
        bool sawRunning = true;
        Routine Once() { co_await NextFrame{}; }
        Routine Watch() {
            co_await NextFrame{};
            sawRunning = Routines::Of(*this).IsRunning(other);
        }
    };
    auto* o = scene.CreateGameObject("o")->AddComponent<Owner>();
    auto& routines = Routines::Of(*o);
    // Started ahead of Watch, so it is stepped first and has just ended when Watch asks. The
    // handle must be stored before Watch gets that far.
    o->other = routines.Start(*o, o->Once());
    routines.Start(*o, o->Watch());
    scene.Tick(kFrame);
    EXPECT_FALSE(o->sawRunning);
}

// Stopping a sequence from inside its own first step, which runs within Start, stops it.
TEST(RoutinesTest, StoppingItselfDuringItsFirstStepStopsIt) {
    Scene scene;
    struct Owner : Behaviour {
        int steps = 0;
        Routine Run() {
            ++steps;
            // Called while Start has not yet returned. The body still runs on to its next wait,
            // but is not resumed from there, so the count stays at 1.
            Routines::Of(*this).StopAll(*this);
            co_await NextFrame{};
            ++steps;
        }
    };
    auto* o = scene.CreateGameObject("o")->AddComponent<Owner>();
    auto& routines = Routines::Of(*o);
    engine::RoutineHandle h = routines.Start(*o, o->Run());
    EXPECT_FALSE(routines.IsRunning(h));
    scene.Tick(kFrame);
    EXPECT_EQ(o->steps, 1);
}

}  // namespace
