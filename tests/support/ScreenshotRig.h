#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "support/PictureProbe.h"

namespace engine {
class Scene;
}

namespace testing_support {

// A hidden window (SDL's offscreen driver where there is no display) and a renderer drawing
// pictures of `picture` pixels; false with the reason in `error`. The GL driver's own
// blocks, kept for the process's life, are left out of the leak check.
bool OpenDrawing(glm::ivec2 picture, std::unique_ptr<engine::Window>& window,
                 std::unique_ptr<engine::SceneRenderer>& renderer, std::string& error);

// A hidden window and a renderer that draw pictures of a scene for colour probes, 720 x 1280
// unless another screen is asked for.
class ScreenshotRig {
  public:
    static constexpr int kWidth = 720, kHeight = 1280;

    // Opens the window and the renderer on a screen of `picture` pixels; false with the
    // reason in `error`.
    bool Open(std::string& error, glm::ivec2 picture = {kWidth, kHeight});
    void Close();
    // Draws the frame `draws` times and reads the last; with RAILLEAP_SCREENSHOTS set to a
    // folder, keeps it there as name.png. Every draw but the last leaves the driver's
    // allocations out of the leak check: it compiles its programs on their first draw and
    // keeps them, so a second draw is the one watched.
    void Shoot(engine::Scene& scene, const char* name, int draws = 1);
    // The colour at a pixel from the bottom left, 0 to 255.
    glm::ivec3 At(glm::vec2 p) const;
    // The last frame drawn, RGBA, top row first.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // The last frame drawn for the colour probes of a 720 x 1280 picture.
    Picture picture() const { return Picture{_pixels}; }
    // With RAILLEAP_SCREENSHOTS set to a folder, writes a picture there as name.png for a
    // person to look at.
    static void Keep(const std::string& name, glm::ivec2 size, const std::vector<uint8_t>& rgba);

    // Near a colour given as 0..1 channels, each within `slack`.
    static bool Near(glm::ivec3 c, glm::vec3 want, int slack = 24);
    static std::string Str(glm::ivec3 c);

    engine::SceneRenderer& renderer() { return *_renderer; }

  private:
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::SceneRenderer> _renderer;
    std::vector<uint8_t> _pixels;
    glm::ivec2 _size{kWidth, kHeight};
};

}  // namespace testing_support
