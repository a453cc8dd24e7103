/*
 * Ticks small scenes at 60 frames per second and checks how characters animate, blink, climb, fall
 * and leave footprints. The animator and blink tests build bare objects or copies of the player
 * prefab, and EnemyTest sets up one rival with a person and a wagon to touch it. FootprintTest
 * loads the whole game scene, because the print's template lives there. Requests such as
 * SetAnimation or EnemyStart only begin something, so the results are read from animator states
 * and transforms after enough frames have run.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/AnimationEventController.h"
#include "game/characters/CharAnimator.h"
#include "game/characters/Enemy.h"
#include "game/characters/EyeBlink.h"
#include "game/data/ResourceLoader.h"
#include "tests/game/core/GameWorld.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A character on the game's own controller, without managers.
struct Figure {
    engine::GameObject* go;
    engine::Animator* animator;
    CharAnimator* chars;
};

// The Animator goes on before CharAnimator, which takes the one on its own object as its animator.
// The scene owns everything the returned pointers refer to.
Figure MakeFigure(engine::Scene& scene, const std::string& name = "Figure") {
    engine::GameObject* go = scene.CreateGameObject(name);
    auto* a = go->AddComponent<engine::Animator>();
    a->SetController(engine::AnimatorController::Load("Animations/Character"));
    auto* c = go->AddComponent<CharAnimator>();
    return {go, a, c};
}

void RunFor(engine::Scene& scene, double seconds) {
    // The small slack absorbs the rounding error that adds up in t; without it 0.1 s could run a
    // seventh tick instead of six.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame)
        scene.Tick(kFrame);
}

TEST(CharAnimatorTest, ARepeatIsIgnoredAndANewRequestClearsTheOldTrigger) {
    engine::Scene scene;
    Figure f = MakeFigure(scene);
    ASSERT_EQ(f.chars->animator.get(), f.animator);
    f.chars->SetAnimation(AnimationType::Run, -1, true, false, false);
    EXPECT_TRUE(f.animator->GetBool("Running"));  // pending until the next sampling
    // No frame has run yet, so "Running" is still waiting. If it were left set, the next sampling
    // would find two requests at once.
    f.chars->SetAnimation(AnimationType::Idle, -1, true, false, false);
    EXPECT_FALSE(f.animator->GetBool("Running"));
    EXPECT_TRUE(f.animator->GetBool("Idle"));
    RunFor(scene, 0.1);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");

    f.chars->SetAnimation(AnimationType::Run, -1, true, false, false);
    RunFor(scene, 0.3);
    EXPECT_EQ(f.animator->currentStateName(), "Running");
    float before = f.animator->normalizedTime();
    f.chars->SetAnimation(AnimationType::Run, -1, true, false, false);  // already current
    // A repeat must not even set the trigger: left pending, it could restart the run later.
    EXPECT_FALSE(f.animator->GetBool("Running"));
    RunFor(scene, 0.1);
    EXPECT_GT(f.animator->normalizedTime(), before);  // not restarted
    EXPECT_EQ(f.chars->currentAnimationType(), AnimationType::Run);
}

TEST(CharAnimatorTest, CopiesOfOneTemplateDrawTheirOwnDeathAndKeepIt) {
    // A fixed seed makes the draws repeatable, so the checks for more than one death and dance
    // cannot fail by chance on some runs.
    engine::Random::Seed(7);
    engine::Scene scene;
    auto player = ResourceLoader::LoadPrefab("Prefabs/Player/Player");
    std::set<std::string> deaths, dances;
    for (int i = 0; i < 12; ++i) {
        CharAnimator* c = engine::Instantiate(*player)->GetComponent<CharAnimator>();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->animator.get(), nullptr);
        const std::string death = c->animations().at(AnimationType::Death).animName();
        deaths.insert(death);
        dances.insert(c->animations().at(AnimationType::Dance).animName());
        ASSERT_EQ(death.substr(0, 5), "Death");
        // The sixth character is the variant's digit, so the names run from "Death1" to "Death4".
        ASSERT_GE(death[5], '1');
        ASSERT_LE(death[5], '4');
        // The same character always falls the same way.
        c->SetAnimation(AnimationType::Death, -1, true, false, false);
        EXPECT_EQ(c->animations().at(AnimationType::Death).animName(), death);
        EXPECT_TRUE(c->animator->GetBool(death));
        // Asking for an animation leaves the table at its seven types.
        EXPECT_EQ(c->animations().size(), 7u);
    }
    // If the template drew once and its copies inherited the result, both sets would hold a single
    // name.
    EXPECT_GT(deaths.size(), 1u);
    EXPECT_GT(dances.size(), 1u);
}

TEST(EyeBlinkTest, FirstBlinkAfterASecondThenEveryOneToFourSecondsLastingPointFour) {
    engine::Scene scene;
    engine::GameObject* face = scene.CreateGameObject("Face");
    engine::GameObject* e1 = scene.CreateGameObject("EyeL", face);
    engine::GameObject* e2 = scene.CreateGameObject("EyeR", face);
    auto* blink = face->AddComponent<EyeBlink>();
    blink->eye1 = &e1->transform();
    blink->eye2 = &e2->transform();
    std::vector<double> closing, opened;
    bool closed = false;
    float lowest = 1.0f;
    // 1800 frames are 30 s. Even with every gap at its longest, 4 s, closings would fall at 1, 5,
    // 9 and so on up to 29 s, which is eight, so the six required below leave room.
    for (int i = 0; i < 60 * 30; ++i) {
        scene.Tick(kFrame);
        float y = e1->transform().localScale.y;
        EXPECT_FLOAT_EQ(y, e2->transform().localScale.y);
        lowest = std::min(lowest, y);
        // Only the frame where the eye crosses the threshold is noted, by comparing with the
        // previous frame; closed must therefore be updated last.
        if (!closed && y < 1.0f) closing.push_back(scene.clock().time);
        if (closed && y >= 1.0f) opened.push_back(scene.clock().time);
        closed = y < 1.0f;
    }
    ASSERT_GE(closing.size(), 6u);
    EXPECT_NEAR(closing[0] - kFrame, 1.0, 2 * kFrame);  // started in the first frame
    EXPECT_NEAR(lowest, 0.01f, 0.02f);
    std::set<long> gaps;
    // Stops one short of the end: the last blink may still be closed when the run ends, and then
    // opened has one time fewer than closing.
    for (size_t i = 0; i + 1 < closing.size(); ++i) {
        double gap = closing[i + 1] - closing[i];
        // The pause is drawn in whole seconds, so each gap must lie within two frames of an
        // integer.
        EXPECT_NEAR(gap, std::round(gap), 2 * kFrame);
        gaps.insert(std::lround(gap));
        EXPECT_NEAR(opened[i] - closing[i], 0.4, 2 * kFrame);
    }
    for (long g : gaps) {
        EXPECT_GE(g, 1);
        EXPECT_LE(g, 4);
    }
    EXPECT_GT(gaps.size(), 1u);
}

class EnemyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = scene.CreateGameObject("Rivals");
        Figure f = MakeFigure(scene, "Rival");
        rival = f.go;
        rival->transform().SetParent(&parent->transform());
        rival->transform().localPosition = {-3.0f, 0.8f, 4.0f};
        rival->tag = "Enemy";
        // Kinematic, so gravity and contacts do not move the rival; what moves it is its script
        // and the root motion of its clips.
        rival->AddComponent<engine::Rigidbody>()->isKinematic = true;
        f.animator->applyRootMotion = true;
        animator = f.animator;
        chars = f.chars;
        enemy = rival->AddComponent<Enemy>();
        person = scene.CreateGameObject("Person");
        person->tag = "Player";
        other = scene.CreateGameObject("Wagon");
        // Each test starts with the scene clock at 4 s, and the times in the comments below count
        // from there.
        RunFor(scene, 4.0);
    }
    engine::Collision Contact(engine::GameObject* o) const {
        engine::Collision c;
        c.gameObject = o;
        return c;
    }

    engine::Scene scene;
    engine::GameObject *parent = nullptr, *rival = nullptr, *person = nullptr, *other = nullptr;
    engine::Animator* animator = nullptr;
    CharAnimator* chars = nullptr;
    Enemy* enemy = nullptr;
};

TEST_F(EnemyTest, ClimbsForOnePointEightFiveSecondsThenTurnsAndTakesItsSpeed) {
    enemy->EnemyStart(1.5f);
    RunFor(scene, 0.1);
    EXPECT_EQ(animator->currentStateName(), "Climb");
    // Now 1.8 s into the climb, just short of its end at 1.85 s: the rival is still below 2,
    // unturned and at normal speed. The next 0.1 s carries it past the end, where height, facing
    // and speed all change.
    RunFor(scene, 1.7);  // 5.8 s
    EXPECT_LT(rival->transform().position().y, 2.0f);
    EXPECT_EQ(animator->speed(), 1.0f);
    EXPECT_NEAR(rival->transform().eulerAngles().y, 0.0f, 1e-3f);
    RunFor(scene, 0.1);  // 5.9 s
    EXPECT_NEAR(rival->transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rival->transform().eulerAngles().y, 189.0f, 1e-3f);
    EXPECT_EQ(animator->speed(), 1.5f);
    // The run clip carries it on along its facing, across the queue's line.
    RunFor(scene, 1.0);
    EXPECT_EQ(animator->currentStateName(), "Running");
    // Facing 189 degrees points it almost straight back along z, so it runs down from z = 4.
    EXPECT_LT(rival->transform().position().z, 3.0f);
}

TEST_F(EnemyTest, APersonKnocksItOffOnceUntilAnotherContact) {
    glm::vec3 start = rival->transform().localPosition;
    enemy->OnTriggerEnter(Contact(person));
    RunFor(scene, 0.25);
    // Halfway check that the fall takes time: 0.25 s in, the rival has not yet dropped the full 5
    // units.
    EXPECT_GT(rival->transform().localPosition.y, start.y - 5.0f);
    RunFor(scene, 0.3);
    EXPECT_NEAR(rival->transform().localPosition.x, 10.0f, 1e-4f);
    EXPECT_NEAR(rival->transform().localPosition.y, start.y - 5.0f, 1e-4f);
    EXPECT_NEAR(rival->transform().localPosition.z, start.z, 1e-4f);

    enemy->OnTriggerEnter(Contact(person));  // the same contact again: ignored
    RunFor(scene, 0.6);
    EXPECT_NEAR(rival->transform().localPosition.y, start.y - 5.0f, 1e-4f);
    // The last object touched is what gets remembered, so the wagon replaces the person and the
    // same person counts as new again. The second fall starts from the new height, which makes 10
    // units in all.
    enemy->OnTriggerEnter(Contact(other));  // not a person: no knock, but remembered
    enemy->OnTriggerEnter(Contact(person));
    RunFor(scene, 0.6);
    EXPECT_NEAR(rival->transform().localPosition.y, start.y - 10.0f, 1e-4f);
}

TEST_F(EnemyTest, OnALossAClimbingRivalStopsWhereItIsAndDances) {
    enemy->EnemyStart(1.0f);
    // 1 s is inside the 1.85 s climb, so the height is caught on the way up. The 2 s after Win go
    // past the moment the climb would have ended, so one that was not cancelled would show.
    RunFor(scene, 1.0);
    float y = rival->transform().position().y;
    enemy->Win();
    RunFor(scene, 2.0);
    EXPECT_FLOAT_EQ(rival->transform().position().y, y);
    EXPECT_EQ(chars->currentAnimationType(), AnimationType::Dance);
    EXPECT_EQ(animator->currentStateName().substr(0, 5), "Dance");
}

// Footprints in the game scene, where the gameplay manager holds the "fPrefab" template.
class FootprintTest : public game::testing::GameWorld {};

TEST_F(FootprintTest, EachFootLeavesAPrintAndOnlyThePlayersOwnSoundsIt) {
    Load();
    // The foot number picks the side: 1 is left, while both 0 and 2 are right. The at field names
    // the child object where the print must lie.
    struct Case {
        int foot;
        bool isPlayer;
        const char* sound;  // nullptr: none
        const char* at;
    };
    const Case cases[] = {{1, true, "LeftF", "L"},
                          {0, true, "RightF", "R"},
                          {2, true, "RightF", "R"},
                          {1, false, nullptr, "L"},
                          {2, false, nullptr, "R"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.foot) + (c.isPlayer ? " player" : " rival"));
        engine::GameObject* body = scene->CreateGameObject("Walker");
        body->transform().localPosition = {20, 0, 0};
        // The feet differ in x and z, so the print's position alone tells which foot was used.
        engine::GameObject* l = scene->CreateGameObject("L", body);
        l->transform().localPosition = {-0.1f, 0, 0};
        engine::GameObject* r = scene->CreateGameObject("R", body);
        r->transform().localPosition = {0.1f, 0, 0.3f};
        auto* feet = body->AddComponent<AnimationEventController>();
        feet->leftF = l;
        feet->rightF = r;
        feet->isPlayer = c.isPlayer;
        Frames(1);
        // Counted after a frame has run, so that only what FeetTouch adds makes a difference.
        size_t sounds = Events("sfx").size();
        size_t roots = scene->roots().size();
        feet->FeetTouch({0.0f, "FeetTouch", c.foot});
        ASSERT_EQ(scene->roots().size(), roots + 1);
        // A print is added as a root of its own, the newest and so the last, and not as a child of
        // the walker; it stays behind when the walker moves on.
        engine::GameObject* print = scene->roots().back().get();
        glm::vec3 foot = (std::string(c.at) == "L" ? l : r)->transform().position();
        EXPECT_EQ(print->transform().position(), foot);
        auto sfx = Events("sfx");
        if (c.sound) {
            ASSERT_EQ(sfx.size(), sounds + 1);
            EXPECT_EQ(sfx.back()["name"], c.sound);
        } else {
            EXPECT_EQ(sfx.size(), sounds);
        }
        // A raw pointer could not tell that the print is gone, whereas this reference turns false
        // once it is destroyed. The checks at 2.9 s and 3.1 s lie on either side of its 3 s life.
        engine::Ref<engine::GameObject> kept(print);
        Frames(int(2.9 * 60));
        EXPECT_TRUE(kept);
        Frames(int(0.2 * 60));
        EXPECT_FALSE(kept);  // gone after 3 s
        scene->Destroy(body);
    }
}

}  // namespace
}  // namespace game
