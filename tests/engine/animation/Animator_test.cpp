#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/animation/AnimationFixture.h"

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::LoadError;
using engine::Scene;

namespace {

// Idle plays Wave at speed 0, so its time stands still while it waits for a parameter. Fall does
// not loop, which the check that it holds at its end needs. The trigger transition starts from any
// state and blends for 0.2 s; the blend test computes its angles from that number.
const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "trigger"},
    {"name": "Sit", "type": "bool"},
    {"name": "Mood", "type": "int", "default": 0}
  ],
  "rootNode": "Root",
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"file": "Clips", "animation": "Wave"}, "speed": 0},
    {"name": "Walk", "clip": {"file": "Clips", "animation": "Walk"}},
    {"name": "Wave", "clip": {"file": "Clips", "animation": "Wave"}},
    {"name": "Fall", "clip": {"file": "Clips", "animation": "Fall"}, "loop": false}
  ],
  "transitions": [
    {"fromAny": true, "to": "Walk", "duration": 0.2,
     "conditions": [{"parameter": "Go", "mode": "if"}]},
    {"from": "Idle", "to": "Fall", "conditions": [{"parameter": "Sit", "mode": "if"}]},
    {"from": "Idle", "to": "Wave",
     "conditions": [{"parameter": "Mood", "mode": "equals", "value": 2}]},
    {"from": "Wave", "to": "Idle", "exitTime": 1.0}
  ]
})";

// Collects the integer of each FeetTouch event in arrival order, so a test can check both how
// often and in what order they fired.
class Feet : public engine::Behaviour, public engine::AnimationEventReceiver {
  public:
    std::vector<int> touches;
    void OnAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName == "FeetTouch") touches.push_back(e.intParameter);
    }
};

// The importer mirrors x; a clip's z-turn of `degrees` reaches the node as its mirror.
glm::quat MirroredZ(float degrees) {
    // Negating y and z reverses a turn about y or z, so MirroredZ(45) is a turn of -45 degrees
    // about z. That is also why ArmAngle is expected to be negative below.
    glm::quat q(glm::radians(glm::vec3(0, 0, degrees)));
    return {q.w, q.x, -q.y, -q.z};
}

class AnimatorTest : public animation_test::ClipRootTest {
  protected:
    void SetUp() override {
        ClipRootTest::SetUp();
        WriteController("Figure", kController);
        figure = scene.CreateGameObject("Figure");
        hips = scene.CreateGameObject("Hips", figure);
        hips->transform().localPosition = {0, 0.42f, 0};
        arm = scene.CreateGameObject("ArmL", hips);
        leg = scene.CreateGameObject("LegL", hips);
        feet = figure->AddComponent<Feet>();
        animator = figure->AddComponent<Animator>();
        animator->SetController(AnimatorController::Load("Figure"));
    }

    float ArmAngle() const {
        // glm::angle gives no sign, so the z part of the axis supplies it: 45 degrees about -z
        // comes out as -45. It is meant for turns about z alone.
        return glm::degrees(glm::angle(arm->transform().localRotation)) *
               (glm::axis(arm->transform().localRotation).z < 0 ? -1.0f : 1.0f);
    }

    Scene scene;
    GameObject *figure = nullptr, *hips = nullptr, *arm = nullptr, *leg = nullptr;
    Feet* feet = nullptr;
    Animator* animator = nullptr;
};

// The state name is already the target 0.1 s after the parameter changes, even for Walk, whose
// blend lasts 0.2 s: currentStateName names the state being entered.
TEST_F(AnimatorTest, EachParameterKindLeadsItsTransitionAndATriggerIsUsedUp) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"trigger", [](Animator& a) { a.SetTrigger("Go"); }, "Walk"},
        {"bool", [](Animator& a) { a.SetBool("Sit", true); }, "Fall"},
        {"int", [](Animator& a) { a.SetInteger("Mood", 2); }, "Wave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameters outlive a case, so each round resets them: a Sit left true by the second case
        // would send Idle to Fall at once in the third. Mood 1 also shows that a nonzero value
        // other than 2 does not meet the condition.
        animator->Play("Idle", 0, 0.0f);
        animator->SetBool("Sit", false);
        animator->SetInteger("Mood", 1);
        animator->Advance(0.1f);
        EXPECT_EQ(animator->currentStateName(), "Idle");
        c.set(*animator);
        animator->Advance(0.1f);
        EXPECT_EQ(animator->currentStateName(), c.state);
    }
    EXPECT_FALSE(animator->GetBool("Go"));  // used up by the transition it started
    // Parameters of another type, or unknown ones, change nothing.
    animator->SetInteger("Sit", 1);
    animator->SetBool("Nobody", true);
    // Sit was last set to false, so true here would mean that SetInteger had written to a bool.
    EXPECT_FALSE(animator->GetBool("Sit"));
}

TEST_F(AnimatorTest, ABlendMixesTheOldPoseIntoTheNewAndAnExitTimeReturns) {
    animator->Play("Wave", 0, 0.5f);  // arm at 45
    animator->Advance(0.0f);
    EXPECT_NEAR(ArmAngle(), -45.0f, 0.01f);
    animator->SetTrigger("Go");
    animator->Advance(0.1f);  // halfway into Walk (arm 0.1 * 180 = 18) from Wave at 0.6 (54)
    EXPECT_TRUE(animator->isInTransition());
    // The old state keeps running during the blend, from 0.5 to 0.6. Equal weights then give -36
    // degrees; a Wave frozen at 45 would give -31.5, well outside the tolerance.
    EXPECT_NEAR(ArmAngle(), -(54.0f + 18.0f) / 2.0f, 0.5f);
    animator->Advance(0.15f);
    EXPECT_FALSE(animator->isInTransition());

    animator->Play("Wave", 0, 0.0f);
    animator->Advance(0.9f);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    // 0.9 + 0.2 = 1.1 passes the exit time of 1.0. The step of zero lets the change show on the
    // step after the crossing without adding time.
    animator->Advance(0.2f);
    animator->Advance(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A pose that stands still (a stopped state, a clip held at its end) is sampled once, yet
// every frame still puts it on the figure, and a new time or state is posed at once.
TEST_F(AnimatorTest, AHeldPoseStaysOnTheFigureAndANewTimeIsPosed) {
    animator->Play("Idle", 0, 0.5f);  // Wave stopped at 0.5: arm at 45
    animator->Advance(0.1f);
    animator->Advance(0.1f);
    EXPECT_NEAR(ArmAngle(), -45.0f, 0.01f);
    arm->transform().localRotation = glm::quat(1, 0, 0, 0);  // code moves the bone
    animator->Advance(0.1f);
    EXPECT_NEAR(ArmAngle(), -45.0f, 0.01f);
    animator->Play("Idle", 0, 0.25f);
    animator->Advance(0.1f);
    EXPECT_NEAR(ArmAngle(), -22.5f, 0.01f);

    animator->Play("Fall", 0, 1.0f);  // held at its end: hips down to 0
    animator->Advance(0.1f);
    hips->transform().localPosition.y = 5.0f;
    animator->Advance(0.1f);
    EXPECT_NEAR(hips->transform().localPosition.y, 0.0f, 1e-5f);
    animator->Play("Fall", 0, 0.5f);
    animator->Advance(0.0f);
    EXPECT_NEAR(hips->transform().localPosition.y, 0.21f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsToANormalizedTimeOnTheOneLayer) {
    animator->Play("Wave", 0, 0.5f);
    animator->Advance(0.0f);
    EXPECT_EQ(animator->currentStateName(), "Wave");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_NEAR(ArmAngle(), -45.0f, 0.01f);
    // Step keys hold: the leg is up from 0.5 on.
    EXPECT_FLOAT_EQ(leg->transform().localPosition.y, 1.0f);
    // Layer -1 is accepted like layer 0; 0.25 lies before the leg's step at 0.5, so y is back to
    // 0.
    animator->Play("Wave", -1, 0.25f);
    animator->Advance(0.0f);
    EXPECT_FLOAT_EQ(leg->transform().localPosition.y, 0.0f);

    animator->Play("Walk", 1, 0.0f);  // there is no layer 1
    animator->Play("Nowhere", 0, 0.0f);
    EXPECT_EQ(animator->currentStateName(), "Wave");

    animator->Play("Fall", 0, 1.0f);
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);  // a clip that does not loop holds
    EXPECT_NEAR(hips->transform().localPosition.y, 0.0f, 1e-5f);
}

TEST_F(AnimatorTest, AnEventFiresOncePerPassEvenWhenAFrameSkipsIt) {
    animator->Play("Walk", 0, 0.0f);
    animator->Advance(0.2f);
    EXPECT_TRUE(feet->touches.empty());
    animator->Advance(0.7f);  // 0.2 -> 0.9: over both touches in one frame
    EXPECT_EQ(feet->touches, (std::vector<int>{1, 2}));
    animator->Advance(0.0f);
    animator->Advance(0.05f);
    EXPECT_EQ(feet->touches.size(), 2u);
    animator->Advance(2.0f);  // 0.95 -> 2.95: two more passes
    EXPECT_EQ(feet->touches, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    // Playback speed scales the clip's time: at 4, 0.1 s of scene time is 0.4 of the clip.
    animator->SetSpeed(4.0f);
    animator->Advance(0.1f);  // 2.95 -> 3.35: the left foot once
    // 3.35 lies between the two touches of the fourth pass, so one event arrives: 2 + 4 + 1 = 7.
    EXPECT_EQ(feet->touches.back(), 1);
    EXPECT_EQ(feet->touches.size(), 7u);
    // A negative speed ends up as 0, so it does not run the clip backwards.
    animator->SetSpeed(-3.0f);
    EXPECT_EQ(animator->speed(), 0.0f);
}

TEST_F(AnimatorTest, RootMotionCarriesTheObjectAlongItsFacing) {
    // Half a turn about y points the figure's forward from +z to -z, so the 3 units are taken off
    // z while x stays at its starting 1.
    figure->transform().SetLocalEulerAngles({0, 180, 0});
    figure->transform().localPosition = {1, 0, 0};
    animator->applyRootMotion = true;
    animator->Play("Walk", 0, 0.0f);
    for (int i = 0; i < 30; ++i)
        animator->Advance(0.05f);  // 1.5 s: 3 units, over a loop's end
    EXPECT_NEAR(figure->transform().localPosition.x, 1.0f, 1e-4f);
    EXPECT_NEAR(figure->transform().localPosition.z, -3.0f, 1e-4f);

    animator->applyRootMotion = false;
    for (int i = 0; i < 10; ++i)
        animator->Advance(0.05f);
    EXPECT_NEAR(figure->transform().localPosition.z, -3.0f, 1e-4f);
}

TEST_F(AnimatorTest, SamplingRunsAfterUpdateAndBeforeLateUpdate) {
    struct Probe : engine::Behaviour {
        engine::Transform* target = nullptr;
        // inLate starts as no rotation, so the check for 45 degrees fails if LateUpdate does not
        // run.
        glm::quat inUpdate{1, 0, 0, 0}, inLate{1, 0, 0, 0};
        void Update() override { inUpdate = target->localRotation; }
        void LateUpdate() override { inLate = target->localRotation; }
    };
    auto* probe = figure->AddComponent<Probe>();
    probe->target = &arm->transform();
    animator->Play("Wave", 0, 0.0f);
    // The first tick poses Wave at time 0, the second moves it on by 0.5 s. Update in the second
    // tick still sees the unturned arm, while LateUpdate sees it turned by 45 degrees, so sampling
    // lies between them.
    scene.Tick(0.0);
    scene.Tick(0.5);
    EXPECT_EQ(probe->inUpdate, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(glm::dot(probe->inLate, MirroredZ(45.0f)), 1.0f, 1e-5f);
    EXPECT_EQ(scene.System<engine::AnimationSystem>().count(), 1u);
    animator->SetEnabled(false);
    EXPECT_EQ(scene.System<engine::AnimationSystem>().count(), 0u);
}

// Figures sampled by the animation system share a clip's samples only at the same clip
// time: the same clip at another time, or another clip at the same time, is posed as its own.
TEST_F(AnimatorTest, FiguresShareSamplesOnlyOfTheSameClipAtTheSameTime) {
    struct Figure {
        const char* state;
        float at;          // normalized
        float degrees[2];  // the arm after 0.25 s, then after 0.5 s
        GameObject* arm = nullptr;
    };
    Figure figures[] = {{"Wave", 0.0f, {22.5f, 45.0f}},
                        {"Wave", 0.25f, {45.0f, 67.5f}},
                        {"Wave", 0.0f, {22.5f, 45.0f}},
                        {"Walk", 0.0f, {45.0f, 90.0f}}};
    for (Figure& f : figures) {
        GameObject* root = scene.CreateGameObject("Other");
        f.arm = scene.CreateGameObject("ArmL", scene.CreateGameObject("Hips", root));
        auto* a = root->AddComponent<Animator>();
        a->SetController(AnimatorController::Load("Figure"));
        a->Play(f.state, 0, f.at);
    }
    scene.Tick(0.0);
    for (int frame = 0; frame < 2; ++frame) {
        scene.Tick(0.25);
        for (const Figure& f : figures) {
            SCOPED_TRACE(std::string(f.state) + " from " + std::to_string(f.at));
            const glm::quat q = f.arm->transform().localRotation;
            EXPECT_NEAR(glm::dot(q, MirroredZ(f.degrees[frame])), 1.0f, 1e-5f);
        }
        EXPECT_EQ(figures[0].arm->transform().localRotation,
                  figures[2].arm->transform().localRotation);
    }
}

TEST_F(AnimatorTest, AFaultyControllerIsRefusedNamingTheFault) {
    // Clips are looked up during Parse, so an absent file or animation is found here and not at
    // playback. The last text also has no states, yet the parameter's type is what gets reported,
    // so parameters are checked first.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"parameters": [], "states": [], "transitions": []})", "at least one state"},
        {R"({"parameters": [], "transitions": [],
             "states": [{"name": "A", "clip": {"file": "Clips", "animation": "Swim"}}]})",
         "no animation \"Swim\""},
        {R"({"parameters": [], "transitions": [],
             "states": [{"name": "A", "clip": {"file": "Nothing", "animation": "Walk"}}]})",
         "Nothing.glb"},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}],
             "states": [{"name": "A", "clip": {"file": "Clips", "animation": "Walk"}}],
             "transitions": [{"fromAny": true, "to": "A",
               "conditions": [{"parameter": "Go", "mode": "equals", "value": 1}]}]})",
         "does not fit"},
        {R"({"parameters": [],
             "states": [{"name": "A", "clip": {"file": "Clips", "animation": "Walk"}}],
             "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "names no state"},
        {R"({"parameters": [{"name": "N", "type": "float"}], "states": [], "transitions": []})",
         "\"trigger\", \"bool\" or \"int\""},
    };
    for (auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        try {
            AnimatorController::Parse(text, "Bad.controller");
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(AnimatorController::Load("Missing"), LoadError);
}

}  // namespace
