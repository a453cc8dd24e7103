/*
 * Sends people of the first level's queue jumping and checks where the jumper lands, which
 * animations are asked for and when a body passes from its scripted steps to physics. The tests
 * run on PersonWorld: Start loads the level, removes the train, enters play and runs past the
 * input delay, so it must come before any use of gm(). From then on time moves only through
 * Frames, at 1/60 s each.
 */
#include "game/characters/CharMovement.h"

#include <gtest/gtest.h>

#include "engine/motion/Tween.h"
#include "game/characters/PersonFixture.h"

namespace game {
namespace {

using testing::PersonWorld;

class CharMovementTest : public PersonWorld {};

TEST_F(CharMovementTest, AJumpLandsOnTheLineBesideTheTrackAndTheQueueStepsUp) {
    Start();
    // Plain pointers are taken before the jump, because the jumper leaves playerChars and the
    // indices of the live list then shift by one.
    std::vector<engine::GameObject*> queue;
    for (const auto& p : gm().playerChars)
        queue.push_back(p.get());
    EXPECT_EQ(Animations(queue[0]->name), (std::vector<std::string>{"IdleFirstGuy"}))
        << "the first person waits in its own pose";
    EXPECT_NEAR(queue[0]->transform().eulerAngles().y, 270.0f, 0.01f) << "facing the train";

    const glm::vec3 from = queue[0]->transform().localPosition;
    Hold();
    Frames(1);
    Release();
    EXPECT_EQ(Effects().back(), "Jump");
    EXPECT_EQ(Animations(queue[0]->name).back(), "Jump");
    EXPECT_EQ(Animations(queue[1]->name).back(), "Run");
    Frames(5);  // the steps take jumpDelay - 0.01 s
    EXPECT_EQ(Animations(queue[1]->name).back(), "IdleFirstGuy") << "the new first person";
    EXPECT_EQ(Animations(queue[2]->name).back(), "Idle");
    Frames(25);  // the arc ends 0.5 s after the jump
    const glm::vec3 landed = queue[0]->transform().localPosition;
    EXPECT_NEAR(landed.x, CharMovement::LandingX, 0.05f);
    // One-sided on purpose of the arc's end: the person must be down by at least LandingDrop less
    // 0.05, and a deeper fall passes too.
    EXPECT_LT(landed.y, from.y - CharMovement::LandingDrop + 0.05f);
    EXPECT_NEAR(landed.z, from.z, 0.05f);
}

TEST_F(CharMovementTest, EveryJumpLandsOnTheSameLineWhereverThePersonStood) {
    Start();
    engine::GameObject* first = gm().playerChars[0].get();
    // A tween still running on this transform could overwrite the x set by hand below.
    engine::Tween::Kill(first->transform());
    first->transform().localPosition.x = -2.0f;
    Move(first).Jump();
    Frames(31);
    EXPECT_NEAR(first->transform().localPosition.x, CharMovement::LandingX, 0.05f)
        << "the landing x is set, not added";
}

TEST_F(CharMovementTest, TheQueueWaitsKinematicAndAJumperIsLeftToPhysics) {
    Start();
    for (const auto& p : gm().playerChars)
        EXPECT_TRUE(Body(p.get()).isKinematic) << p->name << " is moved by its steps only";
    const glm::vec3 front = gm().playerChars[0]->transform().localPosition;
    engine::GameObject* first = JumpOne();
    EXPECT_FALSE(Body(first).isKinematic) << "from the jump on physics decides";
    for (const auto& p : gm().playerChars)
        EXPECT_TRUE(Body(p.get()).isKinematic) << p->name;
    Frames(60);
    // Compared exactly, with no tolerance: a body that gravity moved even slightly during the 60
    // frames would fail here.
    EXPECT_EQ(gm().playerChars[0]->transform().localPosition, front)
        << "the step ends on the place ahead, not settled into the island";
}

}  // namespace
}  // namespace game
