#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

class Scene;

// A hash of everything a SceneRenderer reads to draw a scene into a picture of `picture`
// pixels: the main camera and the light, each enabled renderer's mesh, placing, materials
// and bones, the particles, the world labels and every image and text under the active
// canvases as they are laid out now. Two frames with the same fingerprint draw the same
// picture, so a host may leave the second undrawn. It errs towards a change: any value
// that differs in its bits counts, whether or not it shows.
uint64_t FrameFingerprint(Scene& scene, glm::ivec2 picture);

}  // namespace engine
