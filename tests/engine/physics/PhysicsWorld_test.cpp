#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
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

// Two colliders meet with the geometric mean of their friction and of their bounciness:
// 1 and 0.25 meet as 0.5 and 0.5 do, either way round (a mean or the smaller would differ);
// a box sliding on such a pair slows as under a friction of 0.5 (a plain product would
// give 0.25); a bounciness of 0 stops dead.
TEST_F(PhysicsTest, FrictionAndBouncinessCombineAsTheGeometricMean) {
    // The speeds a ball dropped from `height` falls onto the ground with and rises with.
    auto bounce = [](float ballBounciness, float groundBounciness, float height) {
        Scene world;
        GameObject* ground = world.CreateGameObject("ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->size = {20, 1, 20};
        floor->bounciness = groundBounciness;
        GameObject* ball = world.CreateGameObject("ball");
        ball->transform().localPosition = {0, height, 0};
        ball->AddComponent<SphereCollider>()->bounciness = ballBounciness;
        auto* body = ball->AddComponent<Rigidbody>();
        float down = 0.0f, up = 0.0f;
        bool bounced = false;
        for (int i = 0; i < 200; ++i) {
            const float before = body->velocity().y;
            world.Tick(engine::Time::fixedDeltaTime);
            if (!bounced && before < 0.0f && body->velocity().y > before + 1.0f) {
                down = -before;
                bounced = true;
            }
            if (bounced) up = std::max(up, body->velocity().y);
            if (bounced && body->velocity().y < up) break;
        }
        EXPECT_GT(down, 3.0f) << "the ball reached the ground";
        return glm::vec2(down, up);
    };
    // The speed the ball rises with over the speed it fell with. The solver loses a little at
    // every bounce, so this is not the bounciness itself, but equal pairs give equal ratios.
    auto rebound = [&](float ballBounciness, float groundBounciness) {
        const glm::vec2 speeds = bounce(ballBounciness, groundBounciness, 3.0f);
        return speeds.y / speeds.x;
    };
    // How fast a box sliding over the ground slows, in m/s per second.
    auto slowing = [](float boxFriction, float groundFriction) {
        Scene world;
        GameObject* ground = world.CreateGameObject("ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        auto* floor = ground->AddComponent<BoxCollider>();
        floor->size = {40, 1, 40};
        floor->friction = groundFriction;
        GameObject* box = world.CreateGameObject("box");
        box->transform().localPosition = {0, 0.5f, 0};
        box->AddComponent<BoxCollider>()->friction = boxFriction;
        auto* body = box->AddComponent<Rigidbody>();
        for (int i = 0; i < 10; ++i)
            world.Tick(engine::Time::fixedDeltaTime);  // settled on the ground
        body->SetVelocity({4.0f, 0.0f, 0.0f});
        world.Tick(engine::Time::fixedDeltaTime);
        const float start = body->velocity().x;
        for (int i = 0; i < 10; ++i)
            world.Tick(engine::Time::fixedDeltaTime);
        return (start - body->velocity().x) / (10 * engine::Time::fixedDeltaTime);
    };

    const float half = rebound(0.5f, 0.5f);
    EXPECT_GT(half, 0.3f) << "a pair meeting at 0.5 bounces";
    EXPECT_LT(rebound(0.5f, 0.25f), half - 0.05f) << "less bouncy ground bounces less";
    for (auto [a, b] : {std::pair{1.0f, 0.25f}, std::pair{0.25f, 1.0f}, std::pair{0.5f, 0.5f}}) {
        SCOPED_TRACE(std::to_string(a) + " on " + std::to_string(b));
        EXPECT_NEAR(rebound(a, b), half, 0.02f);
        EXPECT_NEAR(slowing(a, b), 0.5f * 9.81f, 0.05f * 9.81f);
    }
    EXPECT_LT(bounce(1.0f, 0.0f, 3.0f).y, 0.05f) << "a bounciness of 0 stops dead";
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

// Which overlapping pairs report what: nothing between two colliders without a dynamic body
// unless one is a trigger on a body or meets one; solid pairs need a dynamic body.
TEST_F(PhysicsTest, PairsReportByTheKindsOfTheirSides) {
    enum Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, DynamicTrigger };
    const char* names[] = {"static",  "static trigger", "kinematic", "kinematic trigger",
                           "dynamic", "dynamic trigger"};
    auto make = [](Scene& s, const char* name, Kind k, float x) {
        GameObject* go = s.CreateGameObject(name);
        go->transform().localPosition = {x, 0, 0};
        go->AddComponent<BoxCollider>()->isTrigger =
            k == StaticTrigger || k == KinematicTrigger || k == DynamicTrigger;
        if (k >= Kinematic) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->isKinematic = k == Kinematic || k == KinematicTrigger;
            rb->useGravity = false;
        }
        go->AddComponent<ContactLog>();
    };
    // "-" nothing, "C" collision, "T" trigger; rows and columns in the order of Kind.
    const char* table[] = {"---TCT", "--TTTT", "-T-TCT", "TTTTTT", "CTCTCT", "TTTTTT"};
    for (int a = 0; a < 6; ++a)
        for (int b = a; b < 6; ++b) {
            SCOPED_TRACE(std::string(names[a]) + " with " + names[b]);
            Scene s;
            Contacts().clear();
            make(s, "a", static_cast<Kind>(a), 0.0f);
            make(s, "b", static_cast<Kind>(b), 0.5f);
            s.Tick(engine::Time::fixedDeltaTime);
            char expected = table[a][b];
            ASSERT_EQ(table[b][a], expected);
            if (expected == '-') {
                EXPECT_TRUE(Contacts().empty());
            } else {
                std::string what = expected == 'C' ? "CollisionEnter" : "TriggerEnter";
                EXPECT_EQ(Contacts(),
                          (std::vector<std::string>{"a " + what + " b", "b " + what + " a"}));
            }
        }
}

// Layers choose what meets: a pair meets only when each side's layer is among those the other
// collides with, for solid contacts and triggers alike; a change takes effect at the next step.
TEST_F(PhysicsTest, LayersAndWhatTheyCollideWithChooseThePairs) {
    using L = engine::CollisionLayer;
    struct Case {
        const char* what;
        L groundLayer;
        std::vector<L> groundMeets;
        L boxLayer;
        std::vector<L> boxMeets;
        bool trigger;  // the ground is a trigger slab
        bool meets;
    };
    const std::vector<L> all = engine::EveryCollisionLayer();
    const Case cases[] = {
        {"defaults", L::Default, all, L::Default, all, false, true},
        {"each meets the other", L::Ground, {L::Character}, L::Character, {L::Ground}, false, true},
        {"the box does not", L::Ground, {L::Character}, L::Character, {L::Vehicle}, false, false},
        {"the ground does not", L::Ground, {L::Pickup}, L::Character, {L::Ground}, false, false},
        {"meets nothing", L::Ground, all, L::Debris, {}, false, false},
        {"trigger both ways", L::Sensor, {L::Character}, L::Character, {L::Sensor}, true, true},
        {"trigger one way", L::Sensor, {L::Character}, L::Character, {L::Ground}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        Contacts().clear();
        GameObject* g = s.CreateGameObject("ground");
        g->transform().localPosition = {0, -0.5f, 0};
        auto* slab = g->AddComponent<BoxCollider>();
        slab->size = {20, 1, 20};
        slab->isTrigger = c.trigger;
        slab->layer = c.groundLayer;
        slab->collidesWith = c.groundMeets;
        g->AddComponent<ContactLog>();
        GameObject* box = s.CreateGameObject("box");
        box->transform().localPosition = {0, 1, 0};
        auto* shape = box->AddComponent<BoxCollider>();
        shape->layer = c.boxLayer;
        shape->collidesWith = c.boxMeets;
        box->AddComponent<Rigidbody>();
        for (int i = 0; i < 60; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        const bool held = box->transform().position().y > 0.4f;
        EXPECT_EQ(held, c.meets && !c.trigger);
        EXPECT_EQ(!Contacts().empty(), c.meets);
        if (!c.meets || c.trigger) continue;
        // Resting on the ground, the box stops meeting it and falls through.
        shape->collidesWith = {L::Vehicle};
        for (int i = 0; i < 30; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        EXPECT_LT(box->transform().position().y, 0.0f);
        EXPECT_EQ(Contacts().back(), "ground CollisionExit box");
    }
}

// Kinematic bodies that stood still long enough to sleep still meet when one of them moves:
// a person of the queue stepping into a waiting rival's trigger, or the rival running into a
// person, and both hear the exit when they part.
TEST_F(PhysicsTest, StillKinematicBodiesMeetWhenEitherMoves) {
    for (bool triggerMoves : {false, true}) {
        SCOPED_TRACE(triggerMoves ? "the trigger moves" : "the solid moves");
        Scene s;
        Contacts().clear();
        auto make = [&](const char* name, float x, bool trigger) {
            GameObject* go = s.CreateGameObject(name);
            go->transform().localPosition = {x, 0, 0};
            go->AddComponent<Rigidbody>()->isKinematic = true;
            go->AddComponent<engine::CapsuleCollider>()->isTrigger = trigger;
            go->AddComponent<ContactLog>();
            return go;
        };
        GameObject* rival = make("rival", 0.0f, true);
        GameObject* person = make("person", 3.0f, false);
        GameObject* mover = triggerMoves ? rival : person;
        const float step = triggerMoves ? 0.1f : -0.1f;
        for (int i = 0; i < 50; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        EXPECT_TRUE(Contacts().empty());
        for (int i = 0; i < 30; ++i) {
            mover->transform().localPosition.x += step;
            s.Tick(engine::Time::fixedDeltaTime);
        }
        EXPECT_EQ(Contacts(), (std::vector<std::string>{"rival TriggerEnter person",
                                                        "person TriggerEnter rival"}));
        for (int i = 0; i < 50; ++i)  // together, still
            s.Tick(engine::Time::fixedDeltaTime);
        EXPECT_EQ(Contacts().size(), 2u);
        for (int i = 0; i < 30; ++i) {
            mover->transform().localPosition.x -= step;
            s.Tick(engine::Time::fixedDeltaTime);
        }
        EXPECT_EQ(Contacts().size(), 4u);
        if (Contacts().size() == 4u) EXPECT_EQ(Contacts()[2], "rival TriggerExit person");
    }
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

// Callbacks that tear the scene up while contacts are being delivered: every landing ball
// destroys what it lands on and moves itself under a new parent. Nothing is called on an
// object after it was marked for destruction, and nothing dangles.
TEST_F(PhysicsTest, CallbacksMayDestroyAndReparentObjects) {
    struct Wrecker : engine::Behaviour {
        void OnCollisionEnter(const Collision& c) override {
            Contacts().push_back(name() + " wrecks " + NameOf(c.gameObject));
            gameObject().scene()->Destroy(c.gameObject);
            GameObject* holder = gameObject().scene()->CreateGameObject("holder");
            transform().SetParent(&holder->transform());
        }
    };
    GameObject* pad = Ground();
    for (int i = 0; i < 2; ++i) {
        GameObject* ball = scene.CreateGameObject("ball" + std::to_string(i));
        ball->transform().localPosition = {static_cast<float>(i) * 2.0f, 0.6f, 0};
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<Wrecker>();
        ball->AddComponent<ContactLog>();
    }
    engine::Ref<GameObject> padRef(pad);
    Steps(40);
    EXPECT_FALSE(padRef);
    // The ground hears the first landing, then is silenced by ball0's wrecking; ball1's
    // callbacks still run (its own wreck of a dying ground is harmless).
    EXPECT_EQ(Contacts(),
              (std::vector<std::string>{"ground CollisionEnter ball0", "ball0 wrecks ground",
                                        "ball0 CollisionEnter ground", "ball1 wrecks ground",
                                        "ball1 CollisionEnter ground", "ball0 CollisionExit (gone)",
                                        "ball1 CollisionExit (gone)"}));
    for (int i = 0; i < 2; ++i) {
        GameObject* ball = scene.Find("ball" + std::to_string(i));
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->parent()->name, "holder");
        EXPECT_LT(ball->transform().position().y, 0.0f);  // the ground is gone: it falls
    }
}

// A callback that throws is reported and ends only itself; a disabled behaviour hears nothing.
TEST_F(PhysicsTest, ThrowingAndDisabledReceiversDoNotStopDelivery) {
    struct Thrower : engine::Behaviour {
        void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
    };
    Ground();
    GameObject* box = Box("box", {0, 0.6f, 0});
    box->AddComponent<Thrower>();
    box->AddComponent<ContactLog>()->SetEnabled(false);
    box->AddComponent<ContactLog>();  // after the thrower and the disabled one: still called
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    Steps(10);
    engine::Log::SetSink(old);
    EXPECT_EQ(errors, (std::vector<std::string>{"OnCollisionEnter of box: boom"}));
    EXPECT_EQ(Contacts(),
              (std::vector<std::string>{"ground CollisionEnter box", "box CollisionEnter ground",
                                        "box CollisionEnter ground"}));
}

// Bodies come and go under their colliders: a collider whose body is destroyed stays where it
// is as a static one; one moved under another body becomes part of it; a body switched from
// kinematic to dynamic starts falling from rest, and back to kinematic follows its transform.
TEST_F(PhysicsTest, CollidersFollowTheirBodiesThroughChanges) {
    GameObject* a = scene.CreateGameObject("a");
    auto* bodyA = a->AddComponent<Rigidbody>();
    bodyA->useGravity = false;
    GameObject* part = scene.CreateGameObject("part", a);
    auto* collider = part->AddComponent<BoxCollider>();
    GameObject* b = scene.CreateGameObject("b");
    b->transform().localPosition = {10, 0, 0};
    auto* bodyB = b->AddComponent<Rigidbody>();
    bodyB->isKinematic = true;
    Steps(1);
    EXPECT_EQ(collider->attachedRigidbody(), bodyA);
    part->transform().SetParent(&b->transform(), false);
    Steps(1);
    EXPECT_EQ(collider->attachedRigidbody(), bodyB);
    engine::RaycastHit hit;
    auto& world = scene.System<PhysicsWorld>();
    ASSERT_TRUE(world.Raycast({10, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.rigidbody, bodyB);

    bodyB->isKinematic = false;
    bodyB->useGravity = true;
    Steps(10);
    EXPECT_LT(b->transform().position().y, -0.05f);
    EXPECT_EQ(b->transform().position().x, 10.0f);
    // A push given in the same frame as the release is kept.
    bodyB->isKinematic = true;
    Steps(1);
    bodyB->isKinematic = false;
    bodyB->AddForce({0, 0, -5}, engine::ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(bodyB->velocity().z, -5.0f, 1e-4f);
    EXPECT_LT(b->transform().position().z, -0.09f);
    bodyB->isKinematic = true;
    bodyB->useGravity = false;
    b->transform().localPosition = {20, 0, 0};
    Steps(1);
    EXPECT_EQ(b->transform().localPosition, glm::vec3(20, 0, 0));
    Steps(1);
    EXPECT_EQ(b->transform().localPosition, glm::vec3(20, 0, 0));  // kinematic: stays put

    scene.Destroy(bodyB);
    scene.Tick(0.001);
    Steps(5);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    EXPECT_EQ(b->transform().localPosition, glm::vec3(20, 0, 0));
    ASSERT_TRUE(world.Raycast({20, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

// A box resting on a moving platform rides along, both when the platform is a kinematic
// body and when it is a bare collider that code moves; also when the platform stood still
// long enough for both to fall asleep.
TEST_F(PhysicsTest, BoxRestingOnAMovingPlatformIsCarried) {
    struct Mover : engine::Behaviour {
        void FixedUpdate() override {
            transform().localPosition.x += 2.0f * engine::Time::fixedDeltaTime;
        }
    };
    enum Platform { KinematicBody, BareCollider, CarriedByParent };
    for (auto [platform, settle] :
         {std::pair{KinematicBody, 25}, std::pair{BareCollider, 25}, std::pair{CarriedByParent, 25},
          std::pair{KinematicBody, 300}, std::pair{BareCollider, 300},
          std::pair{CarriedByParent, 300}}) {
        SCOPED_TRACE(std::to_string(platform) + " after " + std::to_string(settle) + " steps");
        const bool withBody = platform != BareCollider;
        Scene s;
        GameObject* train = s.CreateGameObject("train");
        GameObject* wagon = s.CreateGameObject("wagon", train);
        wagon->AddComponent<BoxCollider>()->size = {4, 1, 2};
        if (withBody) wagon->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* box = s.CreateGameObject("box");
        box->transform().localPosition = {0, 1.0f, 0};
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        box->AddComponent<ContactLog>();
        Contacts().clear();
        for (int i = 0; i < settle; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        (platform == CarriedByParent ? train : wagon)->AddComponent<Mover>();
        // The sudden start makes the box slip for a moment; then it rides without slipping.
        for (int i = 0; i < 50; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        float before = box->transform().position().x;
        for (int i = 0; i < 50; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        EXPECT_NEAR(wagon->transform().position().x, 4.0f, 1e-3f);
        EXPECT_NEAR(box->transform().position().x - before, 2.0f, 0.02f);
        EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
        EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().x, 2.0f, 0.02f);
        if (withBody) {
            EXPECT_NEAR(wagon->GetComponent<Rigidbody>()->velocity().x, 2.0f, 1e-3f);
        }
        EXPECT_EQ(Contacts(), (std::vector<std::string>{"box CollisionEnter wagon"}));
    }
}

// The game's landing, as the engine sees it: a body moved by code along an arc, then left to
// fall onto a passing kinematic wagon; the landing callback makes it a kinematic child of the
// wagon, and from then on it rides exactly with it.
TEST_F(PhysicsTest, ArcThenLandingOnAPassingWagonThenRiding) {
    struct Wagon : engine::Behaviour {
        void FixedUpdate() override { transform().localPosition.x += 0.06f; }  // 3 m/s
    };
    struct Lander : engine::Behaviour {
        int landings = 0;
        void OnCollisionEnter(const Collision& c) override {
            if (!c.gameObject || !c.gameObject->CompareTag("SafeWagon")) return;
            ++landings;
            transform().SetParent(&c.gameObject->transform());
            gameObject().GetComponent<Rigidbody>()->isKinematic = true;
        }
    };
    GameObject* wagon = scene.CreateGameObject("wagon");
    wagon->tag = "SafeWagon";
    wagon->transform().localPosition = {-2, 0, 0};  // under the landing point as it comes down
    wagon->AddComponent<BoxCollider>()->size = {4, 1, 2};
    wagon->AddComponent<Rigidbody>()->isKinematic = true;
    wagon->AddComponent<Wagon>();
    GameObject* person = scene.CreateGameObject("person");
    person->transform().localPosition = {0, 3, 6};
    auto* capsule = person->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    auto* body = person->AddComponent<Rigidbody>();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* lander = person->AddComponent<Lander>();
    // The arc: 25 steps from z = 6 to z = 0, rising and falling, set by code every step.
    for (int i = 1; i <= 25; ++i) {
        float u = static_cast<float>(i) / 25.0f;
        person->transform().localPosition = {0, 3.0f + 2.0f * std::sin(u * 3.14159f), 6 * (1 - u)};
        Steps(1);
    }
    body->SetVelocity(glm::vec3(0));
    Steps(60);
    EXPECT_EQ(lander->landings, 1);
    ASSERT_EQ(person->parent(), wagon);
    glm::vec3 onWagon = person->transform().localPosition;
    Steps(50);
    EXPECT_EQ(person->transform().localPosition, onWagon);
    EXPECT_NEAR(person->transform().position().y, 0.5f + 0.9f, 0.03f);
    EXPECT_EQ(lander->landings, 1);
}

// A platform sent far away in one step has jumped, not moved: it flings nothing.
TEST_F(PhysicsTest, PlatformThatJumpsCarriesNothingAlong) {
    GameObject* wagon = scene.CreateGameObject("wagon");
    wagon->AddComponent<BoxCollider>()->size = {4, 1, 2};
    auto* wagonBody = wagon->AddComponent<Rigidbody>();
    wagonBody->isKinematic = true;
    GameObject* box = Box("box", {0, 1.0f, 0});
    Steps(25);
    wagon->transform().localPosition.x = -60.0f;
    Steps(1);
    EXPECT_EQ(wagonBody->velocity(), glm::vec3(0));
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.2f, 0.2f);
}

// Frozen axes do not move, whatever pushes them; lifting the constraints frees them.
TEST_F(PhysicsTest, ConstraintsFreezeAxesUntilRemoved) {
    GameObject* go = scene.CreateGameObject("puck");
    go->transform().localPosition = {1, 2, 3};
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                       engine::RigidbodyConstraints::FreezePositionZ |
                       engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(rb->freezePosition.x && !rb->freezePosition.y && rb->freezePosition.z);
    rb->AddForce({5, 0, -5}, engine::ForceMode::VelocityChange);
    rb->AddTorque({3, 3, 3}, engine::ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    Steps(20);
    EXPECT_EQ(go->transform().position().x, 1.0f);
    EXPECT_EQ(go->transform().position().z, 3.0f);
    EXPECT_LT(go->transform().position().y, 2.0f);  // y is free: it falls
    EXPECT_EQ(go->transform().rotation(), glm::quat(1, 0, 0, 0));

    rb->SetConstraints(engine::RigidbodyConstraints::None);
    EXPECT_EQ(rb->constraints(), engine::RigidbodyConstraints::None);
    rb->AddForce({5, 0, -5}, engine::ForceMode::VelocityChange);
    rb->AddTorque({0, 3, 0}, engine::ForceMode::VelocityChange);
    Steps(10);
    EXPECT_GT(go->transform().position().x, 1.5f);
    EXPECT_LT(go->transform().position().z, 2.5f);
    EXPECT_GT(glm::angle(go->transform().rotation()), 0.1f);
}

// A velocity change is the same for a light and a heavy body; an impulse is divided by mass.
TEST_F(PhysicsTest, VelocityChangeIgnoresMassAndImpulseDoesNot) {
    std::vector<Rigidbody*> bodies;
    for (float mass : {0.5f, 80.0f}) {
        GameObject* go = scene.CreateGameObject("m" + std::to_string(mass));
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = false;
        rb->angularDrag = 0.0f;
        bodies.push_back(rb);
    }
    for (Rigidbody* rb : bodies) {
        rb->AddForce({0, 0, -20}, engine::ForceMode::VelocityChange);
        EXPECT_EQ(rb->velocity(), glm::vec3(0, 0, -20));
    }
    Steps(5);
    for (Rigidbody* rb : bodies) {
        EXPECT_EQ(rb->velocity(), glm::vec3(0, 0, -20));
        EXPECT_NEAR(rb->transform().position().z, -20 * 5 * 0.02f, 1e-4f);
        rb->SetVelocity(glm::vec3(0));
        rb->AddForce({0, 0, 40}, engine::ForceMode::Impulse);
        rb->AddTorque({0, 2, 0}, engine::ForceMode::VelocityChange);
    }
    EXPECT_EQ(bodies[0]->velocity(), glm::vec3(0, 0, 80));
    EXPECT_EQ(bodies[1]->velocity(), glm::vec3(0, 0, 0.5f));
    Steps(1);
    for (Rigidbody* rb : bodies)
        EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-5f);
}

// A dynamic body that code moves goes there and keeps its velocity; one whose parent moves
// stays where physics put it.
TEST_F(PhysicsTest, DynamicBodyMovedByCodeTeleports) {
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* go = scene.CreateGameObject("body", parent);
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_NEAR(go->transform().position().x, 0.2f, 1e-5f);
    go->transform().SetPosition({5, 5, 5});
    Steps(1);
    EXPECT_NEAR(go->transform().position().x, 5.02f, 1e-5f);
    EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-5f);
    EXPECT_EQ(rb->velocity(), glm::vec3(1, 0, 0));
    parent->transform().localPosition = {100, 0, 0};
    Steps(1);
    EXPECT_NEAR(go->transform().position().x, 5.04f, 1e-4f);
}

// Impossible numbers from code are refused with a message; the world goes on around them.
TEST_F(PhysicsTest, NonFiniteMovesAndVelocitiesAreRefused) {
    Ground();
    GameObject* box = Box("box", {0, 0.5f, 0});
    GameObject* post = scene.CreateGameObject("post");
    post->transform().localPosition = {5, 0.5f, 0};
    post->AddComponent<BoxCollider>();
    GameObject* ball = scene.CreateGameObject("ball");
    ball->transform().localPosition = {5, 3, 0};
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Steps(5);
    std::vector<std::string> errors;
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetVelocity({NAN, 0, 0});
    rb->AddForce({0, INFINITY, 0}, engine::ForceMode::Impulse);
    box->transform().localPosition = {NAN, 0, 0};
    post->transform().localPosition = {0, INFINITY, 0};
    Steps(5);
    box->transform().localPosition.x = NAN;  // once more: reported once
    Steps(60);
    engine::Log::SetSink(old);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);  // put back where its body is
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(std::isfinite(rb->velocity().x));
    // The post stays where it was: the ball lands on it.
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.02f);
}

// Colliders on children make one body with their parent's Rigidbody: contacts go to the part
// and to the body's object, and name the other body's object.
TEST_F(PhysicsTest, ChildCollidersArePartsOfTheirParentsBody) {
    Ground();
    GameObject* cart = scene.CreateGameObject("cart");
    cart->transform().localPosition = {0, 2, 0};
    cart->AddComponent<Rigidbody>();
    cart->AddComponent<ContactLog>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = scene.CreateGameObject(x < 0 ? "left" : "right", cart);
        wheel->transform().localPosition = {x, 0, 0};
        wheel->AddComponent<SphereCollider>()->radius = 0.25f;
        wheel->AddComponent<ContactLog>();
    }
    Steps(100);
    EXPECT_NEAR(cart->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(cart->transform().position().x, 0.0f, 1e-5f);
    auto* left = cart->transform().Find("left")->gameObject().GetComponent<SphereCollider>();
    EXPECT_EQ(left->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    std::vector<std::string> got = Contacts();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{
                       "cart CollisionEnter ground", "cart CollisionEnter ground",
                       "ground CollisionEnter cart", "ground CollisionEnter cart",
                       "left CollisionEnter ground", "right CollisionEnter ground"}));
}

// The same scene run twice gives the same poses, bit for bit, and the same contacts in the
// same order: a pile falling onto the ground, a sweeping platform and a trigger.
TEST_F(PhysicsTest, SameRunTwiceGivesTheSamePosesBitForBit) {
    struct Sweeper : engine::Behaviour {
        void FixedUpdate() override {
            _t += engine::Time::fixedDeltaTime;
            transform().localPosition.x = 4.0f * static_cast<float>(std::sin(_t));
        }
        double _t = 0.0;
    };
    auto run = [] {
        Scene s;
        Contacts().clear();
        GameObject* ground = s.CreateGameObject("ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject* sweeper = s.CreateGameObject("sweeper");
        sweeper->transform().localPosition = {0, 0.5f, 3};
        sweeper->AddComponent<BoxCollider>()->size = {1, 1, 6};
        sweeper->AddComponent<Rigidbody>()->isKinematic = true;
        sweeper->AddComponent<Sweeper>();
        GameObject* gate = s.CreateGameObject("gate");
        gate->transform().localPosition = {0, 2, 0};
        auto* trigger = gate->AddComponent<BoxCollider>();
        trigger->size = {6, 1, 6};
        trigger->isTrigger = true;
        gate->AddComponent<ContactLog>();
        std::vector<GameObject*> pile;
        for (int i = 0; i < 24; ++i) {
            GameObject* go = s.CreateGameObject("p");
            go->transform().localPosition = {0.3f * static_cast<float>(i % 3),
                                             1.0f + 1.1f * static_cast<float>(i),
                                             0.2f * static_cast<float>(i % 4)};
            go->transform().SetLocalEulerAngles({7.0f * i, 11.0f * i, 0});
            if (i % 2)
                go->AddComponent<BoxCollider>();
            else
                go->AddComponent<engine::CapsuleCollider>()->height = 1.5f;
            go->AddComponent<Rigidbody>()->mass = 1.0f + static_cast<float>(i % 5);
            go->AddComponent<ContactLog>();
            go->name = "p" + std::to_string(i);
            pile.push_back(go);
        }
        for (int i = 0; i < 300; ++i)
            s.Tick(engine::Time::fixedDeltaTime);
        std::vector<float> poses;
        for (GameObject* go : pile) {
            glm::vec3 p = go->transform().localPosition;
            glm::quat q = go->transform().localRotation;
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return std::make_pair(poses, Contacts());
    };
    auto [first, firstContacts] = run();
    auto [second, secondContacts] = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_EQ(firstContacts, secondContacts);
    // The pile did fall and scatter, through the gate: not a world where nothing moves.
    EXPECT_LT(first[1], 1.0f);
    EXPECT_GT(firstContacts.size(), 100u);
}

}  // namespace
