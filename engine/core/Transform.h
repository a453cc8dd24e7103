#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

// Position, rotation and scale of a game object relative to its parent. The hierarchy
// itself is kept by GameObject; these are views onto it.
class Transform : public Component {
  public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // Euler angles in degrees, applied z, then x, then y (rotation = Ry * Rx * Rz).
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(const glm::quat& q);  // each angle in [0, 360)
    glm::vec3 localEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(glm::vec3 degrees) { localRotation = FromEuler(degrees); }
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;  // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    glm::vec3 forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 up() const { return TransformDirection({0, 1, 0}); }
    glm::vec3 right() const { return TransformDirection({1, 0, 0}); }

    // Hierarchy.
    Transform* parent() const;
    // Moves this object under parent (nullptr: to the top of its scene). With
    // worldPositionStays the world pose is kept, otherwise the local pose. A move into
    // another scene, between a scene and a detached tree, or of a detached child to the top
    // (where nothing would own it) is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view name) const;  // direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
};

}  // namespace engine
