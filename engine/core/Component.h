#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;

// What a contact callback receives; the pointers are valid during the call only.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

// Something attached to a game object. The object owns it.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    bool hasGameObject() const { return _gameObject != nullptr; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const { return tag() == t; }

    // The registered type of this component, or nullptr for a type nobody registered.
    const ComponentType* type() const;

    // Called once, when the component first finds itself in an active hierarchy of a scene.
    virtual void Awake() {}
    // Called right before the component goes away (its object or itself destroyed).
    virtual void OnDestroy() {}

    // Contact callbacks, delivered after each physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    bool isAwake() const { return _awake; }
    bool isDestroying() const { return _destroying; }

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    bool _awake = false;
    bool _destroying = false;

  protected:
    // Behaviours override these to keep their cached "runs callbacks" flag in step.
    virtual void HierarchyActiveChanged() {}
    virtual bool IsBehaviour() const { return false; }
};

}  // namespace engine
