#include "game/characters/CharMovement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/services/EventTrace.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameplayManager.h"

namespace game {
namespace {

// The cause of a death, from the arguments its callers pass: a trap wagon (no push, 20), a
// kill wagon (push 5), a fall (push 20) and the loss of the level (no push, just die).
const char* CauseOf(bool force, float forceP, bool justdie) {
    if (!force) return justdie ? "lost" : "trap";
    return forceP == 5.0f ? "kill" : "fall";
}

constexpr glm::vec3 kFacingTrain{0.0f, -90.0f, 0.0f};
constexpr float kLandingX = -7.35f;

}  // namespace

void CharMovement::Describe(engine::SchemaBuilder<CharMovement>& s) {
    s.Field<&CharMovement::isFirst>("isFirst");
}

void CharMovement::Start() {
    LoadManagers();
    if (isFirst) engine::Tween::Rotate(transform(), kFacingTrain, 0.01f);
}

float CharMovement::StepTime() const {
    return (gameplayManager ? gameplayManager->jumpDelay : 0.085f) - 0.01f;
}

void CharMovement::Jump() {
    if (audioManager) audioManager->PlaySfx("Jump", 1.0f, false, 0.5f);
    engine::Transform& t = transform();
    // Every jump lands on the same line beside the track.
    glm::vec3 to{kLandingX, t.localPosition.y - 0.8f, t.localPosition.z};
    engine::Tween::LocalJump(t, to, 6.5f, 1, 0.5f);
}

void CharMovement::StepForward(glm::vec3 targetPos, bool isNewFirst) {
    engine::EventTrace::Emit("step_forward", {{"first", isNewFirst}});
    engine::Transform& t = transform();
    if (isNewFirst) engine::Tween::Rotate(t, kFacingTrain, StepTime());
    engine::Tween::LocalMove(t, targetPos, StepTime()).SetEase(engine::Ease::OutBounce);
}

void CharMovement::Die(bool force, float forceP, bool justdie) {
    if (_isDead) return;
    _isDead = true;
    const bool counted =
        !justdie && gameplayManager && gameplayManager->gameState == GameState::InGame;
    engine::EventTrace::Emit("death",
                             {{"cause", CauseOf(force, forceP, justdie)}, {"counted", counted}});
    if (justdie) return;  // the body stays where it fell until the level goes
    if (audioManager) audioManager->PlaySfx("Death", 1.0f, false, 0.5f);
    gameObject().scene()->Destroy(&gameObject(), 3.0f);
    if (gameplayManager) gameplayManager->TryLose();
}

RAILLEAP_COMPONENT(CharMovement);

}  // namespace game
