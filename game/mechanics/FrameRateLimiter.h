#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Caps the frame rate below 60 by sleeping the main thread for what the frame left of
// 1 / MaxFrames. Values under 4 are raised to 4; 60 and above limit nothing.
class FrameRateLimiter : public engine::Behaviour {
  public:
    float MaxFrames = 9999.0f;

    void Update() override;
    // The whole milliseconds this frame must be padded by (raising MaxFrames to 4 first);
    // 0 when nothing is to be slept.
    int PaddingMilliseconds(float deltaTime);

    static void Describe(engine::SchemaBuilder<FrameRateLimiter>& s);
};

}  // namespace game
