/*
 * Drives the ring with two kinds of tween: one sweeps the material's arc angle, the other scales
 * the object in and out. StartProgress activates the object and starts both; the sweep's end calls
 * Rest, while EndProgress cuts the sweep short and shrinks the ring first. _arcTween holds the
 * current sweep so that either method can stop it.
 */
#include "game/mechanics/ProgressController.h"

#include "engine/assets/Material.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Tween.h"

namespace game {

void ProgressController::Describe(engine::SchemaBuilder<ProgressController>& s) {
    s.Field<&ProgressController::spriteRenderer>("spriteRenderer");
}

void ProgressController::Start() {
    LoadManagers();
    transform().localScale = glm::vec3(0.0f);
    fillMaterial = Fill();
    gameObject().SetActive(false);
}

engine::Material* ProgressController::Fill() {
    // Fetched on first need, so StartProgress also works before Start has run. With no renderer
    // this returns null and SetArc does nothing.
    if (!fillMaterial)
        if (engine::Renderer* r = spriteRenderer.get()) fillMaterial = r->material();
    return fillMaterial;
}

float ProgressController::arc() const {
    return fillMaterial ? fillMaterial->GetFloat(ArcProperty) : 360.0f;
}

void ProgressController::SetArc(float degrees) {
    if (engine::Material* m = Fill()) m->SetFloat(ArcProperty, degrees);
}

void ProgressController::Rest() {
    transform().localScale = glm::vec3(0.0f);
    SetArc(360.0f);
    gameObject().SetActive(false);
}

void ProgressController::StartProgress(float duration, float from, float to,
                                       std::function<void()> doWhenAllFinish,
                                       std::function<void()> doWhenEveryRepeatFinish,
                                       int repeatTimes) {
    // Stopped before the callbacks are replaced: the old sweep reads them from the object and
    // would otherwise call the new ones.
    _arcTween.Kill();
    _whenAll = std::move(doWhenAllFinish);
    _whenEach = std::move(doWhenEveryRepeatFinish);
    gameObject().SetActive(true);
    engine::Tween::Scale(transform(), 0.25f, 0.25f).SetEase(engine::Ease::OutBounce);

    engine::Ref<ProgressController> self(this);
    SetArc(from);
    engine::Tween arc = engine::Tween::To(
        *this, [](ProgressController& p) { return p.arc(); },
        [](ProgressController& p, float v) { p.SetArc(v); }, to, duration);
    // From 360 to 0 over 2 s with repeatTimes 3 takes 6 s, calling _whenEach three times and
    // _whenAll once.
    arc.From(from)
        .SetEase(engine::Ease::Linear)
        .SetLoops(repeatTimes == 0 ? 1 : repeatTimes, engine::LoopType::Restart)
        .OnLoopComplete([self] {
            if (!self) return;
            // A copy: the action may start the ring again.
            if (auto each = self->_whenEach) each();
        })
        .OnComplete([self] {
            if (!self) return;
            if (auto all = self->_whenAll) all();
            // Tested again because the action just run may have destroyed the ring.
            if (self) self->Rest();
        });
    _arcTween = arc;
}

void ProgressController::EndProgress() {
    if (!gameObject().activeSelf()) return;
    _arcTween.Kill();
    SetArc(360.0f);
    // The growth begun by StartProgress may still be running and would work against the shrink
    // below.
    engine::Tween::Kill(transform());
    engine::Ref<ProgressController> self(this);
    // The object stays active until the shrink ends, so that it can be seen.
    engine::Tween::Scale(transform(), 0.0f, 0.25f).OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
    });
}

RAILLEAP_COMPONENT(ProgressController);

}  // namespace game
