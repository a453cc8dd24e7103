#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {
class Scene;
}

namespace app {

// Tells a window host which ticked frames it may leave undrawn: those whose picture would
// be the one already shown, while nothing is touched. The game ticks on either way (its
// clock, tweens and routines); only drawing and showing the picture are spared.
class UnchangedFrames {
  public:
    // After the scene's tick: true when this frame is to be drawn into a `picture` shown in
    // a `window` (pixels): the first frame, a frame with input, or one whose picture
    // differs from the last one drawn.
    bool MustDraw(engine::Scene& scene, glm::ivec2 picture, glm::ivec2 window);
    // The next frame is drawn whatever it shows (the window's contents were lost, or
    // something drawn over the game changes each frame).
    void Forget() { _drawn = false; }

  private:
    bool _drawn = false;
    uint64_t _fingerprint = 0;
    glm::ivec2 _window{0};
    glm::vec2 _pointer{0.0f};
};

}  // namespace app
