#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace engine {

// What a perspective camera sees: its vertical field of view and the picture's shape.
struct FramingLens {
    float verticalFovDegrees = 60.0f;
    float aspect = 1.0f;  // width / height
};

// Where a camera turned by `rotation` (forward +z, up +y, screen right +x) must stand so that
// every point projects inside `window`, given as fractions of the picture from its bottom
// left (`windowMin` to `windowMax`), as large as the points allow: the camera comes as close
// as the tighter axis lets it, and the looser axis shares its spare room between both sides.
// Every point stays at least `nearest` in front of the camera. The camera only moves; it
// never turns. With no points, or a window of no size, the answer is `fallback`.
glm::vec3 FramePoints(std::span<const glm::vec3> points, glm::quat rotation, FramingLens lens,
                      glm::vec2 windowMin, glm::vec2 windowMax, float nearest, glm::vec3 fallback);

}  // namespace engine
