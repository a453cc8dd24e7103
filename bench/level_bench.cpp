// A whole level played by the bot headless, in simulated seconds per wall second, and the
// same bodies stepped by bare Bullet with nothing of the engine around them. The ratio of
// the two rates is what the engine's frame costs over the physics step alone.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "app/Bot.h"
#include "app/HeadlessGame.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/motion/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"

namespace {

// Every level template, by its number (the benchmark's argument): up to 16 people in
// rows, up to three rivals, trains up to 14 units a second.
constexpr int kTemplates = 20;

void BM_LevelPlayedByTheBot(benchmark::State& state) {
    const int templateNumber = static_cast<int>(state.range(0));
    double simulated = 0.0, objects = 0.0, pairs = 0.0, behaviours = 0.0;
    long long frames = 0;
    int won = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Random::Seed(1);
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetInt("level", templateNumber);
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(store);
        engine::Analytics::SetSink(nullptr);
        {
            app::Bot bot(app::Bot::Mode::Play, app::LocateUiObject);
            auto scene = std::make_unique<engine::Scene>();
            engine::SceneLoader::Load(*scene, "Scenes/Game");
            engine::HeadlessHost host(*scene);
            bot.onLevelEnd = [&](const app::Bot::LevelResult& r) {
                won += r.won;
                host.RequestStop();
            };
            auto& physics = scene->System<engine::PhysicsWorld>();
            host.beforeFrame = [&](long long, double t) {
                bot.BeforeFrame(*scene, t);
                objects += physics.objectCount();
                pairs += physics.pairCount();
                behaviours += static_cast<double>(scene->behaviourCount());
                ++frames;
            };
            state.ResumeTiming();
            host.RunSeconds(300.0);
            simulated += scene->clock().time;
            state.PauseTiming();
            scene.reset();
        }
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_level"] = simulated / static_cast<double>(state.iterations());
    state.counters["won"] = won / static_cast<double>(state.iterations());
    // Bullet's collision objects and overlapping pairs, on average over the level's frames.
    state.counters["bodies"] = objects / static_cast<double>(std::max(frames, 1LL));
    state.counters["pairs"] = pairs / static_cast<double>(std::max(frames, 1LL));
    // The scene's behaviours, each walked by every frame's Update and LateUpdate passes.
    state.counters["behaviours"] = behaviours / static_cast<double>(std::max(frames, 1LL));
}
BENCHMARK(BM_LevelPlayedByTheBot)
    ->DenseRange(1, kTemplates)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame of a queue of N people waiting on the island, their bodies as the level's Person
// template makes them, everyone stepping to the next place (0.075 s, out-bounce) every 0.5 s,
// as the queue does after each jump: the frame's motion and physics, nothing drawn. The
// growth from 10 to 80 people is what each waiting person costs.
void BM_WaitingQueue(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    auto person = engine::Resources::LoadTemplate("Prefabs/Queue/Person");
    const engine::Rigidbody* body = person ? person->GetComponent<engine::Rigidbody>() : nullptr;
    const auto* capsule = person ? person->GetComponent<engine::CapsuleCollider>() : nullptr;
    if (!body || !capsule) {
        state.SkipWithError("Prefabs/Queue/Person has no body or no capsule");
        return;
    }
    engine::Scene scene;
    engine::GameObject* island = scene.CreateGameObject("Island");
    island->transform().localPosition = {0.5f, 1.0f, 0.0f};
    island->transform().localScale = {13.0f, 2.0f, 6.0f};
    island->AddComponent<engine::BoxCollider>();
    std::vector<engine::Transform*> queue;
    for (int i = 0; i < people; ++i) {
        engine::GameObject* p = scene.CreateGameObject("Person");
        // Rows of ten 1.1 apart along x, 0.6 apart across the island.
        p->transform().localPosition = {-5.0f + 1.1f * static_cast<float>(i % 10), 2.5f,
                                        -2.4f + 0.6f * static_cast<float>(i / 10)};
        auto* b = p->AddComponent<engine::Rigidbody>();
        b->mass = body->mass;
        b->isKinematic = body->isKinematic;
        b->freezePosition = body->freezePosition;
        b->freezeRotation = body->freezeRotation;
        auto* c = p->AddComponent<engine::CapsuleCollider>();
        c->radius = capsule->radius;
        c->height = capsule->height;
        c->center = capsule->center;
        queue.push_back(&p->transform());
    }
    engine::HeadlessHost host(scene);
    int stepped = 0;
    host.beforeFrame = [&](long long frame, double) {
        if (frame % 30 != 0) return;
        const float way = (++stepped % 2) ? 0.3f : -0.3f;  // back and forth along the rows
        for (engine::Transform* t : queue)
            engine::Tween::LocalMove(*t, t->localPosition + glm::vec3(way, 0.0f, 0.0f), 0.075f)
                .SetEase(engine::Ease::OutBounce);
    };
    host.RunFrames(60);  // settled on the island
    for (auto _ : state)
        host.RunFrames(1);
    state.counters["people"] = people;
}
BENCHMARK(BM_WaitingQueue)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

// The level's bodies in a bare world: the island, ten people (capsules that do not turn), the eight
// kinematic wagons its track holds at a time (16 ahead of the line and 12 behind, 3.6 apart) moving
// at 7 units a second, and three coin triggers riding on them; each step scans the contact
// manifolds for the touching pairs, as the engine does to report contacts.
struct BareLevel {
    static constexpr int kWagons = 8;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape island{btVector3(6.5f, 1.0f, 3.0f)};
    btCapsuleShape person{0.25f, 0.5f};
    btBoxShape wagon{btVector3(1.0f, 0.5f, 1.5f)};
    btSphereShape coin{0.4f};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<std::pair<const void*, const void*>> touching, previous;
    long long changes = 0;

    btRigidBody* Add(btCollisionShape* shape, float mass, btVector3 at) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(at);
        motions.push_back(std::make_unique<btDefaultMotionState>(t));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), shape, inertia)));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    BareLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(&island, 0.0f, btVector3(0.5f, 1.0f, 0.0f));
        // Half the queue still waits on the island, awake as people moved by their steps
        // are; the saved half rides the first wagons, kinematic as the game makes them.
        for (int i = 0; i < 10; ++i) {
            const bool riding = i >= 5;
            btVector3 at = riding ? btVector3(-7.35f, 1.7f, 3.6f * (i - 5) - 12.0f)
                                  : btVector3(-5.0f + 1.1f * i, 2.5f, 0.0f);
            btRigidBody* b = Add(&person, riding ? 0.0f : 1.0f, at);
            b->setAngularFactor(btVector3(0, 0, 0));
            b->setActivationState(DISABLE_DEACTIVATION);
            if (riding)
                b->setCollisionFlags(b->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        for (int i = 0; i < kWagons; ++i) {
            btRigidBody* b = Add(&wagon, 0.0f, btVector3(-7.35f, 0.7f, 3.6f * i - 12.0f));
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        for (int i = 0; i < 3; ++i) {
            triggers.push_back(std::make_unique<btCollisionObject>());
            btCollisionObject* c = triggers.back().get();
            c->setCollisionShape(&coin);
            c->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(c);
        }
    }
    ~BareLevel() {
        for (auto& t : triggers)
            world.removeCollisionObject(t.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    void Step(float dt) {
        // The wagons run along the track and wrap round; the coins ride on three of them.
        for (int i = 0; i < kWagons; ++i) {
            btRigidBody* b = bodies[11 + static_cast<size_t>(i)].get();
            btTransform t;
            b->getMotionState()->getWorldTransform(t);
            btVector3 o = t.getOrigin() - btVector3(0, 0, 7.0f * dt);
            if (o.z() < -12.0f) o.setZ(o.z() + 3.6f * kWagons);
            t.setOrigin(o);
            b->getMotionState()->setWorldTransform(t);
            if (i < 3) {
                btTransform c = t;
                c.setOrigin(o + btVector3(0, 1.0f, 0));
                triggers[static_cast<size_t>(i)]->setWorldTransform(c);
            }
            if (i < 5) {
                btTransform r = t;
                r.setOrigin(o + btVector3(0, 1.0f, 0));
                bodies[6 + static_cast<size_t>(i)]->getMotionState()->setWorldTransform(r);
            }
        }
        world.stepSimulation(dt, 0);
        touching.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            for (int k = 0; k < pm->getNumContacts(); ++k)
                if (pm->getContactPoint(k).getDistance() < 0.0f) {
                    touching.emplace_back(std::min<const void*>(pm->getBody0(), pm->getBody1()),
                                          std::max<const void*>(pm->getBody0(), pm->getBody1()));
                    break;
                }
        }
        std::sort(touching.begin(), touching.end());
        changes += touching != previous;
        std::swap(touching, previous);
    }
};

void BM_SameBodiesInBareBullet(benchmark::State& state) {
    BareLevel level;
    double simulated = 0.0;
    for (auto _ : state) {
        level.Step(0.02f);
        simulated += 0.02;
    }
    benchmark::DoNotOptimize(level.changes);
    state.counters["bodies"] = level.world.getNumCollisionObjects();
    state.counters["pairs"] = level.broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SameBodiesInBareBullet)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
