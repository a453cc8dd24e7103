#pragma once

#include <array>
#include <type_traits>

#include "engine/core/Collision.h"
#include "engine/core/Component.h"

namespace engine {

// The per-frame passes a scene walks its behaviours in; each walks only those that have one.
enum TickPass : unsigned { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kTickPasses };
constexpr unsigned kAllTickPasses = (1u << kTickPasses) - 1;

// A component with an enabled flag and the per-frame callbacks. See Scene for their order.
class Behaviour : public Component {
  public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Enabled, awake, in an active hierarchy of a scene and not being destroyed.
    bool isActiveAndEnabled() const { return _runs; }
    bool hasStarted() const { return _started; }

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}

    // Contacts of the colliders on this object, or of the rigid body on it and the colliders
    // that make it up, delivered after each physics step (see PhysicsWorld for the order).
    // Solid contacts are collisions; a contact where either collider is a trigger is a
    // trigger contact. Only behaviours that are active and enabled at the moment of the call
    // receive one; a behaviour may destroy, move or re-parent objects from it.
    virtual void OnCollisionEnter(const Collision& /*other*/) {}
    virtual void OnCollisionExit(const Collision& /*other*/) {}
    virtual void OnTriggerEnter(const Collision& /*other*/) {}
    virtual void OnTriggerExit(const Collision& /*other*/) {}

  protected:
    void HierarchyActiveChanged() override;
    bool IsBehaviour() const override { return true; }

  private:
    friend class Scene;
    friend class GameObject;
    // Recomputes _runs and sends OnEnable/OnDisable when it flips.
    void Refresh();
    bool _enabled = true;
    bool _runs = false;
    bool _ticking = false;  // runs and started: gets the per-frame callbacks
    bool _started = false;
    bool _inStartQueue = false;
    bool _disableOnDestroy = false;                       // was running when marked for destruction
    bool _registered = false;                             // in its scene's pass lists
    std::array<int, kTickPasses> _passSlots{-1, -1, -1};  // index in each pass's list, or -1
};

// The passes whose callback T overrides, as bits of TickPass; a callback T declares out of
// reach (private or protected) counts as overridden.
template <class T>
constexpr unsigned TickPassesOf() {
    using Empty = void (Behaviour::*)();
    unsigned passes = 0;
    if constexpr (!requires { &T::FixedUpdate; })
        passes |= 1u << kFixedUpdatePass;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Empty>)
        passes |= 1u << kFixedUpdatePass;
    if constexpr (!requires { &T::Update; })
        passes |= 1u << kUpdatePass;
    else if constexpr (!std::is_same_v<decltype(&T::Update), Empty>)
        passes |= 1u << kUpdatePass;
    if constexpr (!requires { &T::LateUpdate; })
        passes |= 1u << kLateUpdatePass;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Empty>)
        passes |= 1u << kLateUpdatePass;
    return passes;
}

}  // namespace engine
