/*
 * Ties a collider to its scene's physics world: Awake takes a slot there, which OnDestroy or the
 * destructor gives up.
 */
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

// Layers 0 and 4 give 1 + 16 = 17; duplicates change nothing, and an empty list gives 0, which
// meets nothing.
int Collider::collisionMask() const {
    unsigned mask = 0;
    for (CollisionLayer l : collidesWith)
        mask |= 1u << (static_cast<unsigned>(l) & 31u);
    return static_cast<int>(mask) & AllLayers;
}

// The centre and the shape's own fields stay as they are.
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
    // Null without a scene or after an earlier call, as when the destructor runs this again.
    if (!_world) return;
    _world->RemoveCollider(_slot);
    _world = nullptr;
    _slot = -1;
}

Collider::~Collider() {
    OnDestroy();
}

}  // namespace engine
