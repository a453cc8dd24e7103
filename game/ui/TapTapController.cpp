/*
 * Starts the looping animations of a tap hint once, in Start, and leaves them to the tween engine.
 * The caption pulse and the finger sequence run independently, and each needs only its own parts
 * to be set.
 */
#include "game/ui/TapTapController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

namespace game {

void TapTapController::Describe(engine::SchemaBuilder<TapTapController>& s) {
    s.Field<&TapTapController::text>("text");
    s.Field<&TapTapController::fingerImg>("fingerImg");
    s.Field<&TapTapController::fingerFxImg>("fingerFxImg");
}

void TapTapController::Start() {
    using engine::Tween;
    using engine::UiTween;
    Tween::Scale(transform(), 1.0f, 0.15f).From(0.0f);
    engine::Image* fx = fingerFxImg.get();
    // The flash begins invisible, so that the first fade-in has something to reveal.
    if (fx) fx->color.a = 0.0f;
    if (engine::Text* caption = text.get())
        Tween::Scale(caption->transform(), 1.25f, 0.75f)
            .From(1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Image* finger = fingerImg.get();
    // The tap needs both images; without either, the caption still pulses.
    if (!finger || !fx) return;
    engine::Sequence tap = engine::Sequence::Create();
    // One round lasts 0.5 seconds: the finger turns upright by 0.1, the flash appears from 0.1 to
    // 0.2, then from 0.25 the finger tilts to -45 degrees while the flash fades until 0.5.
    tap.Insert(0.0f, Tween::LocalRotate(finger->transform(), {0.0f, 0.0f, 0.0f}, 0.1f))
        .Insert(0.1f, UiTween::Fade(*fx, 1.0f, 0.1f))
        .Insert(0.25f, Tween::LocalRotate(finger->transform(), {0.0f, 0.0f, -45.0f}, 0.1f))
        .Insert(0.25f, UiTween::Fade(*fx, 0.0f, 0.25f));
    tap.SetLoops(-1, engine::LoopType::Restart);
}

RAILLEAP_COMPONENT(TapTapController);

}  // namespace game
