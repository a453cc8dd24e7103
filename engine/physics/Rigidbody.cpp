/*
 * Gathers what game code asks of a body between physics steps, for PhysicsWorld, a friend of the
 * class, to pick up. Velocity setters change the stored value at once and raise _velocityChanged,
 * while forces and torques add up in accumulators of their own. A request made to a kinematic
 * body, or with a vector that is not finite, is dropped before it touches that state. Awake takes
 * a record in the scene's world and OnDestroy gives it back.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void AxisFlags::Describe(SchemaBuilder<AxisFlags>& s) {
    s.Field<&AxisFlags::x>("x");
    s.Field<&AxisFlags::y>("y");
    s.Field<&AxisFlags::z>("z");
}

void Rigidbody::Describe(SchemaBuilder<Rigidbody>& s) {
    s.Field<&Rigidbody::mass>("mass");
    s.Field<&Rigidbody::useGravity>("useGravity");
    s.Field<&Rigidbody::isKinematic>("isKinematic");
    s.Field<&Rigidbody::drag>("drag");
    s.Field<&Rigidbody::angularDrag>("angularDrag");
    s.Field<&Rigidbody::freezePosition>("freezePosition");
    s.Field<&Rigidbody::freezeRotation>("freezeRotation");
}

// Packs the six switches into one flag value: freezePosition.y and freezeRotation.x alone give 4 |
// 16 = 20.
RigidbodyConstraints Rigidbody::constraints() const {
    int c = 0;
    if (freezePosition.x) c |= static_cast<int>(RigidbodyConstraints::FreezePositionX);
    if (freezePosition.y) c |= static_cast<int>(RigidbodyConstraints::FreezePositionY);
    if (freezePosition.z) c |= static_cast<int>(RigidbodyConstraints::FreezePositionZ);
    if (freezeRotation.x) c |= static_cast<int>(RigidbodyConstraints::FreezeRotationX);
    if (freezeRotation.y) c |= static_cast<int>(RigidbodyConstraints::FreezeRotationY);
    if (freezeRotation.z) c |= static_cast<int>(RigidbodyConstraints::FreezeRotationZ);
    return static_cast<RigidbodyConstraints>(c);
}

// Overwrites both fields, so a flag absent from c frees its axis even if it was frozen before.
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    auto has = [c](RigidbodyConstraints flag) { return (c & flag) == flag; };
    freezePosition = {has(RigidbodyConstraints::FreezePositionX),
                      has(RigidbodyConstraints::FreezePositionY),
                      has(RigidbodyConstraints::FreezePositionZ)};
    freezeRotation = {has(RigidbodyConstraints::FreezeRotationX),
                      has(RigidbodyConstraints::FreezeRotationY),
                      has(RigidbodyConstraints::FreezeRotationZ)};
}

// A velocity or push that is not a number would poison the whole world: it is refused.
bool Rigidbody::Accepts(glm::vec3 v, const char* what) const {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    // A body that is not yet on an object has no path to print, hence the question mark.
    Log::Error(std::string("rigid body on ") + (hasGameObject() ? gameObject().path() : "?") +
               ": " + what + " is not finite; ignored");
    return false;
}

glm::vec3 Rigidbody::MaskLinear(glm::vec3 v) const {
    return {freezePosition.x ? 0.0f : v.x, freezePosition.y ? 0.0f : v.y,
            freezePosition.z ? 0.0f : v.z};
}

glm::vec3 Rigidbody::MaskAngular(glm::vec3 v) const {
    return {freezeRotation.x ? 0.0f : v.x, freezeRotation.y ? 0.0f : v.y,
            freezeRotation.z ? 0.0f : v.z};
}

// The mask is applied before storing, so velocity() reads 0 on a frozen axis right away, not only
// after the next step.
void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (isKinematic || !Accepts(velocity, "velocity")) return;
    _velocity = MaskLinear(velocity);
    _velocityChanged = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
    if (isKinematic || !Accepts(radiansPerSecond, "angular velocity")) return;
    _angularVelocity = MaskAngular(radiansPerSecond);
    _velocityChanged = true;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic || !Accepts(force, "force")) return;
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            // Multiplied by the mass of this moment: a change of mass later in the same frame does
            // not rescale what was already added.
            _force += force * mass;
            break;
        case ForceMode::Impulse:
            // Ten newton-seconds on 2 kg add 5 m/s. Going through SetVelocity masks the frozen
            // axes and checks the sum again, since two finite values can overflow together.
            // Without a positive mass the impulse is dropped rather than divided by zero.
            if (mass > 0.0f) SetVelocity(_velocity + force / mass);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(_velocity + force);
            break;
    }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic || !Accepts(torque, "torque")) return;
    switch (mode) {
        case ForceMode::Force:
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            // Kept apart from _torque because turning it into a torque takes the inertia, which is
            // not held here.
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            _torqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(_angularVelocity + torque);
            break;
    }
}

void Rigidbody::Awake() {
    if (Scene* scene = gameObject().scene()) {
        _world = &scene->System<PhysicsWorld>();
        _slot = _world->AddBody(*this);
    }
}

// Clearing _world makes a second call do nothing, which matters because the destructor calls it
// again after a normal destroy.
void Rigidbody::OnDestroy() {
    if (!_world) return;
    _world->RemoveBody(_slot);
    _world = nullptr;
    _slot = -1;
}

Rigidbody::~Rigidbody() {
    OnDestroy();
}

RAILLEAP_COMPONENT(Rigidbody);

}  // namespace engine
