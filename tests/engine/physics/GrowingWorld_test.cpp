#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> entered;
    void OnTriggerEnter(const Collision& c) override { entered.push_back(c.gameObject->name); }
};

// A body whose only collider is a trigger has no solid shape of its own; bodies added later
// (pieces of a cut, in the game) must leave it working.
TEST(GrowingWorld, ABodyWithOnlyATriggerSurvivesManyNewBodies) {
    Scene scene;
    GameObject* blade = scene.CreateGameObject("Blade");
    blade->AddComponent<Rigidbody>()->isKinematic = true;
    auto* edge = blade->AddComponent<BoxCollider>();
    edge->isTrigger = true;
    edge->size = {1, 1, 1};
    auto* log = blade->AddComponent<TriggerLog>();
    scene.Tick(Time::fixedDeltaTime);
    for (int i = 0; i < 64; ++i) {
        GameObject* box = scene.CreateGameObject("Box" + std::to_string(i));
        box->transform().localPosition = {float(i) * 3.0f + 10.0f, 0, 0};
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>()->useGravity = false;
        scene.Tick(Time::fixedDeltaTime);
    }
    GameObject* last = scene.CreateGameObject("Visitor");
    last->transform().localPosition = {0, 0, 0};
    last->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    last->AddComponent<Rigidbody>()->useGravity = false;
    for (int i = 0; i < 3; ++i)
        scene.Tick(Time::fixedDeltaTime);
    ASSERT_EQ(log->entered.size(), 1u);
    EXPECT_EQ(log->entered[0], "Visitor");
}

}  // namespace
}  // namespace engine
