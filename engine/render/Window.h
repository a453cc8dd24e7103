#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

class Input;

struct WindowSettings {
    std::string title = "Rail Leap";
    glm::ivec2 size{720, 1280};  // portrait; scaled down to fit the monitor
    bool hidden = false;         // screenshots and benchmarks: no window on screen
    bool vsync = false;
};

// What the window's events asked for since the last PumpEvents.
struct WindowEvents {
    bool quit = false;           // the window was closed
    bool toggleOverlay = false;  // F3
    bool reload = false;         // F5: read changed resources again
};

// An SDL window with an OpenGL ES 3.0 context, current on the calling thread. Pointer,
// touch and key events go to a scene's Input; pointer positions are mapped into a picture of
// `pictureSize` pixels (origin bottom left) shown fitted in the window. One pointer holds the
// screen at a time: the left mouse button, a finger, or the Space key, which holds the
// picture's centre.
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

    WindowEvents PumpEvents(Input& input);
    glm::ivec2 drawableSize() const;
    void SetPictureSize(glm::ivec2 size) { _pictureSize = size; }
    void SwapBuffers();
    std::string rendererName() const;  // the GL renderer string

  private:
    Window() = default;
    glm::vec2 ToPicture(float windowX, float windowY) const;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    glm::ivec2 _pictureSize{720, 1280};
    bool _mouseDown = false;
    long long _fingerId = -1;
    bool _spaceDown = false;  // Space holds the screen at its centre
};

}  // namespace engine
