// The cost of the engine's physics around Bullet: a level-like world (people on an island,
// a train of kinematic wagons going back and forth, coins as triggers) stepped through the
// scene, beside the same bodies stepped by bare Bullet with nothing around them. Both give
// each collider the layer the game's templates give it and pair only the layers that meet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionLayer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "CountingAllocator.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kIslandPeople = 12;
constexpr int kRiders = 8;  // people standing on wagons, carried back and forth
constexpr int kWagons = 12;
constexpr int kCoins = 10;
// The island spans z from -6 to 6 and the wagons, 2 wide here, start at z 7, so the two never
// touch. A wagon 1 high has its top at -0.5.
constexpr float kWagonY = -1.0f, kTrackZ = 8.0f;

using engine::CollisionLayer;
// What each kind of collider is and what it meets, as in the game's templates.
struct Layering {
    CollisionLayer layer;
    std::vector<CollisionLayer> meets;
    // ORs one bit per layer met, so a repeated layer changes nothing and an empty list gives 0,
    // which meets nothing.
    int Mask() const {
        int m = 0;
        for (CollisionLayer l : meets)
            m |= engine::LayerBit(l);
        return m;
    }
};
// Each pairing is listed from both sides: Bullet keeps a pair only when each body's mask holds the
// other's group. A layer added to one list needs its counterpart in the other.
const Layering kGround{CollisionLayer::Ground, {CollisionLayer::Character}};
const Layering kVehicle{CollisionLayer::Vehicle, {CollisionLayer::Character}};
const Layering kPickup{CollisionLayer::Pickup, {CollisionLayer::Character}};
const Layering kCharacter{CollisionLayer::Character,
                          {CollisionLayer::Ground, CollisionLayer::Vehicle,
                           CollisionLayer::Character, CollisionLayer::Pickup}};

void Give(engine::Collider& c, const Layering& l) {
    c.layer = l.layer;
    c.collidesWith = l.meets;
}

// The index sets only the resting place, 5 apart, and the swing is the same for all, so the gaps
// never change. At t = 0 wagon 0 is at -30 and wagon 11 at 25; each sways 3 either way over about
// 12.6 s.
float WagonX(int i, double t) {
    return -30.0f + 5.0f * static_cast<float>(i) + 3.0f * static_cast<float>(std::sin(t * 0.5));
}
// The first twelve stand on the island's top at y 0, their centres 0.9 up, at z from -4 to 4.8;
// steps of 0.8 keep capsules 0.6 wide apart. The other eight go one to a wagon: person 12 on wagon
// 0, person 19 on wagon 7, with centres at -1 + 0.5 + 0.9 = 0.4. This holds only while there are
// at least as many wagons as riders.
glm::vec3 PersonAt(int i) {
    if (i < kIslandPeople) return {0.0f, 0.9f, -4.0f + 0.8f * static_cast<float>(i)};
    return {WagonX(i - kIslandPeople, 0.0), kWagonY + 0.5f + 0.9f, kTrackZ};
}
// Coin i hangs where wagon i + 1 rests, at a height within a rider's capsule, so coins 0 to 6
// overlap riders from the start and trigger contacts are part of the load.
glm::vec3 CoinAt(int i) {
    return {-25.0f + 5.0f * static_cast<float>(i), 0.8f, kTrackZ};
}

// --- through the engine ---

class Wagon : public engine::Behaviour {
  public:
    int index = 0;
    void FixedUpdate() override {
        // Time moves on before the position is taken, as in BareLevel::Step, so both trains follow
        // the same path step for step.
        _t += kStep;
        transform().localPosition.x = WagonX(index, _t);
    }

  private:
    double _t = 0.0;
};

struct EngineLevel {
    engine::Scene scene;
    EngineLevel() {
        engine::GameObject* island = scene.CreateGameObject("Island");
        island->transform().localPosition = {0, -1, 0};
        auto* ground = island->AddComponent<engine::BoxCollider>();
        // Full extents here; Bullet's box takes half extents, so BareLevel gives 3, 1, 6 for the
        // same island.
        ground->size = {6, 2, 12};
        Give(*ground, kGround);
        for (int i = 0; i < kIslandPeople + kRiders; ++i) {
            engine::GameObject* p = scene.CreateGameObject("Person");
            p->transform().localPosition = PersonAt(i);
            auto* c = p->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.3f;
            c->height = 1.8f;
            Give(*c, kCharacter);
            auto* rb = p->AddComponent<engine::Rigidbody>();
            rb->mass = 60.0f;
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        }
        engine::GameObject* train = scene.CreateGameObject("Train");
        for (int i = 0; i < kWagons; ++i) {
            engine::GameObject* w = scene.CreateGameObject("Wagon", train);
            w->transform().localPosition = {WagonX(i, 0.0), kWagonY, kTrackZ};
            auto* box = w->AddComponent<engine::BoxCollider>();
            box->size = {4, 1, 2};
            Give(*box, kVehicle);
            w->AddComponent<engine::Rigidbody>()->isKinematic = true;
            w->AddComponent<Wagon>()->index = i;
        }
        for (int i = 0; i < kCoins; ++i) {
            engine::GameObject* c = scene.CreateGameObject("Coin");
            c->transform().localPosition = CoinAt(i);
            auto* s = c->AddComponent<engine::SphereCollider>();
            s->radius = 0.3f;
            s->isTrigger = true;
            Give(*s, kPickup);
        }
    }
    void Step() { scene.Tick(kStep); }
    // People still standing on the island or a wagon: shows the world is the one intended.
    int Standing() const {
        // A standing person's centre is at about 0.9 on the island and 0.4 on a wagon, so a height
        // below 0 means a fall. People are created without a parent, which is why looking at the
        // roots is enough.
        int n = 0;
        for (auto& root : scene.roots())
            if (root->name == "Person" && root->transform().position().y > 0.0f) ++n;
        return n;
    }
};

// --- bare Bullet ---

struct BareLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from pointers to the four members above, so it has to be declared after them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape islandShape{btVector3(3, 1, 6)};
    // Bullet's capsule height leaves out the round ends: 1.2 plus two radii of 0.3 makes the 1.8
    // given to the engine's collider.
    btCapsuleShape personShape{0.3f, 1.2f};
    btBoxShape wagonShape{btVector3(2, 0.5f, 1)};
    btSphereShape coinShape{0.3f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Plain pointers to bodies that the vector above owns; they stay valid as it grows, since only
    // the unique_ptrs move.
    std::vector<btRigidBody*> wagons;
    double t = 0.0;

    // Makes a body without a motion state, so its pose is set and read on the body itself. A mass
    // of 0 makes it immovable and leaves the inertia at zero. The body takes no part until Put
    // adds it to the world.
    btRigidBody* Add(btCollisionShape* shape, float mass, glm::vec3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        return bodies.back().get();
    }

    void Put(btRigidBody* b, const Layering& l) {
        world.addRigidBody(b, engine::LayerBit(l.layer), l.Mask());
    }

    BareLevel() {
        world.setGravity(btVector3(0, engine::PhysicsWorld::gravity, 0));
        // Bounding boxes are then refreshed only for active bodies, which spares the island and
        // coins.
        world.setForceUpdateAllAabbs(false);
        Put(Add(&islandShape, 0, {0, -1, 0}), kGround);
        for (int i = 0; i < kIslandPeople + kRiders; ++i) {
            btRigidBody* p = Add(&personShape, 60.0f, PersonAt(i));
            // Stands in for FreezeRotation: the capsules stay upright instead of tipping over.
            p->setAngularFactor(0);
            Put(p, kCharacter);
        }
        for (int i = 0; i < kWagons; ++i) {
            btRigidBody* w = Add(&wagonShape, 0, {WagonX(i, 0.0), kWagonY, kTrackZ});
            w->setCollisionFlags(w->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            Put(w, kVehicle);
            // Kept awake, because a sleeping wagon's bounding box would not follow it with the
            // forced update turned off.
            w->forceActivationState(DISABLE_DEACTIVATION);
            wagons.push_back(w);
        }
        for (int i = 0; i < kCoins; ++i) {
            btRigidBody* c = Add(&coinShape, 0, CoinAt(i));
            c->setCollisionFlags(c->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
            Put(c, kPickup);
        }
    }
    void Step() {
        t += kStep;
        for (int i = 0; i < kWagons; ++i) {
            btTransform tr = wagons[i]->getWorldTransform();
            tr.getOrigin().setX(WagonX(i, t));
            wagons[i]->setWorldTransform(tr);
        }
        // With 0 substeps Bullet advances once by exactly kStep, with no time carried over and no
        // interpolation.
        world.stepSimulation(kStep, 0);
    }
    int Standing() const {
        int n = 0;
        // Relies on the order of the constructor: body 0 is the island and bodies 1 to 20 are the
        // people.
        for (int i = 1; i <= kIslandPeople + kRiders; ++i)
            if (bodies[i]->getWorldTransform().getOrigin().y() > 0.0f) ++n;
        return n;
    }
};

// 200 steps of 0.02 s are 4 s, past the wagons' first turning point at about 3.1 s.
constexpr int kWarmSteps = 200;  // people settle, the wagons' first swings

void BM_EngineStep(benchmark::State& state) {
    EngineLevel level;
    for (int i = 0; i < kWarmSteps; ++i)
        level.Step();
    // Read after the warm-up, so building the level and settling are not counted.
    long long before = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        level.Step();
        ++steps;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::allocations.load() - before) / std::max(1LL, steps);
    state.counters["standing"] = level.Standing();
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < kWarmSteps; ++i)
        level.Step();
    for (auto _ : state)
        level.Step();
    state.counters["standing"] = level.Standing();
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in the same loop, so the ratio compares like with like.
void BM_EngineOverBare(benchmark::State& state) {
    EngineLevel engineLevel;
    BareLevel bareLevel;
    for (int i = 0; i < kWarmSteps; ++i) {
        engineLevel.Step();
        bareLevel.Step();
    }
    using Clock = std::chrono::steady_clock;
    // Totals over the whole run, so the ratio is of summed times and not a mean of per-step
    // ratios. The middle clock reading ends one span and starts the other.
    Clock::duration engineTime{}, bareTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineLevel.Step();
        auto t1 = Clock::now();
        bareLevel.Step();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = engineUs / bareUs;
}
BENCHMARK(BM_EngineOverBare)->Unit(benchmark::kMicrosecond);

// A train as a level runs it: wagons of bodiless boxes moved along the track by code, and on
// each the people saved there, kinematic bodies riding as its children. Against a train of
// twice the wagons and none riding, what each rider adds is read beside what each wagon costs.
void BM_TrainWithRiders(benchmark::State& state) {
    const int wagons = static_cast<int>(state.range(0));
    const int ridersEach = static_cast<int>(state.range(1));
    engine::Scene scene;
    engine::GameObject* train = scene.CreateGameObject("Train");
    for (int i = 0; i < wagons; ++i) {
        engine::GameObject* w = scene.CreateGameObject("Wagon", train);
        w->transform().localPosition = {WagonX(i, 0.0), kWagonY, kTrackZ};
        auto* box = w->AddComponent<engine::BoxCollider>();
        box->size = {2, 1, 3};
        Give(*box, kVehicle);
        // No Rigidbody here, unlike the wagons of EngineLevel: the script moves a bare collider.
        w->AddComponent<Wagon>()->index = i;
        for (int r = 0; r < ridersEach; ++r) {
            engine::GameObject* p = scene.CreateGameObject("Rider", w);
            // Relative to the wagon, so riders move with it without code of their own. Height 1.0
            // is half the box plus half the capsule, which sets the feet on the top.
            p->transform().localPosition = {0.0f, 1.0f, -1.0f + 0.6f * static_cast<float>(r)};
            auto* rb = p->AddComponent<engine::Rigidbody>();
            rb->isKinematic = true;
            auto* c = p->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.25f;
            c->height = 1.0f;
            Give(*c, kCharacter);
        }
    }
    for (int i = 0; i < kWarmSteps; ++i)
        scene.Tick(kStep);
    for (auto _ : state)
        scene.Tick(kStep);
    state.counters["wagons"] = wagons;
    state.counters["riders"] = wagons * ridersEach;
}
// Taking the 8-wagon time from the 16-wagon one leaves the cost of 8 more wagons; taking it from
// the last run leaves that of 8 riders.
BENCHMARK(BM_TrainWithRiders)
    ->Args({8, 0})
    ->Args({16, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
