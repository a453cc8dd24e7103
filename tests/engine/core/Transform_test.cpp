/*
 * Checks how transforms turn local position, rotation and scale into world values through their
 * parents, and how objects move about in the tree. Angles are in degrees and pass through
 * quaternions, so the tests compare with a small tolerance. Changing a parent also changes who
 * owns the object, hence the checks on the scene's roots next to those on positions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
    // A 90 degree turn about z then 90 about x: the x axis goes to y, then y goes to z.
    glm::quat q = Transform::FromEuler({90, 0, 90});
    ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, 1});
    // Yaw last: forward turns to +x under 90 about y, whatever was applied before.
    ExpectNear(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(TransformTest, EulerRoundTrips) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 1}, {80, 200, 300}, {0, 180, 0}};
    for (glm::vec3 e : cases) {
        glm::vec3 back = Transform::ToEuler(Transform::FromEuler(e));
        glm::quat a = Transform::FromEuler(e), b = Transform::FromEuler(back);
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        // The angles themselves must return too, not just an equal rotation: 350 may not become
        // -10, nor {0, 180, 0} become {180, 0, 180}.
        ExpectNear(back, e, 1e-2f);
    }
}

TEST(TransformTest, WorldPoseThroughParents) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().localScale = glm::vec3(2.0f);
    GameObject* child = scene.CreateGameObject("child", parent);
    child->transform().localPosition = {0, 0, 1};

    // Scale, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90 turns it to (2,
    // 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().lossyScale(), glm::vec3(2.0f));
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // Directions take the rotation alone; with the scale this would be (2, 0, 0).
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});

    child->transform().SetPosition({10, 5, 0});
    // A world position is taken back through the parent: (10, 5, 0) less (10, 0, 0) is (0, 5, 0),
    // the yaw leaves y alone, and halving gives 2.5.
    ExpectNear(child->transform().localPosition, {0, 2.5f, 0});
}

TEST(TransformTest, SetParentKeepsWorldOrLocalPose) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->transform().localPosition = {5, 0, 0};
    GameObject* b = scene.CreateGameObject("b");
    b->transform().localPosition = {1, 2, 3};

    // True keeps the world position, so the local one is worked out anew: 1 - 5 = -4 in x.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 2, 3});
    ExpectNear(b->transform().localPosition, {-4, 2, 3});
    EXPECT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(a->transform().GetChild(0), &b->transform());

    // False keeps the local numbers, which now count from the world's origin, so the object jumps
    // to (-4, 2, 3). With no parent it is a root again.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-4, 2, 3});
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST(TransformTest, ChildrenByIndexNameAndSiblingOrder) {
    Scene scene;
    GameObject* p = scene.CreateGameObject("p");
    GameObject* c0 = scene.CreateGameObject("c0", p);
    GameObject* c1 = scene.CreateGameObject("c1", p);
    GameObject* c2 = scene.CreateGameObject("c2", p);
    Transform& t = p->transform();
    EXPECT_EQ(t.childCount(), 3);
    EXPECT_EQ(t.Find("c1"), &c1->transform());
    EXPECT_EQ(t.Find("nope"), nullptr);
    EXPECT_EQ(t.GetChild(3), nullptr);

    // The order is now c2, c0, c1, so c0 moves to index 1; sending c2 to the end restores the
    // order of creation.
    c2->transform().SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0), &c2->transform());
    EXPECT_EQ(c0->transform().GetSiblingIndex(), 1);
    c2->transform().SetAsLastSibling();
    EXPECT_EQ(c2->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(c1->path(), "p/c1");
}

}  // namespace

namespace {

// Reparenting never leaves an object without an owner or in a scene that does not know
// it: moves between a detached tree and a scene are refused with an error.
TEST(TransformTest, SetParentRefusesMovesOutOfItsOwnTreeSpace) {
    Scene scene;
    GameObject* live = scene.CreateGameObject("live");
    auto tpl = std::make_unique<GameObject>("template");
    GameObject* child = tpl->AddChild(std::make_unique<GameObject>("child"));
    GameObject* other = tpl->AddChild(std::make_unique<GameObject>("other"));
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });

    child->transform().SetParent(nullptr);  // nothing would own it at the top
    // From a detached tree into the scene; the next call tries the opposite way. Each of the three
    // refusals logs one error and leaves both trees as they were.
    child->transform().SetParent(&live->transform());
    live->transform().SetParent(&other->transform());
    engine::Log::SetSink(old);

    engine::Ref<GameObject> ref(child);
    ASSERT_TRUE(ref);
    EXPECT_EQ(child->parent(), tpl.get());
    EXPECT_EQ(live->parent(), nullptr);
    EXPECT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(errors.size(), 3u);

    child->transform().SetParent(&other->transform());  // within the template: fine
    EXPECT_EQ(child->parent(), other);
}

}  // namespace
