#pragma once

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Collider;
class Rigidbody;

// What a contact callback learns about the other side of a contact. The pointers are valid
// during the call only (keep a Ref to hold on to them) and are null when that side is gone:
// a contact that ends because the other collider was destroyed names what is left of it.
struct Collision {
    // Collisions: the other collider's rigid body's object, or the collider's own object when
    // it has no body. Triggers: the other collider's object.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body the other collider is part of; null if static
    // Where the contact began, in world space, with the normal pointing from the other
    // collider towards this one; zero for triggers and for contacts that end.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // The other side's velocity minus this side's, when the contact began.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine
