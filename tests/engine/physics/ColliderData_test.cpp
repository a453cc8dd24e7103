/*
 * Takes colliders and rigid bodies from JSON text to a running physics world. A template is parsed
 * into a detached object tree, its fields are checked, and a copy is placed in a scene and stepped
 * so that ray casts can confirm its shapes. Other tests write the template out and read it back,
 * feed in fields the reader must reject, and give components values no shape can be built from.
 * The last one checks which colliders a sphere query returns and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using engine::GameObject;
using engine::PhysicsWorld;
using engine::RaycastHit;
using engine::Scene;

namespace {

// Parses the text and builds a tree that belongs to no scene; the caller owns it. A bad field
// leaves as a LoadError, which the rejection test relies on.
std::unique_ptr<GameObject> Read(const std::string& text) {
    return engine::ObjectReader::ReadTemplate(engine::JsonDocument::Parse(text, "test.json"),
                                              "test.json");
}

// Each tick lasts exactly one fixed step, so n ticks advance the physics by n steps.
void Steps(Scene& scene, int n) {
    for (int i = 0; i < n; ++i)
        scene.Tick(engine::Time::fixedDeltaTime);
}

// A wagon as a level would declare it: a kinematic body, a solid hull, a trigger ball above it
// and a capsule on a child.
const char* kWagon = R"({
  "name": "Wagon", "tag": "SafeWagon",
  "components": [
    { "type": "Rigidbody", "isKinematic": true, "mass": 3, "useGravity": false,
      "freezeRotation": { "x": true, "z": true } },
    { "type": "ConvexHullCollider", "friction": 0.9, "layer": "Vehicle",
      "collidesWith": ["Character", "Debris"],
      "points": [[-2, -0.5, -1], [2, -0.5, -1], [2, -0.5, 1], [-2, -0.5, 1],
                 [-2, 0.5, -1], [2, 0.5, -1], [2, 0.5, 1], [-2, 0.5, 1]] },
    { "type": "SphereCollider", "isTrigger": true, "center": [0, 2, 0], "radius": 0.5 }
  ],
  "children": [
    { "name": "Post", "transform": { "position": [1.5, 1, 0] },
      "components": [
        { "type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "Z" },
        { "type": "BoxCollider", "size": [0.1, 0.1, 0.1], "center": [0, 3, 0],
          "bounciness": 0.5 }
      ] }
  ]
})";

TEST(ColliderDataTest, TemplateDeclaresBodiesAndColliders) {
    auto wagon = Read(kWagon);
    auto* rb = wagon->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->mass, 3.0f);
    // The y axis is not named in the JSON and stays free, so the value must hold the x and z flags
    // and nothing else.
    EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::FreezeRotationX |
                                     engine::RigidbodyConstraints::FreezeRotationZ);
    auto* hull = wagon->GetComponent<engine::ConvexHullCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->points.size(), 8u);
    EXPECT_FLOAT_EQ(hull->friction, 0.9f);
    EXPECT_EQ(hull->layer, engine::CollisionLayer::Vehicle);
    EXPECT_EQ(hull->collisionMask(), engine::LayerBit(engine::CollisionLayer::Character) |
                                         engine::LayerBit(engine::CollisionLayer::Debris));
    auto* ball = wagon->GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(ball->isTrigger);
    // Left out, a collider is on the default layer and collides with every layer.
    EXPECT_EQ(ball->layer, engine::CollisionLayer::Default);
    EXPECT_EQ(ball->collisionMask(), engine::AllLayers);
    EXPECT_EQ(ball->center, glm::vec3(0, 2, 0));
    GameObject& post = *wagon->children()[0];
    auto* capsule = post.GetComponent<engine::CapsuleCollider>();
    EXPECT_EQ(capsule->direction, engine::CapsuleDirection::Z);
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);
    EXPECT_FLOAT_EQ(post.GetComponent<engine::BoxCollider>()->bounciness, 0.5f);

    // A copy placed in a scene takes part in physics with every collider.
    Scene scene;
    // Instantiate is not handed the scene, yet the copy lands in the one made just above, as the
    // ray casts on its world show. The template itself stays as it was.
    GameObject* placed = engine::Instantiate(*wagon, nullptr);
    placed->transform().localPosition = {10, 0, 0};
    Steps(scene, 1);
    auto& world = scene.System<PhysicsWorld>();
    RaycastHit hit;
    // The ray falls from y = 5 onto the hull, whose top is at 0.5, so the distance is 4.5. The
    // trigger ball spans y 1.5 to 2.5 on the same line and would be hit first if triggers counted.
    ASSERT_TRUE(world.Raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.gameObject, placed);      // the trigger above is skipped
    EXPECT_NEAR(hit.point.y, 0.5f, 5e-3f);  // ray casts on hulls converge to a few mm
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
    EXPECT_EQ(hit.rigidbody, placed->GetComponent<engine::Rigidbody>());
    // The last argument lets triggers count, so the same ray now stops at the ball.
    ASSERT_TRUE(world.Raycast({10, 5, 0}, {0, -1, 0}, 10, hit, true));
    EXPECT_EQ(hit.collider, placed->GetComponent<engine::SphereCollider>());
    // The capsule lies along z on the post, part of the wagon's body.
    ASSERT_TRUE(world.Raycast({11.5f, 1, -5}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, placed->children()[0]->GetComponent<engine::CapsuleCollider>());
    // The post stands at x = 10 + 1.5 and y = 1. A height of 1.5 includes the round ends, so the
    // capsule reaches 0.75 to either side of z = 0, and the ray coming from z = -5 meets it at
    // -0.75.
    EXPECT_NEAR(hit.point.z, -0.75f, 1e-3f);
    EXPECT_FALSE(world.Raycast({10, 5, 0}, {0, 1, 0}, 10, hit));
}

// What the dump writes reads back the same.
TEST(ColliderDataTest, DumpedTemplateReadsBackTheSame) {
    // Two dumps are compared rather than a dump with the source text, whose layout and order of
    // keys the writer need not keep.
    auto wagon = Read(kWagon);
    std::string once = engine::ObjectWriter::WriteTemplate(*wagon);
    std::string twice = engine::ObjectWriter::WriteTemplate(*Read(once));
    EXPECT_EQ(once, twice);
    // A field the writer forgot would be missing from both dumps and leave them equal, so a few
    // are looked up by name.
    EXPECT_NE(once.find("\"freezeRotation\""), std::string::npos);
    EXPECT_NE(once.find("\"direction\": \"Z\""), std::string::npos);
    EXPECT_NE(once.find("\"layer\": \"Vehicle\""), std::string::npos);
}

TEST(ColliderDataTest, BadFieldsAreRejectedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The expected place is the component type, a dot and the key, with an index for an array
    // element. In the list of "Ground" and "Lava" the first is a known layer, so the error points
    // at [1].
    const Case cases[] = {
        {R"({"components": [{"type": "Rigidbody", "mass": "heavy"}]})", "Rigidbody.mass"},
        {R"({"components": [{"type": "CapsuleCollider", "direction": "W"}]})",
         "CapsuleCollider.direction"},
        {R"({"components": [{"type": "Rigidbody", "freezeRotation": {"w": true}}]})",
         "Rigidbody.freezeRotation.w"},
        {R"({"components": [{"type": "ConvexHullCollider", "points": [[1, 2]]}]})",
         "ConvexHullCollider.points[0]"},
        {R"({"components": [{"type": "BoxCollider", "enabled": 3}]})", "BoxCollider.enabled"},
        {R"({"components": [{"type": "BoxCollider", "layer": "Water"}]})", "BoxCollider.layer"},
        {R"({"components": [{"type": "SphereCollider", "collidesWith": ["Ground", "Lava"]}]})",
         "SphereCollider.collidesWith[1]"},
        {R"({"components": [{"type": "BoxCollider", "collidesWith": "Ground"}]})",
         "BoxCollider.collidesWith"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Read(c.json);
            // Reached only if Read returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const engine::LoadError& e) {
            EXPECT_EQ(e.field(), c.field);
        }
    }
}

// Values no shape can be built from are reported once and leave the collider out; a body
// without a sensible mass weighs 1. Nothing crashes and the rest of the world goes on.
TEST(ColliderDataTest, UnusableValuesAreReportedOnceAndLeftOut) {
    Scene scene;
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    GameObject* hull = scene.CreateGameObject("hull");
    hull->AddComponent<engine::ConvexHullCollider>();
    GameObject* box = scene.CreateGameObject("box");
    // NaN fails every ordered comparison, so a check such as size <= 0 alone would let it through.
    box->AddComponent<engine::BoxCollider>()->size = {1, NAN, 1};
    GameObject* ball = scene.CreateGameObject("ball");
    ball->transform().localPosition = {5, 0, 0};
    ball->AddComponent<engine::SphereCollider>();
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->mass = -2;
    // Ten steps, not one, so that an error repeated on each step would push the count past three.
    Steps(scene, 10);
    engine::Log::SetSink(old);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("hull"), std::string::npos);
    EXPECT_NE(errors[0].find("no points"), std::string::npos);
    EXPECT_NE(errors[1].find("box"), std::string::npos);
    EXPECT_NE(errors[2].find("mass"), std::string::npos);
    // At a gravity of 9.81, ten steps of 0.02 s make a fall of about 0.2, well beyond the 0.1
    // asked for.
    EXPECT_LT(ball->transform().position().y, -0.1f);  // falls like any body
    RaycastHit hit;
    // The ray runs through the origin, where the hull and the box stand. The ball is at x = 5, out
    // of its way, so a hit would mean that one of the rejected shapes was built.
    EXPECT_FALSE(scene.System<PhysicsWorld>().Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST(ColliderDataTest, OverlapSphereListsCollidersInCreationOrder) {
    Scene scene;
    std::vector<engine::Collider*> made;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = scene.CreateGameObject("c" + std::to_string(i));
        // Positions run against creation: x is 9, 6, 3 and 0 for i from 0 to 3. A result sorted by
        // position would therefore differ from one in creation order.
        go->transform().localPosition = {3.0f * static_cast<float>(3 - i), 0, 0};
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->isTrigger = i == 1;
        made.push_back(c);
    }
    Steps(scene, 1);
    std::vector<engine::Collider*> found;
    auto& world = scene.System<PhysicsWorld>();
    // The sphere spans x from 3.3 to 5.7 and touches the boxes at 3 and 6. The one at 6 is the
    // trigger and is left out unless asked for.
    world.OverlapSphere({4.5f, 0, 0}, 1.2f, found);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{made[2]}));
    world.OverlapSphere({4.5f, 0, 0}, 1.2f, found, true);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{made[1], made[2]}));
    // The vector still holds two colliders from the call before, so finding it empty shows that a
    // query replaces the contents even when it has nothing to report.
    world.OverlapSphere({4.5f, 0, 0}, 0.0f, found, true);
    EXPECT_TRUE(found.empty());
}

}  // namespace
