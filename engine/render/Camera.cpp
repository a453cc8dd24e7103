/*
 * Turns the camera's transform and lens fields into view and projection matrices, and converts
 * points between the world and picture pixels. Screen holds the one picture size that the aspect
 * and the pixel conversions share. Cameras enter the scene's RenderWorld when enabled and leave it
 * when disabled, and main() falls back on that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Screen.h"

namespace engine {

void Camera::Describe(SchemaBuilder<Camera>& s) {
    s.Field<&Camera::fieldOfView>("fieldOfView");
    s.Field<&Camera::nearClipPlane>("nearClipPlane");
    s.Field<&Camera::farClipPlane>("farClipPlane");
    s.Field<&Camera::backgroundColor>("backgroundColor");
    s.Field<&Camera::fogStart>("fogStart");
    s.Field<&Camera::fogEnd>("fogEnd");
}

// A tagged object without an active, enabled camera does not end the search: the RenderWorld's
// first camera is taken instead.
Camera* Camera::main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    if (GameObject* tagged = scene->FindWithTag("MainCamera"))
        if (auto* camera = tagged->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
            return camera;
    RenderWorld* world = scene->FindSystem<RenderWorld>();
    return world && !world->cameras().empty() ? world->cameras().front() : nullptr;
}

glm::vec2 Camera::screenSize() {
    return Screen::size();
}

// Rounds to whole pixels and keeps each side at least 1, so that a size set here cannot make the
// aspect divide by zero.
void Camera::SetScreenSize(glm::vec2 pixels) {
    Screen::SetSize(std::max(1, int(std::lround(pixels.x))),
                    std::max(1, int(std::lround(pixels.y))));
}

glm::mat4 Camera::viewMatrix() const {
    // The camera's own space has x right, y up and z forward; GL's view space looks along
    // -z, so z is mirrored. The mirror makes outward faces wind clockwise on screen.
    const Transform& t = transform();
    // Position and rotation only, so the object's scale does not stretch the view.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    float aspect = screenSize().x / screenSize().y;
    // The planes must stay apart and in front of the eye, or the matrix would divide by zero: near
    // 0.3 with far 0 gives far 0.3003.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    float depth = -view.z;  // distance in front, along the view axis
    // A point in the camera's own plane has no pixel. Behind it w is negative, which mirrors x and
    // y, so callers must look at z first.
    if (clip.w == 0.0f) return {0.0f, 0.0f, depth};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    glm::vec2 pixels = (ndc * 0.5f + 0.5f) * screenSize();
    return {pixels.x, pixels.y, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec2 ndc = glm::vec2(screen) / screenSize() * 2.0f - 1.0f;
    // Clamped as in projectionMatrix, or the two conversions would stop being inverses. At 60
    // degrees and 720 x 1280, pixel (720, 640) with z 10 has ndc (1, 0) and becomes own (3.25, 0,
    // 10).
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float aspect = screenSize().x / screenSize().y;
    // In the camera's own space x is right, y up and z forward.
    const glm::vec3 own{ndc.x * tanHalf * aspect * screen.z, ndc.y * tanHalf * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * own;
}

void Camera::OnEnable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Add(*this);
}

void Camera::OnDisable() {
    if (Scene* scene = gameObject().scene()) scene->System<RenderWorld>().Remove(*this);
}

RAILLEAP_COMPONENT(Camera);

}  // namespace engine
