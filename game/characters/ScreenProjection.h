#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace game {

// Where a world position appears on the screen: pixels from the bottom left, and the depth
// in front of the main camera (the camera on the object tagged "MainCamera") in z, as that
// camera draws it. Without a main camera, the screen's centre; a point behind the camera is
// put on the centre line.
glm::vec3 WorldToScreenPoint(const engine::Scene& scene, glm::vec3 world);

}  // namespace game
