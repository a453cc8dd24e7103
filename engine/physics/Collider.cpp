#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<CollisionLayer> EveryCollisionLayer() {
    std::vector<CollisionLayer> all;
    for (int i = 0; i < CollisionLayerCount; ++i)
        all.push_back(static_cast<CollisionLayer>(i));
    return all;
}

int Collider::collisionMask() const {
    int mask = 0;
    for (CollisionLayer l : collidesWith) {
        int i = static_cast<int>(l);
        if (i >= 0 && i < CollisionLayerCount) mask |= LayerBit(l);
    }
    return mask;
}

void Collider::CopySettingsFrom(const Collider& other) {
    isTrigger = other.isTrigger;
    friction = other.friction;
    bounciness = other.bounciness;
    layer = other.layer;
    collidesWith = other.collidesWith;
}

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
    OnDestroy();
}

}  // namespace engine
