#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    _components.push_back(std::move(t));
}

// Children and components die with their owner; the object table forgets each of them.
GameObject::~GameObject() {
    _children.clear();
    // A dying component may still look up its siblings: none may find one already gone.
    _lookups.clear();
    while (_components.size() > 1) {
        _components.pop_back();
        _lookups.clear();
    }
    _components.clear();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_destroying = _destroying;  // joining a dying object: it dies with it, unwoken
    _components.push_back(std::move(c));
    _lookups.clear();
    if (_scene) {
        _scene->Register(*raw);
        _scene->WakeComponent(*raw);
    }
    return raw;
}

std::unique_ptr<GameObject> GameObject::TakeFrom(std::vector<std::unique_ptr<GameObject>>& list,
                                                 const GameObject& go) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &go) {
            auto owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    return nullptr;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    if (_scene) return _scene->Adopt(std::move(child), this, true);
    raw->_parent = this;
    _children.push_back(std::move(child));
    raw->UpdateActiveInHierarchy(_activeInHierarchy);
    return raw;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Indexes, not iterators: callbacks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (now && _scene && !c._awake && !c._destroying) {
            _scene->WakeComponent(c);
        } else {
            c.HierarchyActiveChanged();
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        GameObject* child = _children[i].get();
        child->UpdateActiveInHierarchy(_activeInHierarchy);
        // A callback moved a child out: start over, or the next one would be skipped.
        // Children already done return at once.
        if (i >= _children.size() || _children[i].get() != child) i = static_cast<size_t>(-1);
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _components)
        scene->Register(*c);
    for (auto& child : _children)
        child->SetSceneRecursive(scene);
}

std::string GameObject::path() const {
    if (!_parent) return name;
    return _parent->path() + "/" + name;
}

}  // namespace engine
