/*
 * Turns footstep events from animation clips into a sound and a short-lived footprint. An event
 * passes from OnAnimationEvent to FeetTouch, which plays the step through the audio manager, then
 * copies the print prefab at the foot, starts a colour tween on its material and schedules its
 * removal. The managers fetched in Start supply the sound and the prefab.
 */
#include "game/characters/AnimationEventController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/render/Renderer.h"
#include "game/audio/AudioManager.h"
#include "game/characters/QueueHost.h"

namespace game {
namespace {

constexpr engine::Color kFaded{0.0f, 0.0f, 0.0f, 0.05f};
constexpr float kFadeTime = 2.9f;
// Slightly longer than the fade, so the tween ends 0.1 s before the print is removed.
constexpr float kLifetime = 3.0f;

}  // namespace

void AnimationEventController::Describe(engine::SchemaBuilder<AnimationEventController>& s) {
    s.Field<&AnimationEventController::leftF>("leftF")
        .Field<&AnimationEventController::rightF>("rightF")
        .Field<&AnimationEventController::isPlayer>("isPlayer");
}

void AnimationEventController::Start() {
    LoadManagers();
}

void AnimationEventController::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "FeetTouch") FeetTouch(event);
}

void AnimationEventController::FeetTouch(const engine::AnimationEvent& lOrR) {
    bool left = lOrR.intParameter == 1;
    // Comes before the checks below, so the player's step sounds even when no print can be made.
    if (isPlayer && audioManager) audioManager->PlaySfx(left ? "LeftF" : "RightF", 1.0f, false);
    engine::GameObject* foot = (left ? leftF : rightF).get();
    const QueueHost* gm = Through<const QueueHost>(gameplayManager);
    if (!foot || !gm) return;
    const engine::GameObject* prefab = gm->Prefab("fPrefab");
    if (!prefab) return;
    // A rotation of four zeros stands for none: the print keeps its template's own lie.
    const engine::GameObject& original = *prefab;
    // The foot gives only the position; the print is not parented to it and so stays behind as the
    // character moves on.
    engine::GameObject* print = engine::Instantiate(original, foot->transform().position(),
                                                    original.transform().localRotation);
    if (auto* r = print->GetComponentInChildren<engine::Renderer>()) {
        // The material is looked up on each read and write, so a renderer without one is
        // tolerated. The colour moves to black at 0.05 alpha.
        engine::Tween::To(
            *r,
            [](engine::Renderer& x) {
                engine::Material* m = x.material();
                return m ? m->GetColor("_Color") : engine::Color{};
            },
            [](engine::Renderer& x, engine::Color c) {
                if (engine::Material* m = x.material()) m->SetColor("_Color", c);
            },
            kFaded, kFadeTime);
    }
    // Outside the renderer check, so a print with nothing to fade is still removed.
    if (engine::Scene* scene = print->scene()) scene->Destroy(print, kLifetime);
}

RAILLEAP_COMPONENT(AnimationEventController);

}  // namespace game
