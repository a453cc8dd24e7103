/*
 * Turns the scene clock's frame time into a whole-millisecond sleep on each update. The floor of 4
 * is written back into MaxFrames itself, so the field changes for later readers.
 */
#include "game/mechanics/FrameRateLimiter.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

void FrameRateLimiter::Describe(engine::SchemaBuilder<FrameRateLimiter>& s) {
    s.Field<&FrameRateLimiter::MaxFrames>("MaxFrames");
}

int FrameRateLimiter::PaddingMilliseconds(float deltaTime) {
    // A NaN from a scene file would make every comparison false: treat it as the floor.
    if (MaxFrames < 4.0f || std::isnan(MaxFrames))
        MaxFrames = 4.0f;
    else if (MaxFrames >= 60.0f)
        return 0;
    // At MaxFrames 30 and a 0.020 s frame this is 33.3 - 20 = 13 ms, the fraction dropped. A frame
    // over its budget gives a negative number, returned as 0.
    int t = int(1000.0f / MaxFrames - deltaTime * 1000.0f);
    return t >= 1 ? t : 0;
}

void FrameRateLimiter::Update() {
    engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    int ms = PaddingMilliseconds(scene->clock().deltaTime);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

RAILLEAP_COMPONENT(FrameRateLimiter);

}  // namespace game
