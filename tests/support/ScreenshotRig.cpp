/*
 * Draws scenes into a hidden window and keeps the last picture in memory for colour checks. Open
 * sets the shared Screen size and creates the window and renderer, Shoot fills the pixels that At
 * reads, and Close puts Screen back for the next test.
 */
#include "support/ScreenshotRig.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <gtest/gtest.h>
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
        // Lasts only to the end of this block, so allocations from SetPictureSize on are watched
        // again.
        __lsan::ScopedDisabler driverAllocations;
#endif
        window = engine::Window::Open(settings, error);
        if (!window) return false;
        renderer = std::make_unique<engine::SceneRenderer>();
    }
    renderer->SetPictureSize(picture);
    return true;
}

bool ScreenshotRig::Open(std::string& error, glm::ivec2 picture) {
    engine::Screen::Reset();
    engine::Screen::SetSize(picture.x, picture.y);
    _size = picture;
    return OpenDrawing(picture, _window, _renderer, error);
}

void ScreenshotRig::Close() {
    // The renderer goes before the window, whose GL context it draws with.
    _renderer.reset();
    _window.reset();
    engine::Screen::Reset();
}

void ScreenshotRig::Shoot(engine::Scene& scene, const char* name, int draws) {
    // Starts at 1, so with one draw the loop is skipped and that draw is watched.
    for (int i = 1; i < draws; ++i) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler driverAllocations;
#endif
        _renderer->Render(scene);
    }
    _renderer->Render(scene);
    _pixels = _renderer->ReadPixels();
    Keep(name, _size, _pixels);
}

void ScreenshotRig::Keep(const std::string& name, glm::ivec2 size,
                         const std::vector<uint8_t>& rgba) {
    const char* folder = std::getenv("RAILLEAP_SCREENSHOTS");
    if (!folder) return;
    std::string error;
    if (!engine::PngWriter::Write(std::string(folder) + "/" + name + ".png", size.x, size.y, rgba,
                                  error))
        ADD_FAILURE() << "cannot keep the screenshot " << name << ": " << error;
}

glm::ivec3 ScreenshotRig::At(glm::vec2 p) const {
    // Needs a Shoot first. Points outside the picture clamp to its edge, and y is flipped because
    // rows are stored top first: in a 1280-high picture, y 0 reads row 1279 and y 640 reads row
    // 639.
    int x = std::clamp(int(p.x), 0, _size.x - 1),
        y = std::clamp(_size.y - 1 - int(p.y), 0, _size.y - 1);
    const uint8_t* c = &_pixels[(size_t(y) * size_t(_size.x) + size_t(x)) * 4];
    return {c[0], c[1], c[2]};
}

bool ScreenshotRig::Near(glm::ivec3 c, glm::vec3 want, int slack) {
    // A channel of 0.78 becomes 199, so a slack of 40 accepts 159 to 239.
    glm::ivec3 w(glm::round(want * 255.0f));
    return std::abs(c.x - w.x) <= slack && std::abs(c.y - w.y) <= slack &&
           std::abs(c.z - w.z) <= slack;
}

std::string ScreenshotRig::Str(glm::ivec3 c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

}  // namespace testing_support
