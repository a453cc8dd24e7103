/*
 * Keeps a PhysicsWorld slot from Awake until OnDestroy, and none outside a scene.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return _world ? _world->BodyOf(_slot) : nullptr;
}

void Collider::Awake() {
    if (Scene* scene = gameObject().scene()) {
        _world = &scene->System<PhysicsWorld>();
        _slot = _world->AddCollider(*this);
    }
}

void Collider::OnDestroy() {
    if (!_world) return;
    _world->RemoveCollider(_slot);
    _world = nullptr;
    _slot = -1;
}

Collider::~Collider() {
    // Gives the slot back if OnDestroy never ran; otherwise _world is null and this returns at
    // once.
    OnDestroy();
}

}  // namespace engine
