/*
 * Spins an object steadily about its own Y axis, one turn per CycleSeconds. Start saves the
 * resting rotation and picks a random phase, so objects need not turn in step; Update advances the
 * phase and Apply rebuilds the rotation from both.
 */
#include "game/mechanics/CoinAnimationController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

void CoinAnimationController::Start() {
    _rest = transform().localRotation;
    _normalizedTime = engine::Random::Range(0.0f, 1.0f);
    Apply();
}

void CoinAnimationController::Update() {
    engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    // Wrapping below 1 keeps the phase small, so float precision does not fade over a long run.
    _normalizedTime = std::fmod(_normalizedTime + scene->clock().deltaTime / CycleSeconds, 1.0f);
    Apply();
}

void CoinAnimationController::Apply() {
    float angle = _normalizedTime * 2.0f * glm::pi<float>();
    // Built from the resting rotation each time, so rounding errors do not pile up.
    transform().localRotation = _rest * glm::angleAxis(angle, glm::vec3(0, 1, 0));
}

RAILLEAP_COMPONENT(CoinAnimationController);

}  // namespace game
