#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

// Copies of object trees (templates or live objects) with their components' schema fields.
// References that point inside the copied tree are remapped to the copy; references to
// anything else are kept. Runtime-only state starts at its default. Throws std::logic_error
// when a component of the tree has no registered type.

// A detached copy: no scene, no callbacks.
std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

// A copy under parent (or at the top of the active scene), woken at once. With keepLocal the
// original's local pose becomes the copy's local pose under parent; otherwise the copy keeps
// the original's world pose.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool keepLocal = true);
// A copy at a world position and rotation, under parent or at the top.
GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

}  // namespace engine
