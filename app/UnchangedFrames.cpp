/*
 * Decides whether a frame needs drawing by comparing its fingerprint, window size and pointer
 * position with those of the last frame drawn.
 */
#include "app/UnchangedFrames.h"

#include "engine/core/Scene.h"
#include "engine/render/FrameFingerprint.h"

namespace app {

bool UnchangedFrames::MustDraw(engine::Scene& scene, glm::ivec2 picture, glm::ivec2 window) {
    const uint64_t fingerprint = engine::FrameFingerprint(scene, picture);
    const glm::vec2 pointer = scene.input().pointerPosition();
    const bool same = _drawn && fingerprint == _fingerprint && window == _window &&
                      pointer == _pointer && !scene.input().any();
    // When same is true, these stores change nothing.
    _drawn = true;
    _fingerprint = fingerprint;
    _window = window;
    _pointer = pointer;
    return !same;
}

}  // namespace app
