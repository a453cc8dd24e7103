/*
 * Keeps a character blinking through a chain in which each Blink schedules the next; Start only
 * sets off the first.
 */
#include "game/characters/EyeBlink.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/flow/Routines.h"
#include "engine/motion/Tween.h"

namespace game {
namespace {

constexpr float kClosedScale = 0.01f;
constexpr float kHalfBlink = 0.2f;

}  // namespace

void EyeBlink::Describe(engine::SchemaBuilder<EyeBlink>& s) {
    s.Field<&EyeBlink::eye1>("eye1").Field<&EyeBlink::eye2>("eye2");
}

void EyeBlink::Start() {
    engine::Routines::Of(*this).Invoke(*this, "Blink", 1.0f, [this] { Blink(); });
}

void EyeBlink::Blink() {
    // An eye that is not set is skipped. Two yoyo loops close it in 0.2 s and open it in another
    // 0.2 s.
    for (engine::Transform* eye : {eye1.get(), eye2.get()})
        if (eye)
            engine::Tween::ScaleY(*eye, kClosedScale, kHalfBlink)
                .SetLoops(2, engine::LoopType::Yoyo);
    // The upper bound is excluded, so the wait is 1 to 4 s, longer than the 0.4 s blink it
    // follows.
    float next = float(engine::Random::Range(1, 5));
    engine::Routines::Of(*this).Invoke(*this, "Blink", next, [this] { Blink(); });
}

RAILLEAP_COMPONENT(EyeBlink);

}  // namespace game
