#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ComponentType;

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
