#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    if (_slot < 0 || !hasGameObject()) return nullptr;
    Scene* scene = gameObject().scene();
    auto* world = scene ? scene->FindSystem<PhysicsWorld>() : nullptr;
    return world ? world->BodyOf(_slot) : nullptr;
}

void Collider::Awake() {
    if (Scene* scene = gameObject().scene())
        _slot = scene->System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDestroy() {
    if (_slot < 0) return;
    int slot = _slot;
    _slot = -1;
    if (Scene* scene = gameObject().scene())
        if (auto* world = scene->FindSystem<PhysicsWorld>()) world->RemoveCollider(slot);
}

Collider::~Collider() {
    if (_slot >= 0 && hasGameObject()) OnDestroy();
}

}  // namespace engine
