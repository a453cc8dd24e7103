/*
 * Rebuilds the object's whole rotation from the camera's position on each update, so no other
 * rotation given to it lasts.
 */
#include "game/mechanics/FaceCamera.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void FaceCamera::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform& t = transform();
    glm::vec3 to = camera->transform().position() - t.position();
    float length = glm::length(to);
    // Written as a negated test so that a NaN length also leaves here.
    if (!(length > 1e-6f)) return;  // at the camera: no direction to face
    glm::vec3 forward = to / length;
    glm::vec3 up{0, 1, 0};
    // Looking almost straight up or down, the cross product with +y would shrink towards zero and
    // normalize could yield NaN, so +z takes its place.
    if (std::abs(glm::dot(up, forward)) > 0.9999f) up = {0, 0, 1};
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    up = glm::cross(forward, right);
    glm::quat look = glm::quat_cast(glm::mat3(right, up, forward));
    t.SetRotation(look * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

RAILLEAP_COMPONENT(FaceCamera);

}  // namespace game
