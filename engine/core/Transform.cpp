/*
 * Converts between local and world pose by recursing up the parent chain on each call; no world
 * pose is cached, so moving a parent shows in its children at once. The hierarchy calls read or
 * edit the owning list: the parent's children, or the scene's roots for a top object. SetParent
 * needs both halves: it samples the world pose, moves ownership between lists, then solves the
 * local pose against the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// fmod keeps the sign, so -30 becomes 330. Values within 1e-4 of 360 snap to 0, which also catches
// a tiny negative angle that rounds to 360 in the addition.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat Transform::FromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // ToEuler reads its angles out of this exact product, so the order must change in both or in
    // neither.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry Rx Rz: M12 = -sin x, M02 = sin y cos x, M22 = cos y cos x,
    // M10 = cos x sin z, M11 = cos x cos z.
    float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // asin spans -90 to 90, so an x of 120 comes back as 60 with y and z each turned by 180.
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90, cos x nears zero and both atan2 calls would get vanishing arguments.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything in y
        // Only y and z combined can be recovered here: x = 90, y = 30, z = 10 comes back as 90,
        // 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(glm::mat4(1.0f), localScale);
    if (Transform* p = parent()) return p->localToWorldMatrix() * m;
    return m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    // An object's own rotation and scale do not move its origin, so the parent alone maps it:
    // local x 1 under an unrotated parent at x 10 with scale 2 gives 12.
    if (Transform* p = parent()) return p->TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    if (Transform* p = parent())
        localPosition = p->InverseTransformPoint(world);
    else
        localPosition = world;
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return p->rotation() * localRotation;
    return localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    if (Transform* p = parent())
        localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation = world;
}

// Multiplies axis by axis and ignores the rotations in between, so a rotated child of an unevenly
// scaled parent gets only an approximation.
glm::vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) return p->lossyScale() * localScale;
    return localScale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    glm::vec3 p = localRotation * (localScale * local) + localPosition;
    if (Transform* up = parent()) return up->TransformPoint(p);
    return p;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    glm::vec3 p = world;
    // Ancestors are undone first, from the root down, then this object's translation, rotation and
    // scale: the reverse of TransformPoint.
    if (Transform* up = parent()) p = up->InverseTransformPoint(world);
    p = glm::inverse(localRotation) * (p - localPosition);
    // A zero-scaled axis has no inverse; its coordinate becomes 0 instead of infinity.
    auto safe = [](float s) { return std::abs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return p * glm::vec3(safe(localScale.x), safe(localScale.y), safe(localScale.z));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject().children();
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[index]->transform();
}

Transform* Transform::Find(std::string_view name) const {
    for (auto& c : gameObject().children())
        if (c->name == name) return &c->transform();
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    const GameObject& go = gameObject();
    const auto* list =
        go.parent() ? &go.parent()->children() : (go.scene() ? &go.scene()->roots() : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject();
    std::vector<std::unique_ptr<GameObject>>* list =
        go.parent() ? &go.parent()->_children : (go.scene() ? &go.scene()->_roots : nullptr);
    if (!list) return;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    // Taking the pointer out first means the erase destroys an empty slot, not the object. The
    // insert follows the erase, so `to` is the final index: moving A to 2 in A B C D gives B C A
    // D.
    auto owned = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp in SetSiblingIndex to bring this down to the last slot.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == go.parent()) return;
    assert(!(newParent && newParent->IsChildOf(*this)) && "cannot parent an object to itself");
    // Still refuses the move where assert is compiled out; a cycle would make upward walks such as
    // root() endless.
    if (newParent && newParent->IsChildOf(*this)) return;

    Scene* scene = go.scene();
    Scene* targetScene = target ? target->scene() : scene;
    // The scene's lists and callbacks follow an object only within its own scene, and at
    // the top of no scene nothing would own it.
    if (targetScene != scene || (!target && !scene)) {
        Log::Error("SetParent of " + go.path() +
                   ": an object moves only within its own scene or detached tree");
        return;
    }

    // Sampled before relinking, because these getters walk the current parent chain.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned;
    if (go.parent()) {
        owned = GameObject::TakeFrom(go.parent()->_children, go);
    } else if (scene) {
        owned = scene->Detach(go);
    }
    if (!owned) return;  // a detached root is owned by whoever made it; leave it
    go._parent = target;
    if (target)
        target->_children.push_back(std::move(owned));
    else if (targetScene)
        targetScene->_roots.push_back(std::move(owned));

    // Must follow the switch of _parent, since the setters convert through the new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        auto div = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
        // A world scale of 2 under a parent scale of 4 stores 0.5; a near-zero parent scale leaves
        // the value undivided.
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    go.UpdateActiveInHierarchy(target ? target->activeInHierarchy() : true);
}

}  // namespace engine
