#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"

namespace engine {

class PhysicsWorld;

// Axes of the world that a body may not move along or turn about.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

// How AddForce and AddTorque read their vector.
enum class ForceMode {
    Force,           // newtons (newton-metres), spread over the next physics step
    Acceleration,    // metres per second squared (radians), over the next step, mass ignored
    Impulse,         // newton-seconds, applied at once, divided by the mass (inertia)
    VelocityChange,  // metres per second (radians), applied at once, mass ignored
};

// Three per-axis switches; the form templates give to a body's constraints.
struct AxisFlags {
    bool x = false;
    bool y = false;
    bool z = false;
    static void Describe(SchemaBuilder<AxisFlags>& s);
    friend bool operator==(const AxisFlags&, const AxisFlags&) = default;
};

// Makes its object move under physics: gravity, contacts, velocities. The colliders on the
// object and on its descendants (down to one that carries a body of its own) make up its
// shape. A dynamic body owns its world pose: after each physics step the object's transform
// is set to it. A change of the object's own position or rotation by code between steps
// (a tween, a re-parenting that changes its local pose) teleports the body there, keeping its
// velocity; its ancestors moving does not carry it. A kinematic body follows its transform
// every step (ancestors included) and pushes dynamic bodies with the velocity of that move,
// so a box resting on it is carried.
//
// The fields are read at every physics step, so code may change them at any time. Velocities
// are in world space, angular ones in radians per second, and hold between steps what the
// last step left plus the changes made since.
class Rigidbody : public Component {
  public:
    float mass = 1.0f;          // kilograms, above 0
    bool useGravity = true;     // the world's gravity, (0, -9.81, 0)
    bool isKinematic = false;   // moved by its transform only, never by contacts or forces
    float drag = 0.0f;          // share of the velocity lost per second, 0 to 1
    float angularDrag = 0.05f;  // the same for the angular velocity
    AxisFlags freezePosition;   // world axes it may not move along
    AxisFlags freezeRotation;   // world axes it may not turn about

    RigidbodyConstraints constraints() const;
    // Sets both freeze fields at once; RigidbodyConstraints::None frees every axis.
    void SetConstraints(RigidbodyConstraints constraints);

    glm::vec3 velocity() const { return _velocity; }
    // Frozen axes stay at 0. Ignored by a kinematic body, whose velocity is that of its moves.
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(glm::vec3 radiansPerSecond);

    // Pushes the body (world space, through its centre of mass). Ignored when kinematic.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // A body that has rested for a while sleeps until something touches or moves it.
    bool IsSleeping() const { return _sleeping; }
    void WakeUp() { _wakeUp = true; }

    void Awake() override;
    void OnDestroy() override;
    ~Rigidbody() override;

    static void Describe(SchemaBuilder<Rigidbody>& s);

  private:
    friend class PhysicsWorld;
    bool Accepts(glm::vec3 v, const char* what) const;
    glm::vec3 MaskLinear(glm::vec3 v) const;
    glm::vec3 MaskAngular(glm::vec3 v) const;

    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    // Changes since the last step, handed to the simulation before the next one.
    glm::vec3 _force{0.0f};
    glm::vec3 _torque{0.0f};
    glm::vec3 _angularAcceleration{0.0f};
    glm::vec3 _torqueImpulse{0.0f};
    bool _velocityChanged = false;
    bool _wakeUp = false;
    bool _sleeping = false;
    PhysicsWorld* _world = nullptr;  // the world that keeps a record of this body
    int _slot = -1;                  // and the record
};

}  // namespace engine
