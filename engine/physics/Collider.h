#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"
#include "engine/physics/CollisionLayer.h"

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
// Two colliders meet when each one's layer is among those the other collides with; two solid
// ones only when at least one is on a dynamic body (nothing else can push), and the triggers
// of one body never meet that body or one another. A collider that is disabled,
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
    CollisionLayer layer = CollisionLayer::Default;
    std::vector<CollisionLayer> collidesWith = EveryCollisionLayer();

    // The bits of collidesWith.
    int collisionMask() const;
    // Takes another collider's settings (trigger, surface, layer and what it collides with),
    // as a copy made in its place does.
    void CopySettingsFrom(const Collider& other);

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

    // The fields every collider writes in data files, before those of its shape.
    template <class T>
    static void DescribeCommon(SchemaBuilder<T>& s) {
        s.template Field<&T::isTrigger>("isTrigger");
        s.template Field<&T::center>("center");
        s.template Field<&T::friction>("friction");
        s.template Field<&T::bounciness>("bounciness");
        s.template Field<&T::layer>("layer");
        s.template Field<&T::collidesWith>("collidesWith");
    }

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
