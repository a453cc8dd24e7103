#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// The closest thing a ray met. The pointers are valid until objects are next destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the body the collider is part of; null when static
    GameObject* gameObject = nullptr;  // the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the surface hit, facing the ray's origin
    float distance = 0.0f;   // from the origin to the point
};

}  // namespace engine
