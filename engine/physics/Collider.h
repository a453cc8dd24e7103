#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The axis a capsule's length lies along, in its object's space.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

// A shape on an object for contacts and queries. Solid colliders push each other; a trigger
// only reports that something entered or left it. The shape sits at `center` in its object's
// space, turns with the object and is scaled by the object's world scale.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor and is part of that
// body's shape; contacts are then reported both to its own object and to the body's object.
// Without a body it is static, or kinematic once its transform moves (a wagon moved by code
// carries what rests on it).
//
// Contacts are reported for a pair of colliders when at least one of them belongs to a body,
// and a solid pair only when one of the bodies is dynamic. A collider that is disabled,
// deactivated or destroyed leaves the world at the next physics step; its contacts end then,
// and only the other side is told.
class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    // Surface of solid contacts: two colliders meet with the geometric mean of their values.
    // A body takes those of its first solid collider.
    float friction = 0.6f;    // 0 slides freely
    float bounciness = 0.0f;  // 0 stops dead, 1 bounces back at full speed

    // The body this collider was part of at the last physics step; null when static.
    Rigidbody* attachedRigidbody() const;

    void Awake() override;
    void OnDestroy() override;
    ~Collider() override;

    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    // The shape in the object's space, before scaling, as the world reads it.
    struct Shape {
        Kind kind = Kind::Box;
        glm::vec3 size{1.0f};  // box
        float radius = 0.5f;   // sphere, capsule
        float height = 2.0f;   // capsule, end to end
        CapsuleDirection direction = CapsuleDirection::Y;
        const std::vector<glm::vec3>* points = nullptr;  // convex hull
    };

  protected:
    friend class PhysicsWorld;
    virtual Shape shape() const = 0;

  private:
    // The world that keeps a record of this collider, and the record; the scene keeps its
    // systems until every object is gone.
    PhysicsWorld* _world = nullptr;
    int _slot = -1;
};

}  // namespace engine
