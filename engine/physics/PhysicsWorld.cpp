#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct PhysicsWorld::Impl {
    std::vector<Collider*> colliders;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float) {
    ++_steps;
}

bool PhysicsWorld::Raycast(glm::vec3, glm::vec3, float, RaycastHit& hit, bool) {
    hit = {};
    return false;
}

void PhysicsWorld::OverlapSphere(glm::vec3, float, std::vector<Collider*>& out, bool) {
    out.clear();
}

int PhysicsWorld::AddCollider(Collider& c) {
    _impl->colliders.push_back(&c);
    return static_cast<int>(_impl->colliders.size()) - 1;
}

void PhysicsWorld::RemoveCollider(int slot) {
    _impl->colliders[slot] = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody&) {}
void PhysicsWorld::RemoveBody(Rigidbody&) {}

Rigidbody* PhysicsWorld::BodyOf(int) const {
    return nullptr;
}

}  // namespace engine
