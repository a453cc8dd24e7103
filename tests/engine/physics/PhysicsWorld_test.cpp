#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using engine::BoxCollider;
using engine::Collision;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::Scene;
using engine::SphereCollider;

namespace {

// Writes every contact callback as "<receiver> <callback> <other>" into a shared list.
std::vector<std::string>& Contacts() {
    static std::vector<std::string> log;
    return log;
}

std::string NameOf(const GameObject* go) {
    return go ? go->name : "(gone)";
}

class ContactLog : public engine::Behaviour {
  public:
    void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", c); }
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c); }
    void OnTriggerEnter(const Collision& c) override { Write("TriggerEnter", c); }
    void OnTriggerExit(const Collision& c) override { Write("TriggerExit", c); }

  private:
    void Write(const char* what, const Collision& c) {
        Contacts().push_back(name() + " " + what + " " + NameOf(c.gameObject));
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { Contacts().clear(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(engine::Time::fixedDeltaTime);
    }

    // A static slab whose top face is at y = 0.
    GameObject* Ground() {
        GameObject* g = scene.CreateGameObject("ground");
        g->transform().localPosition = {0, -0.5f, 0};
        g->AddComponent<BoxCollider>()->size = {20, 1, 20};
        g->AddComponent<ContactLog>();
        return g;
    }

    GameObject* Box(const std::string& name, glm::vec3 at, float mass = 1.0f) {
        GameObject* b = scene.CreateGameObject(name);
        b->transform().localPosition = at;
        b->AddComponent<BoxCollider>();
        b->AddComponent<Rigidbody>()->mass = mass;
        b->AddComponent<ContactLog>();
        return b;
    }

    Scene scene;
};

// The first thing anyone tries: a unit box dropped on the ground comes to rest on it.
TEST_F(PhysicsTest, DroppedBoxRestsOnTheGround) {
    Ground();
    GameObject* box = Box("box", {0, 4, 0});
    Steps(150);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
    // The ground was made first, so it hears first.
    EXPECT_EQ(Contacts(),
              (std::vector<std::string>{"ground CollisionEnter box", "box CollisionEnter ground"}));
}

// A ball falls through a trigger slab onto the ground: the trigger reports one enter and one
// exit to both sides and pushes nothing; the ground one collision, with no exit while the ball
// rests.
TEST_F(PhysicsTest, TriggerAndSolidContactsBeginAndEndOnce) {
    Ground();
    GameObject* gate = scene.CreateGameObject("gate");
    gate->transform().localPosition = {0, 3, 0};
    auto* slab = gate->AddComponent<BoxCollider>();
    slab->size = {4, 0.5f, 4};
    slab->isTrigger = true;
    gate->AddComponent<ContactLog>();
    GameObject* ball = scene.CreateGameObject("ball");
    ball->transform().localPosition = {0, 5, 0};
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<ContactLog>();
    Steps(300);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Contacts(), (std::vector<std::string>{
                              "gate TriggerEnter ball", "ball TriggerEnter gate",
                              "gate TriggerExit ball", "ball TriggerExit gate",
                              "ground CollisionEnter ball", "ball CollisionEnter ground"}));
}

// A collider that goes away ends its contacts at the next step: the other side hears the
// exit, the side that went away hears nothing more.
TEST_F(PhysicsTest, ColliderThatGoesAwayEndsItsContacts) {
    struct Case {
        const char* how;
        void (*leave)(Scene&, GameObject&);
        bool groundHearsExit;
        const char* boxHearsOf;  // what the box's exit names
    };
    const Case cases[] = {
        {"object destroyed", [](Scene& s, GameObject& g) { s.Destroy(&g); }, false, "ground"},
        // A frame without a physics step lets the destruction happen before the next step.
        {"object destroyed and gone",
         [](Scene& s, GameObject& g) {
             s.Destroy(&g);
             s.Tick(0.001);
         },
         false, "(gone)"},
        {"collider destroyed",
         [](Scene& s, GameObject& g) {
             s.Destroy(g.GetComponent<BoxCollider>());
             s.Tick(0.001);
         },
         true, "ground"},
        {"object deactivated", [](Scene&, GameObject& g) { g.SetActive(false); }, false, "ground"},
        {"collider disabled",
         [](Scene&, GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }, true,
         "ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Scene s;
        Contacts().clear();
        GameObject* ground = s.CreateGameObject("ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        ground->AddComponent<ContactLog>();
        GameObject* box = s.CreateGameObject("box");
        box->transform().localPosition = {0, 0.5f, 0};
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        box->AddComponent<ContactLog>();
        for (int i = 0; i < 10; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        ASSERT_EQ(Contacts().size(), 2u);
        Contacts().clear();
        c.leave(s, *ground);
        for (int i = 0; i < 30; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        std::vector<std::string> expected;
        if (c.groundHearsExit) expected.push_back("ground CollisionExit box");
        expected.push_back(std::string("box CollisionExit ") + c.boxHearsOf);
        EXPECT_EQ(Contacts(), expected);
        EXPECT_LT(box->transform().position().y, 0.0f);  // nothing holds it up any more
    }
}

}  // namespace
