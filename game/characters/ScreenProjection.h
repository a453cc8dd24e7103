#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace game {

// Where a world position appears on the screen: pixels from the bottom left, and the depth
// in front of the main camera (the object tagged "MainCamera") in z. The camera looks along
// its forward axis with a 60 degree vertical field of view over the whole screen. Without a
// main camera, the screen's centre.
glm::vec3 WorldToScreenPoint(const engine::Scene& scene, glm::vec3 world);

}  // namespace game
