/*
 * Opens a hidden window with a renderer, draws a scene into it and keeps the pixels for colour
 * probes. Open comes first, then Shoot, which fills the buffer that At reads; each Shoot replaces
 * the last picture.
 */
#include "support/ScreenshotRig.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <glm/common.hpp>

#include "engine/render/PngWriter.h"
#include "engine/ui/Screen.h"

namespace testing_support {

bool OpenDrawing(glm::ivec2 picture, std::unique_ptr<engine::Window>& window,
                 std::unique_ptr<engine::SceneRenderer>& renderer, std::string& error) {
    engine::WindowSettings settings;
    settings.size = picture;
    settings.hidden = true;
    {
#if defined(__SANITIZE_ADDRESS__)
        // The scope ends with the block, so later allocations are leak-checked again.
        __lsan::ScopedDisabler driverAllocations;
#endif
        window = engine::Window::Open(settings, error);
        if (!window) return false;
        renderer = std::make_unique<engine::SceneRenderer>();
    }
    renderer->SetPictureSize(picture);
    return true;
}

bool ScreenshotRig::Open(std::string& error) {
    engine::Screen::Reset();
    return OpenDrawing({kWidth, kHeight}, _window, _renderer, error);
}

void ScreenshotRig::Close() {
    // Reverse of the opening order: the renderer goes while its window still exists.
    _renderer.reset();
    _window.reset();
    engine::Screen::Reset();
}

void ScreenshotRig::Shoot(engine::Scene& scene, const char* name) {
    _renderer->Render(scene);
    _pixels = _renderer->ReadPixels();
    if (const char* keep = std::getenv("RAILLEAP_SCREENSHOTS")) {
        std::string error;
        engine::PngWriter::Write(std::string(keep) + "/" + name + ".png", kWidth, kHeight, _pixels,
                                 error);
    }
}

glm::ivec3 ScreenshotRig::At(glm::vec2 p) const {
    // Rows are stored top first, so the bottom row, y = 0, is row 1279.
    int x = int(p.x), y = kHeight - 1 - int(p.y);
    const uint8_t* c = &_pixels[(size_t(y) * kWidth + size_t(x)) * 4];
    return {c[0], c[1], c[2]};
}

bool ScreenshotRig::Near(glm::ivec3 c, glm::vec3 want, int slack) {
    // A channel of 0.2 becomes 51, and a slack of 24 accepts 27 to 75.
    glm::ivec3 w(glm::round(want * 255.0f));
    return std::abs(c.x - w.x) <= slack && std::abs(c.y - w.y) <= slack &&
           std::abs(c.z - w.z) <= slack;
}

std::string ScreenshotRig::Str(glm::ivec3 c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

}  // namespace testing_support
