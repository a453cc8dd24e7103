#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// The scene's physics: a rigid-body world that steps once per fixed step (0.02 s), after
// every FixedUpdate. Colliders and bodies join it by themselves when they wake; code reaches
// it as scene.System<PhysicsWorld>() for queries.
//
// A step: (1) bring the world in line with the scene: colliders and bodies that appeared,
// went away, were disabled or deactivated, changed fields, shape or parent; kinematic bodies
// and static colliders take their transforms' poses; dynamic bodies moved by code teleport;
// velocity changes and forces go in. Each record keeps the local poses of its object and
// ancestors as the last step saw them; one whose chain and fields are unchanged is passed
// over after a comparison, and a kinematic object that stayed put sleeps in Bullet. (2) Simulate dt
// with gravity (0, -9.81, 0). (3) Write the poses and velocities of dynamic bodies back. (4)
// Compare the pairs of colliders in contact with those of the step before and call, for each pair
// that ended and then for each pair that began, in the order the colliders woke (first by the
// earlier one), the behaviours of the first collider's object, of its body's object when that is
// another one, then the same on the second side. A side that is gone or inactive by then hears
// nothing; the other side still hears the end.
//
// The same scene driven the same way gives the same poses bit for bit: nothing here depends
// on addresses or on the clock.
class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    static constexpr float gravity = -9.81f;
    // A kinematic body or moved collider that covers more than this many metres per second
    // in one step has jumped there: it carries and pushes nothing with that move.
    static constexpr float maxCarrySpeed = 100.0f;

    void FixedStep(float dt) override;

    // The closest collider that the ray from origin along direction (need not be unit length)
    // meets within maxDistance, as of the last step. Triggers count only when asked.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);
    // Every collider that overlaps the ball, in the order they woke, as of the last step.
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                       bool hitTriggers = false);

    // Steps simulated since the scene began.
    long long stepCount() const { return _steps; }
    // What the simulation holds now: its collision objects (bodies, and colliders with an
    // object of their own) and the pairs of them whose bounds overlap, each tested for
    // contact at every step.
    int objectCount() const;
    int pairCount() const;

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    int AddCollider(Collider& c);
    void RemoveCollider(int slot);
    int AddBody(Rigidbody& b);
    void RemoveBody(int slot);
    Rigidbody* BodyOf(int colliderSlot) const;

    std::unique_ptr<Impl> _impl;
    long long _steps = 0;
};

}  // namespace engine
