#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, a tag, an active flag, a transform, components and ordered
// children. The scene owns top-level objects; an object owns its children and components.
// Objects outside any scene (templates) get no callbacks.
class GameObject : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return *_transform; }
    const Transform& transform() const { return *_transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    GameObject* parent() const { return _parent; }
    // Appends a detached tree as the last child (used to build templates and clones). In a
    // scene, the new child is woken like any created object.
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already built component; the registry's factories use this.
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    // Answers are remembered per type until the object's components change: the frame asks
    // the same objects for the same types many times, and each miss is a chain of dynamic_casts.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : _lookups)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : _components)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        _lookups.push_back({type, const_cast<std::remove_cv_t<T>*>(found)});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, itself first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Path from the top of the hierarchy, names joined by "/".
    std::string path() const;

  private:
    friend class Transform;
    friend class Scene;
    struct Lookup {
        const std::type_info* type;
        void* found;  // a T*, nullptr when the object has none
    };
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children)
            child->CollectInChildren(out, includeInactive);
    }
    Component* Attach(std::unique_ptr<Component> c);
    // Takes go out of an owning list (a parent's children or a scene's roots); null if absent.
    static std::unique_ptr<GameObject> TakeFrom(std::vector<std::unique_ptr<GameObject>>& list,
                                                const GameObject& go);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
    mutable std::vector<Lookup> _lookups;                 // cleared whenever _components changes
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

}  // namespace engine
