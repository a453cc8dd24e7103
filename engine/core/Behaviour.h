#pragma once

#include "engine/core/Collision.h"
#include "engine/core/Component.h"

namespace engine {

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
    bool _disableOnDestroy = false;  // was running when marked for destruction
    int _updateSlot = -1;            // index in the scene's behaviour list
};

}  // namespace engine
