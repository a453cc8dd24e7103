/*
 * Copies object trees in two passes and places the result in a scene. CloneTree first builds every
 * object and component and records original-to-copy pairs in a map; only then does CloneDetached
 * copy the schema fields through CopyValue, which uses the map to redirect references. Both
 * Instantiate overloads set the root's pose on the detached copy and end in Scene::Adopt, so
 * waking code finds fields and pose in place.
 */
#include "engine/core/Instantiate.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

// Fills map with objects, transforms and components, but pairs with the non-transform components
// only, since the pose is copied by hand here. No field is copied yet: a reference may point to a
// part of the tree that the recursion has not reached.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto dst = std::make_unique<GameObject>(src.name);
    dst->tag = src.tag;
    dst->SetActive(src.activeSelf());
    const Transform& st = src.transform();
    Transform& dt = dst->transform();
    dt.localPosition = st.localPosition;
    dt.localRotation = st.localRotation;
    dt.localScale = st.localScale;
    map[&src] = dst.get();
    map[&st] = &dt;
    // Starts at 1 because the GameObject constructor has already made the transform at index 0.
    for (size_t i = 1; i < src.components().size(); ++i) {
        const Component& c = *src.components()[i];
        const ComponentType* type = c.type();
        if (!type)
            throw std::logic_error("cannot copy " + src.path() +
                                   ": one of its components has no registered type");
        Component* raw = dst->AddComponent(type->create());
        // The factory came from the type of c, so raw is of the same class and the static_cast
        // holds.
        if (auto* b = dynamic_cast<const Behaviour*>(&c))
            static_cast<Behaviour*>(raw)->SetEnabled(b->enabled());
        map[&c] = raw;
        pairs.emplace_back(&c, raw);
    }
    for (auto& child : src.children())
        dst->AddChild(CloneTree(*child, map, pairs));
    return dst;
}

// Copies one field value, going into lists and records until it reaches the references. A type
// that holds none is copied whole.
void CopyValue(const TypeDesc& t, void* dst, const void* src, const CloneMap& map) {
    if (!t.holdsRefs) {
        t.copy(dst, src);
        return;
    }
    switch (t.kind) {
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Object* target = Object::Resolve(t.getRef(src));
            // A target outside the tree, or null, is not in the map and is set unchanged. If A and
            // B are both in the tree and A refers to B, the copy of A gets the copy of B.
            auto it = map.find(target);
            t.setRef(dst, it != map.end() ? it->second : target);
            return;
        }
        case FieldKind::List: {
            size_t n = t.size(src);
            // Sized first so that t.at(dst, i) has an element to write to for each i.
            t.resize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(*t.element, t.at(dst, i), t.at(const_cast<void*>(src), i), map);
            return;
        }
        case FieldKind::Record:
            for (auto& f : t.record->fields)
                CopyValue(*f.type, f.address(dst), f.address(const_cast<void*>(src)), map);
            return;
        default:
            t.copy(dst, src);
    }
}

}  // namespace

std::unique_ptr<GameObject> CloneDetached(const GameObject& original) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto root = CloneTree(original, map, pairs);
    // The map is complete by now, so references forward, backward or up the tree all resolve.
    for (auto& [src, dst] : pairs) {
        const ComponentType* type = src->type();
        // Field addresses start from the concrete class, which need not share its address with the
        // Component base.
        void* s = type->fields(const_cast<Component*>(src));
        void* d = type->fields(dst);
        for (auto& f : type->schema.fields)
            CopyValue(*f.type, f.address(d), f.address(s), map);
    }
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool keepLocal) {
    // A parent decides the scene, even when another one is active. A parent inside a detached
    // template has none, which throws before anything is copied.
    Scene* scene = parent ? parent->gameObject().scene() : Scene::Active();
    if (!scene) throw std::logic_error("Instantiate needs a scene");
    auto copy = CloneDetached(original);
    glm::vec3 worldPos = original.transform().position();
    glm::quat worldRot = original.transform().rotation();
    GameObject* raw = copy.get();
    if (!keepLocal && parent) {
        // Place the pose before waking so that Awake sees it.
        raw->transform().localPosition = parent->InverseTransformPoint(worldPos);
        // Solves parent rotation * local = world for local. With parent and original both turned
        // 90 degrees about the same axis, local is the identity. The scale is not converted: the
        // copy keeps the original's local scale.
        raw->transform().localRotation = glm::inverse(parent->rotation()) * worldRot;
    } else if (!keepLocal) {
        // At the top of the scene there is no parent, so local and world pose are the same. With
        // keepLocal neither branch runs, as CloneTree has already copied the local pose.
        raw->transform().localPosition = worldPos;
        raw->transform().localRotation = worldRot;
    }
    return scene->Adopt(std::move(copy), parent ? &parent->gameObject() : nullptr, true);
}

GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : Scene::Active();
    if (!scene) throw std::logic_error("Instantiate needs a scene");
    auto copy = CloneDetached(original);
    GameObject* raw = copy.get();
    if (parent) {
        // The given pose is in world space, so it is turned into the parent's space before Adopt,
        // as in the overload above.
        raw->transform().localPosition = parent->InverseTransformPoint(position);
        raw->transform().localRotation = glm::inverse(parent->rotation()) * rotation;
    } else {
        raw->transform().localPosition = position;
        raw->transform().localRotation = rotation;
    }
    return scene->Adopt(std::move(copy), parent ? &parent->gameObject() : nullptr, true);
}

}  // namespace engine
