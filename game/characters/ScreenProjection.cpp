#include "game/characters/ScreenProjection.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "game/core/Tags.h"

namespace game {

glm::vec3 WorldToScreenPoint(const engine::Scene& scene, glm::vec3 world) {
    const glm::vec2 screen = engine::Screen::size();
    const engine::GameObject* tagged = scene.FindWithTag(Tags::MainCamera);
    const engine::Camera* camera = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return {screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    const glm::vec3 at = camera->WorldToScreenPoint(world);
    // A point behind the camera is put on the centre line rather than mirrored.
    if (at.z <= 1e-4f) return {screen.x * 0.5f, screen.y * 0.5f, at.z};
    return at;
}

}  // namespace game
