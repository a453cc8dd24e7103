/*
 * Runs tween sequences in a live scene and checks where their shared timeline puts each part. A
 * test chains parts into a Sequence, then ticks the scene; no call starts it, and the handle may
 * be dropped while it plays. Frames ticks by 1/60 s, so times can be counted in frames, such as 45
 * for 0.75 s. The fixture holds the two animated objects and a log in which callbacks leave their
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Transform;
using engine::Tween;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The part of an image that animations touch.
class Tint : public engine::Component {
  public:
    float alpha = 1.0f;
};

Tween Fade(Tint& tint, float to, float duration) {
    return Tween::To(
        tint, [](Tint& t) { return t.alpha; }, [](Tint& t, float a) { t.alpha = a; }, to, duration);
}

class SequenceTest : public ::testing::Test {
  protected:
    // Declared first, because the references below are initialised from it in this order.
    engine::Scene scene;
    Transform& finger = scene.CreateGameObject("Finger")->transform();
    engine::GameObject* areaObject = scene.CreateGameObject("Area");
    Transform& area = areaObject->transform();
    Tint& areaTint = *areaObject->AddComponent<Tint>();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(kFrame);
    }

    // The hold-to-play hint: a 3.125 s cycle, every ease in-out-sine.
    Sequence HoldToPlay() {
        // The second half of the timeline ends at y = -40, not at this 0, so each restart has to
        // put y back itself.
        finger.localPosition = {35, 0, 0};
        finger.localScale = glm::vec3(1.25f);
        area.localScale = glm::vec3(1.25f);
        areaTint.alpha = 0.0f;
        auto e = [](Tween tw) { return tw.SetEase(Ease::InOutSine); };
        Sequence s = Sequence::Create();
        // Join starts beside the last appended part; Append starts after everything so far. The
        // first group runs from 0.5 to 2.0 s, set by its longest joins, the pause ends at 2.375,
        // and the last group's 0.75 s brings the cycle to 3.125.
        s.AppendInterval(0.5f)
            .Append(e(Tween::LocalMoveY(finger, -60, 0.5f)))
            .Join(e(Tween::LocalRotate(finger, {-30, 0, 10}, 0.5f)))
            .Join(e(Tween::Scale(finger, 1.15f, 0.5f)))
            .Join(e(Tween::Scale(area, 1.0f, 1.5f)))
            .Join(e(Fade(areaTint, 0.75f, 1.5f)))
            .AppendInterval(0.375f)
            .Append(e(Tween::LocalRotate(finger, {0, 0, 0}, 0.5f)))
            .Join(e(Tween::LocalMoveY(finger, -40, 0.5f)))
            .Join(e(Tween::Scale(finger, 1.25f, 0.5f)))
            .Join(e(Fade(areaTint, 0.0f, 0.75f)))
            .Join(e(Tween::Scale(area, 1.25f, 0.75f)));
        s.SetId("HoldToPlayAnimSeq").SetLoops(-1);
        return s;
    }

    struct Pose {
        glm::vec3 fingerPosition, fingerScale, areaScale;
        glm::quat fingerRotation;
        float areaAlpha;
    };
    Pose Now() const {
        // Filled by position: the first three are all vec3, so a swap would still compile.
        return {finger.localPosition, finger.localScale, area.localScale, finger.localRotation,
                areaTint.alpha};
    }
    static void ExpectNear(const Pose& a, const Pose& b, float tolerance) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(a.fingerPosition[k], b.fingerPosition[k], tolerance) << k;
            EXPECT_NEAR(a.fingerScale[k], b.fingerScale[k], tolerance) << k;
            EXPECT_NEAR(a.areaScale[k], b.areaScale[k], tolerance) << k;
        }
        // q and -q are one rotation, hence the absolute value. With a tolerance of 0 the dot
        // product must be exactly 1.
        EXPECT_NEAR(std::abs(glm::dot(a.fingerRotation, b.fingerRotation)), 1.0f, tolerance);
        EXPECT_NEAR(a.areaAlpha, b.areaAlpha, tolerance);
    }
};

TEST_F(SequenceTest, RestartLoopKeepsItsPhaseOverAHundredCycles) {
    Sequence s = HoldToPlay();
    const Pose rest = Now();
    EXPECT_FLOAT_EQ(s.duration(), 3.125f);
    Frames(45);  // 0.75 s into the first cycle
    const Pose first = Now();
    EXPECT_NE(first.fingerPosition.y, rest.fingerPosition.y);
    Frames(143);  // 3.1333 s: the second cycle's pause, back to where the first began
    ExpectNear(Now(), rest, 1e-4f);
    // A cycle is 187.5 frames. If each restart dropped the part of a frame left over, a cycle
    // would take 188 frames and a hundred of them would end 50 frames late.
    Frames(18750 - 143);  // 100 cycles after the first sample
    EXPECT_EQ(s.completedLoops(), 100);
    ExpectNear(Now(), first, 1e-2f);
}

TEST_F(SequenceTest, RestartThenKillLeavesEveryPartWhereItStarted) {
    HoldToPlay();
    const Pose rest = Now();
    Frames(150);  // 2.5 s: in the cycle's second half
    // Restart writes the starting values within the call, and Kill then leaves them. Kill alone
    // would freeze the parts halfway.
    EXPECT_EQ(Tween::Restart("HoldToPlayAnimSeq"), 1);
    EXPECT_EQ(Tween::Kill("HoldToPlayAnimSeq"), 1);
    ExpectNear(Now(), rest, 0.0f);
    Frames(60);
    ExpectNear(Now(), rest, 0.0f);
}

TEST_F(SequenceTest, ALongFramePlaysEveryPartInOrderWithoutDrift) {
    Sequence s = Sequence::Create();
    s.Append(Fade(areaTint, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
         log.push_back("fade");
     }))
        .AppendCallback([&] { log.push_back("callback at " + std::to_string(areaTint.alpha)); })
        .Append(Tween::LocalMoveX(finger, 10, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            log.push_back("move");
        }));
    s.OnComplete([&] { log.push_back("sequence"); });
    scene.Tick(0.4f);
    EXPECT_NEAR(areaTint.alpha, 0.2f, 1e-5f);
    scene.Tick(0.4f);  // 0.8 s: the fade ends, the callback runs, the move is 0.3 s in
    // The printed 0.000000 shows that the fade wrote its end value before the callback ran, though
    // both fell inside one tick.
    EXPECT_EQ(log, (std::vector<std::string>{"fade", "callback at 0.000000"}));
    EXPECT_NEAR(finger.localPosition.x, 6.0f, 1e-4f);
    scene.Tick(0.4f);
    EXPECT_EQ(finger.localPosition.x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"fade", "callback at 0.000000", "move", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveX(finger, 10, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(finger, 20, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    Frames(60);  // the end of the way out
    EXPECT_NEAR(finger.localPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(finger.localPosition.y, 20.0f, 1e-4f);
    Frames(15);  // a quarter back: y halfway down, x still at its end
    EXPECT_NEAR(finger.localPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(finger.localPosition.y, 10.0f, 1e-3f);
    // Now three quarters back: y was undone in the first half, and x has gone half its way from 10
    // to 0.
    Frames(30);
    EXPECT_NEAR(finger.localPosition.x, 5.0f, 1e-3f);
    EXPECT_EQ(finger.localPosition.y, 0.0f);
    Frames(15);
    EXPECT_EQ(finger.localPosition, glm::vec3(0.0f));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksRunOnEveryCycleInTimeOrder) {
    Sequence s = Sequence::Create();
    // Added last to first, yet the log has to follow their times. The one at 0.5 s sits on the
    // cycle's end and must run before the loop callback.
    s.AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("end"); })
        .InsertCallback(0.25f, [&] { log.push_back("middle"); })
        .InsertCallback(0.0f, [&] { log.push_back("start"); });
    s.SetLoops(2).OnLoopComplete([&] { log.push_back("loop"); });
    // Two cycles are 60 frames; the extra one takes up rounding.
    Frames(61);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "middle", "end", "loop", "start", "middle",
                                             "end", "loop"}));
}

TEST_F(SequenceTest, KillingAPartsTargetLeavesTheRestRunning) {
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveX(finger, 10, 0.5f)).Join(Tween::Scale(area, 2.0f, 0.5f));
    Frames(10);
    // Reaches inside the sequence and counts the one part, not the sequence holding it.
    EXPECT_EQ(Tween::Kill(finger), 1);
    const float stopped = finger.localPosition.x;
    Frames(30);
    EXPECT_EQ(finger.localPosition.x, stopped);
    EXPECT_EQ(area.localScale, glm::vec3(2.0f));
}

TEST_F(SequenceTest, APartMayKillItsSequence) {
    Sequence s = Sequence::Create();
    s.Append(Tween::LocalMoveX(finger, 10, 0.25f).OnComplete([&] { s.Kill(); }))
        .Append(Tween::Scale(area, 2.0f, 0.25f))
        .OnComplete([&] { log.push_back("sequence"); });
    Frames(60);
    // The part had written its end before its callback; killing there keeps the next part from
    // starting and the sequence's own callback from running.
    EXPECT_EQ(finger.localPosition.x, 10.0f);
    EXPECT_EQ(area.localScale, glm::vec3(1.0f));
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, CompleteByIdPlaysToTheEndAtOnce) {
    // The floating text's way out: fade and move together, then note that it is over.
    areaTint.alpha = 1.0f;
    Sequence s = Sequence::Create();
    s.Append(Fade(areaTint, 0.0f, 0.35f)).Join(Tween::LocalMoveY(area, 50.0f, 0.35f));
    s.SetId("FloatOutro").SetDelay(1.0f).OnComplete([&] { log.push_back("over"); });
    Frames(3);
    EXPECT_EQ(areaTint.alpha, 1.0f);  // still in its delay
    // Skips what is left of the 1 s delay too, and runs the callback within the call: no tick
    // comes between.
    EXPECT_EQ(Tween::Complete("FloatOutro"), 1);
    EXPECT_EQ(areaTint.alpha, 0.0f);
    EXPECT_EQ(area.localPosition.y, 50.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"over"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequencesNest) {
    Sequence inner = Sequence::Create();
    inner.Append(Tween::LocalMoveX(finger, 4, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveX(finger, 8, 0.25f).SetEase(Ease::Linear));
    Sequence outer = Sequence::Create();
    outer.Append(Tween::Scale(area, 3.0f, 0.5f)).Append(inner);
    EXPECT_FLOAT_EQ(outer.duration(), 1.0f);
    Frames(45);
    EXPECT_EQ(area.localScale, glm::vec3(3.0f));
    // 0.75 s is 0.25 s into the inner timeline, so its first move has ended at 4. Had it also run
    // on a clock of its own, x would be at 8 already.
    EXPECT_NEAR(finger.localPosition.x, 4.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(finger.localPosition.x, 8.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

}  // namespace
