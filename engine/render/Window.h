#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Rail Leap";
    glm::ivec2 size{720, 1280};  // portrait; scaled down to fit the monitor
    bool hidden = false;         // screenshots and benchmarks: no window on screen
    bool vsync = false;
};

// An SDL window with an OpenGL ES 3.0 context, current on the calling thread. Its events
// are read by engine::EventPump (engine/platform), which needs no window.
class Window {
  public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // nullptr with a one-line reason when there is no display or no GLES 3 context. A
    // visible window is refused when SDL could only fall back to its offscreen driver.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    // Whether a visible window can be opened here at all (a display to show it on).
    static bool HasDisplay();

    glm::ivec2 drawableSize() const;
    // The size in the window's own coordinates, those of its mouse events.
    glm::ivec2 size() const;
    void SwapBuffers();
    std::string rendererName() const;  // the GL renderer string

  private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
