/*
 * Follows people from their jump to their fate: saved on a wagon, killed by one, fallen, collapsed
 * with a lost level, or winning it. Most tests start the level, make someone jump, and report
 * contacts by calling the collision and trigger methods directly, so the outcome does not hang on
 * physics. They then advance frames and read the traced events, the game manager's counters, and
 * the animations and effects played. Delays are counted in frames of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include "engine/assets/Material.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/render/Renderer.h"
#include "game/characters/PersonFixture.h"

namespace game {
namespace {

using testing::PersonWorld;

class CharFateTest : public PersonWorld {};

TEST_F(CharFateTest, ASafeLandingSavesOneHundredthOfASecondLaterAndRidesTheWagon) {
    Start();
    engine::GameObject* person = JumpOne();
    // A Ref turns false once its object is destroyed, which the raw pointer beside it cannot show.
    engine::Ref<engine::GameObject> alive(person);
    engine::GameObject* wagon = Place("SafeWagon");
    Touch(person).CollisionBegins(*wagon);
    EXPECT_EQ(Events("landing").size(), 1u);
    EXPECT_EQ(Events("landing")[0]["wagon"], "SafeWagon");
    EXPECT_FALSE(Move(person).isDead()) << "saved only after the delay";
    // Kill reports how many tweens it ended. Zero, before any frame has run, means the landing
    // itself had already stopped the arc.
    EXPECT_EQ(engine::Tween::Kill(person->transform()), 0) << "the jump arc stopped at the contact";
    // One frame lasts about 0.0167 s, longer than the 0.01 s delay, so a single one is enough for
    // the save.
    Frames(1);
    EXPECT_TRUE(Move(person).isDead());
    EXPECT_EQ(gm().numCoins, 1);
    EXPECT_EQ(Events("saved").size(), 1u);
    EXPECT_TRUE(Played("Good"));
    EXPECT_EQ(Animations(person->name).back(), "Dance");
    EXPECT_EQ(person->parent(), wagon) << "rides along with the wagon";
    EXPECT_TRUE(Body(person).isKinematic);
    bool confetti = false;
    for (const auto& c : person->children())
        confetti = confetti || c->name == "ConfettiBlastRainbow";
    EXPECT_TRUE(confetti) << "a confetti copy as a child of the person";
    EXPECT_EQ(Events("coin").size(), 1u);

    // Nothing touches a saved person's fate again.
    Touch(person).CollisionBegins(*Place("TrapWagon"));
    Move(person).Die(true, 20.0f, false);
    EXPECT_TRUE(DeathsOf(person->name).empty());
    EXPECT_EQ(gm().deathsCounted(), 0);

    // The save came in the single frame above. 178 more leave it two short of the 180 that make 3
    // s, and the next two complete them.
    Frames(60 * 3 - 2);
    EXPECT_TRUE(alive) << "still dancing just before 3 s";
    Frames(2);
    EXPECT_FALSE(alive) << "gone 3 s after being saved";
}

TEST_F(CharFateTest, TrapAndKillWagonsKillAndCountOnce) {
    Start();
    engine::GameObject* trapped = JumpOne();
    engine::GameObject* trap = Place("TrapWagon");
    Touch(trapped).CollisionBegins(*trap);
    EXPECT_EQ(trapped->parent(), trap) << "carried along by the trap wagon";
    ASSERT_EQ(DeathsOf(trapped->name).size(), 1u);
    EXPECT_EQ(DeathsOf(trapped->name)[0]["cause"], "trap");
    EXPECT_EQ(DeathsOf(trapped->name)[0]["counted"], true);
    // loseCondition counts down the deaths still allowed, from 3 to 2 here and to 1 below, while
    // deathsCounted counts up.
    EXPECT_EQ(gm().loseCondition(), 2);
    EXPECT_EQ(Body(trapped).constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(Animations(trapped->name).back(), "Death");

    engine::GameObject* knocked = JumpOne();
    // Taken before the contact because the person may already be moving along z; only the
    // difference is the wagon's push.
    const float before = Body(knocked).velocity().z;
    Touch(knocked).CollisionBegins(*Place("KillWagon", 10.0f));
    EXPECT_NEAR(Body(knocked).velocity().z - before, -5.0f, 1e-4f) << "pushed back by 5";
    ASSERT_EQ(DeathsOf(knocked->name).size(), 1u);
    EXPECT_EQ(DeathsOf(knocked->name)[0]["cause"], "kill");
    EXPECT_EQ(gm().loseCondition(), 1);
    EXPECT_EQ(gm().deathsCounted(), 2);
    int deathSounds = 0;
    for (const auto& n : Effects())
        deathSounds += n == "Death";
    EXPECT_EQ(deathSounds, 2);

    engine::Ref<engine::GameObject> gone(knocked);
    Frames(60 * 3 + 1);
    EXPECT_FALSE(gone) << "a counted death leaves 3 s later";
}

TEST_F(CharFateTest, TheSameWagonIsTakenOnceUntilItsContactEnds) {
    Start();
    engine::GameObject* person = JumpOne();
    engine::GameObject* wagon = Place("KillWagon");
    Touch(person).CollisionBegins(*wagon);
    // The wagon is still the remembered contact, so this repeat must neither trace a second
    // landing nor push again.
    Touch(person).CollisionBegins(*wagon);
    EXPECT_EQ(Events("landing").size(), 1u);
    EXPECT_EQ(Touch(person).activeCollisionObject(), wagon);
    Touch(person).CollisionEnds(*wagon);
    EXPECT_EQ(Touch(person).activeCollisionObject(), nullptr);
    Touch(person).CollisionBegins(*wagon);
    EXPECT_EQ(Events("landing").size(), 2u) << "taken again after the contact ended";
    EXPECT_EQ(gm().deathsCounted(), 1) << "the decided fate makes it harmless";
    const float vz = Body(person).velocity().z;
    // A second push would bring the speed to about -10, well outside the tolerance.
    EXPECT_NEAR(vz, -5.0f, 0.5f) << "pushed once, not twice";

    // Untagged objects only move the remembered contact.
    engine::GameObject* island = scene->Find("Island");
    ASSERT_NE(island, nullptr);
    Touch(person).CollisionBegins(*island);
    EXPECT_EQ(Touch(person).activeCollisionObject(), island);
    EXPECT_EQ(Events("landing").size(), 2u);
}

TEST_F(CharFateTest, AFallKillsAtTheNextPhysicsStepAndCounts) {
    Start();
    engine::GameObject* person = JumpOne();
    // Nothing waits at the landing line: after the arc the person drops below the limit.
    const long long jumped = frame();
    // Waits for the death itself, since the frame it falls in depends on physics. The limit of 90
    // frames, 1.5 s, turns a death that never comes into a failure instead of a hang.
    for (int i = 0; i < 90 && DeathsOf(person->name).empty(); ++i)
        Frames(1);
    ASSERT_EQ(DeathsOf(person->name).size(), 1u);
    EXPECT_GE(frame() - jumped, 24) << "not before the 0.5 s arc is over";
    EXPECT_EQ(DeathsOf(person->name)[0]["cause"], "fall");
    EXPECT_EQ(DeathsOf(person->name)[0]["counted"], true);
    EXPECT_LT(person->transform().position().y, CharMovement::FallHeight + 0.5f);
    EXPECT_LT(Body(person).velocity().z, -19.0f) << "pushed back by 20";
    EXPECT_TRUE(Played("Death"));
    EXPECT_EQ(gm().loseCondition(), 2);
}

TEST_F(CharFateTest, AFallAfterTheLevelEndedIsASilentCollapse) {
    Start();
    engine::GameObject* person = JumpOne();
    // The level is won while the person is still in the air, so the fall comes after the outcome
    // is settled.
    gm().RunWinStage();
    ASSERT_EQ(gm().gameState, GameState::WinStage);
    engine::Ref<engine::GameObject> stays(person);
    for (int i = 0; i < 90 && DeathsOf(person->name).empty(); ++i)
        Frames(1);
    ASSERT_EQ(DeathsOf(person->name).size(), 1u);
    EXPECT_EQ(DeathsOf(person->name)[0]["counted"], false);
    EXPECT_FALSE(Played("Death"));
    // Still the starting 3: a death after the end uses up none of the allowed ones.
    EXPECT_EQ(gm().loseCondition(), 3);
    EXPECT_EQ(Body(person).constraints(), engine::RigidbodyConstraints::None);
    EXPECT_NE(Animations(person->name).back(), "Death") << "the death pose comes 0.15 s later";
    // Nine frames are exactly the 0.15 s before the pose.
    Frames(9);
    EXPECT_EQ(Animations(person->name).back(), "Death");
    // Four seconds is longer than the 3 s after which a counted death is removed, so a body on
    // that timer would be gone by now.
    Frames(60 * 4);
    EXPECT_TRUE(stays) << "the body stays until the level goes";
}

TEST_F(CharFateTest, ALostLevelCollapsesTheWaitingWithoutAPush) {
    Start();
    // Copied before the level is lost, so the checks do not depend on what Die leaves in
    // playerChars.
    std::vector<engine::GameObject*> waiting;
    for (const auto& p : gm().playerChars)
        waiting.push_back(p.get());
    gm().Die();
    for (engine::GameObject* p : waiting) {
        ASSERT_EQ(DeathsOf(p->name).size(), 1u);
        EXPECT_EQ(DeathsOf(p->name)[0]["cause"], "lost");
        EXPECT_EQ(DeathsOf(p->name)[0]["counted"], false);
        EXPECT_NEAR(Body(p).velocity().z, 0.0f, 1e-3f);
        EXPECT_FALSE(Body(p).isKinematic) << "let go to collapse under physics";
    }
    // Their material greys out over 0.25 s.
    Frames(16);
    // The fade takes 15 frames and 16 have run, so the colours have arrived and can be compared
    // exactly.
    auto* renderer = waiting[0]->GetComponentInChildren<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material()->GetColor("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(renderer->material()->GetColor("_ColorDimCurve"),
              (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(renderer->material()->GetColor("_OutlineColor"),
              (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    auto* other = waiting[1]->GetComponentInChildren<engine::Renderer>();
    EXPECT_NE(other->material(), renderer->material()) << "each person greys its own copy";
}

TEST_F(CharFateTest, TheFirstSafeLandingAfterTheQueueIsEmptyWinsWithoutACoin) {
    Start();
    std::vector<engine::GameObject*> jumpers;
    // The jumpers are noted while they still queue, because the loop below runs until playerChars
    // is empty.
    for (const auto& p : gm().playerChars)
        jumpers.push_back(p.get());
    Hold();
    while (!gm().playerChars.empty())
        Frames(1);
    Release();
    ASSERT_EQ(gm().gameState, GameState::InGame) << "at most the first has fallen yet";
    // Read only now, as someone may already have fallen and used up a death. The check after the
    // trap needs the number from this point on.
    const int allowed = gm().loseCondition();
    // The last ones are in the air; two land on a safe wagon in turn.
    engine::GameObject* wagon = Place("SafeWagon");
    Touch(jumpers[4]).CollisionBegins(*wagon);
    Frames(1);
    EXPECT_EQ(Events("win").size(), 1u);
    EXPECT_EQ(gm().gameState, GameState::WinStage);
    EXPECT_EQ(gm().numCoins, 0) << "the winning landing is not a coin";
    EXPECT_FALSE(Played("Good"));
    EXPECT_NE(Animations(jumpers[4]->name).back(), "Dance");
    EXPECT_TRUE(Events("saved").empty()) << "the winning landing is not a save";
    EXPECT_EQ(gm().savedCount(), 0);
    // Counted after the winning landing, which may itself be traced, so that only a further one
    // would show.
    const size_t landings = Events("landing").size();
    Touch(jumpers[5]).CollisionBegins(*wagon);
    Frames(1);
    EXPECT_EQ(gm().numCoins, 0) << "a landing after the win changes nothing";
    EXPECT_EQ(Events("landing").size(), landings) << "nor is it traced as one";
    const size_t effects = Effects().size();
    Touch(jumpers[3]).CollisionBegins(*Place("TrapWagon", 10.0f));
    ASSERT_EQ(Effects().size(), effects + 1);
    EXPECT_EQ(Effects().back(), "Death") << "a trap after the win still plays its effect";
    EXPECT_EQ(gm().loseCondition(), allowed) << "but does not count";
    // 61 frames are just over a second, by which time the success screen has been requested.
    Frames(61);
    EXPECT_EQ(ui().lastRequest.uiState, UIState::SuccessLevel);
}

TEST_F(CharFateTest, WhenTheLastInTheAirFallWithDeathsToSpareTheLevelIsLost) {
    Start();
    engine::GameObject* wagon = Place("SafeWagon");
    // Four of the six people are saved, one coin each. The frame at the end of each pass lets the
    // delayed save happen before the next person jumps.
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* p = JumpOne();
        Touch(p).CollisionBegins(*wagon);
        Touch(p).CollisionEnds(*wagon);
        Frames(1);
    }
    EXPECT_EQ(gm().numCoins, 4);
    JumpOne();
    JumpOne();
    ASSERT_TRUE(gm().QueueIsEmpty());
    // Both remaining people fall with nothing below them. The limit of 120 frames keeps a level
    // that never ends from hanging the test.
    for (int i = 0; i < 120 && gm().gameState == GameState::InGame; ++i)
        Frames(1);
    EXPECT_EQ(gm().deathsCounted(), 2);
    // Two deaths out of three leave one to spare, so the loss cannot come from running out of
    // them.
    EXPECT_EQ(gm().loseCondition(), 1) << "deaths were still allowed";
    EXPECT_EQ(gm().gameState, GameState::DeadStage) << "nobody is left to win it";
    ASSERT_EQ(Events("lose").size(), 1u);
    EXPECT_EQ(Events("lose")[0]["cause"], "nobody_left");
    Frames(61);
    EXPECT_EQ(ui().lastRequest.uiState, UIState::FailLevel);
}

TEST_F(CharFateTest, ACoinTouchedByTwoPeopleGivesOne) {
    Start();
    engine::GameObject* coin = Place("Coin");
    engine::Ref<engine::GameObject> gone(coin);
    engine::GameObject* first = JumpOne();
    engine::GameObject* second = JumpOne();
    // The coin stays in the scene while it shrinks, so it can be touched again after it has been
    // collected.
    Touch(first).TriggerBegins(*coin);
    EXPECT_EQ(coin->name, "CollectedCoin");
    Touch(second).TriggerBegins(*coin);
    // Ending the contact and starting it anew shows that the coin itself is spent, not just that
    // the person remembers touching it.
    Touch(first).TriggerEnds(*coin);
    Touch(first).TriggerBegins(*coin);
    EXPECT_EQ(gm().numCoins, 1);
    EXPECT_EQ(prefs().GetCoins(), 1);
    // 0.3 s is 18 frames; the 19th leaves room for the destruction.
    Frames(19);
    EXPECT_FALSE(gone) << "shrunk away over 0.3 s, then destroyed";
}

TEST_F(CharFateTest, TheFinishLineWinsOnlyDuringPlay) {
    Start();
    engine::GameObject* person = JumpOne();
    engine::GameObject* line = Place("FinishLine");
    gm().SetGameState(GameState::DeadStage);
    Touch(person).TriggerBegins(*line);
    EXPECT_TRUE(Events("win").empty());
    gm().SetGameState(GameState::InGame);
    // The first contact is ended so that the next one counts as new and not as a repeat of the
    // touch made in DeadStage.
    Touch(person).TriggerEnds(*line);
    Touch(person).TriggerBegins(*line);
    EXPECT_EQ(Events("win").size(), 1u);
}

// Destroys its own object the moment it touches anything solid.
class SelfDestroyer : public engine::Behaviour {
  public:
    void OnCollisionEnter(const engine::Collision&) override {
        // Destroys the object while its contact is still being handed out, so the person's own
        // handling of the landing happens around its destruction.
        gameObject().scene()->Destroy(&gameObject());
    }
};

TEST_F(CharFateTest, APersonDestroyedInItsOwnContactCallbackIsNotSavedLater) {
    Start();
    engine::GameObject* person = JumpOne();
    person->AddComponent<SelfDestroyer>();
    engine::Ref<engine::GameObject> gone(person);
    // The jump arc would go on moving the person and pull it away from the position set below.
    engine::Tween::Kill(person->transform());
    // Dropped onto a real safe wagon under physics.
    engine::GameObject* wagon = Place("SafeWagon");
    // Far to the side at x = 50, with the person 1.2 above the wagon's position, so that it falls
    // onto it.
    wagon->transform().localPosition = {50.0f, 0.7f, 0.0f};
    person->transform().SetPosition({50.0f, 1.9f, 0.0f});
    // Half a second at most for the drop; the loop ends as soon as the contact has destroyed the
    // person.
    for (int i = 0; i < 30 && gone; ++i)
        Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Events("landing").size(), 1u) << "the contact reached the person";
    // Three frames are 0.05 s, well past the 0.01 s after which a landing would be turned into a
    // save.
    Frames(3);
    EXPECT_TRUE(Events("saved").empty()) << "the delayed save finds no one";
    EXPECT_EQ(gm().numCoins, 0);
}

}  // namespace
}  // namespace game
