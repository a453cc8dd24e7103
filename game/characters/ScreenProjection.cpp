#include "game/characters/ScreenProjection.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/ui/Screen.h"
#include "game/core/Tags.h"

namespace game {

glm::vec3 WorldToScreenPoint(const engine::Scene& scene, glm::vec3 world) {
    const glm::vec2 screen = engine::Screen::size();
    const engine::GameObject* camera = scene.FindWithTag(Tags::MainCamera);
    if (!camera) return {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    const engine::Transform& t = camera->transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float depth = local.z;
    // A point behind the camera is put on the centre line rather than mirrored.
    if (depth <= 1e-4f) return {screen.x * 0.5f, screen.y * 0.5f, depth};
    const float halfHeight = std::tan(glm::radians(30.0f)) * depth;
    const float halfWidth = halfHeight * screen.x / screen.y;
    return {screen.x * 0.5f * (1.0f + local.x / halfWidth),
            screen.y * 0.5f * (1.0f + local.y / halfHeight), depth};
}

}  // namespace game
