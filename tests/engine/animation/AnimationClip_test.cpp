#include "engine/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "tests/engine/animation/AnimationFixture.h"

using engine::AnimationClip;
using engine::AnimatorController;

namespace {

glm::vec4 Key(glm::vec3 degrees, float sign = 1.0f) {
    glm::quat q(glm::radians(degrees));
    return sign * glm::vec4(q.x, q.y, q.z, q.w);
}

// A prepared rotation channel, sampled with or without a key hint, gives the same bits as
// a plain spherical blend, across keys that are far apart, equal (blended linearly), on
// opposite hemispheres (the short way round) and turned by half a circle.
TEST(AnimationClipTest, PreparedRotationsSampleTheSameBitsAsPlainOnes) {
    AnimationClip::Channel plain;
    plain.path = AnimationClip::Path::Rotation;
    plain.times = {0.0f, 0.5f, 1.0f, 1.2f, 2.0f, 2.5f, 3.0f};
    plain.values = {Key({0, 0, 0}),    Key({0, 0, 170}),         Key({10, 20, 30}),
                    Key({10, 20, 30}), Key({-40, 80, 5}, -1.0f), Key({-40, 80, 5}),
                    Key({179, 0, 0})};
    AnimationClip::Channel prepared = plain;
    prepared.Prepare();
    ASSERT_EQ(prepared.arcs.size(), plain.values.size() - 1);
    EXPECT_TRUE(prepared.arcs[2].straight);
    EXPECT_FALSE(prepared.arcs[0].straight);
    // Forward as a playing clip goes, then jumping back and about, with a kept key hint.
    size_t hint = 0;
    for (int i = -10; i <= 3100 + 600; ++i) {
        float t = i <= 3100 ? float(i) * 0.001f : float((i * 7919) % 3100) * 0.001f;
        glm::vec4 a = AnimationClip::Sample(plain, t), b = AnimationClip::Sample(prepared, t);
        glm::vec4 c = AnimationClip::Sample(prepared, t, hint);
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "at " << t;
        ASSERT_EQ(std::memcmp(&a, &c, sizeof a), 0) << "at " << t << " with a hint";
    }
    // Mid-way between opposite signs of one turn is that turn, not a blend through zero.
    glm::vec4 mid = AnimationClip::Sample(prepared, 2.25f);
    EXPECT_NEAR(std::abs(glm::dot(mid, Key({-40, 80, 5}))), 1.0f, 1e-5f);
}

class ControllerCacheTest : public animation_test::ClipRootTest {};

// A controller stays loaded after its last user lets go, and a rewritten file is read anew.
TEST_F(ControllerCacheTest, AControllerIsKeptUntilItsFileChanges) {
    const char* one = R"({"parameters": [], "transitions": [], "defaultState": "A", "states": [
        {"name": "A", "clip": {"file": "Clips", "animation": "Walk"}}]})";
    const char* two = R"({"parameters": [], "transitions": [], "defaultState": "B", "states": [
        {"name": "A", "clip": {"file": "Clips", "animation": "Walk"}},
        {"name": "B", "clip": {"file": "Clips", "animation": "Wave"}}]})";
    WriteController("Cached", one);
    const AnimatorController* first = AnimatorController::Load("Cached").get();
    EXPECT_EQ(AnimatorController::Load("Cached").get(), first);
    WriteController("Cached", two);
    auto again = AnimatorController::Load("Cached");
    ASSERT_EQ(again->states.size(), 2u);
    EXPECT_EQ(again->defaultState, 1);
}

}  // namespace
