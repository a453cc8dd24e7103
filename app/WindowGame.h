#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "app/FrameDriver.h"
#include "app/Options.h"
#include "app/UnchangedFrames.h"

namespace engine {
class DebugOverlay;
class EventPump;
class SceneRenderer;
class Window;
struct WindowSettings;
}  // namespace engine

namespace app {

class LevelWatcher;

// The frames of the game in a window, shared by the desktop's loop and the browser's frame
// callback: the window's events, a picture the resolution's width wide and shaped like the
// window, the scene's tick, drawing, the frame-time overlay (F3) and showing the picture.
// The level templates' files are watched: one saved while the game runs is read again (at
// once with F5, which also sets the level on the main menu up again), and a notice at the
// foot of the picture says what was read or why a file was refused. A frame whose picture
// would be the one already shown, with nothing touched, ticks but is neither drawn nor shown.
class WindowFrames {
  public:
    WindowFrames(const Options& options, engine::Scene& scene,
                 const std::function<void(double)>& feed);
    ~WindowFrames();
    // Opens the window (visible), the renderer and the default sound device; false after a
    // line on stderr saying what failed.
    bool Open(const engine::WindowSettings& settings);
    // The same in steps, for a caller that gives each a task of its own (the browser's
    // page): the window and its renderer, which need no scene and may be opened before
    // there is one (nullptr after a line on stderr saying what failed), handed over with
    // Adopt, then the sound device, at any time: what plays goes on on it.
    static std::unique_ptr<engine::Window> OpenWindow(const engine::WindowSettings& settings);
    static std::unique_ptr<engine::SceneRenderer> OpenRenderer(const Options& options);
    void Adopt(std::unique_ptr<engine::Window> window,
               std::unique_ptr<engine::SceneRenderer> renderer);
    void OpenSound();
    // One frame of `dt` seconds. False, with nothing run, when the window was closed or a
    // stop was requested.
    bool Step(double dt);
    // Whether the last Step drew and showed its picture.
    bool drew() const { return _drew; }
    // Called with the picture's size each frame before the scene ticks (the browser sets
    // the safe area there).
    std::function<void(glm::ivec2 picture)> onPicture;
    // Benchmarks: each frame is drawn and waits for its drawing to finish, so its time
    // includes it.
    bool finishDrawing = false;
    // Whether the level templates' files are looked at for changes; F5 reads them anyway.
    bool watchLevels = true;

  private:
    const Options& _options;
    engine::Scene& _scene;
    std::function<void(double)> _feed;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::EventPump> _events;
    std::unique_ptr<engine::SceneRenderer> _renderer;
    std::unique_ptr<engine::DebugOverlay> _overlay;
    std::unique_ptr<LevelWatcher> _levels;
    double _sinceLevelsPolled = 0.0;
    void WatchLevels(double dt, bool now);
    UnchangedFrames _unchanged;
    bool _drew = false;
};

// The game in a window with sound: a measured frame time (clamped to 1/3 s), capped at the
// game's 60 frames per second, rendered at 720 pixels wide and shown fitted in the window.
// The mouse's left button or a finger holds the screen; F3 shows the frame-time overlay.
// Closing the window ends the run at the end of the frame, like a stop request.
// --frames and --seconds end it early (game time).
class WindowDriver : public FrameDriver {
  public:
    explicit WindowDriver(const Options& options) : _options(options) {}
    int Run(engine::Scene& scene, const std::function<void(double)>& feed) override;

  private:
    const Options& _options;
};

// A PNG of the frame at --at seconds, played with exact 1/60 s frames like the headless
// host, in a hidden window (Xvfb or SDL's offscreen driver do).
class ScreenshotDriver : public FrameDriver {
  public:
    explicit ScreenshotDriver(const Options& options) : _options(options) {}
    int Run(engine::Scene& scene, const std::function<void(double)>& feed) override;

  private:
    const Options& _options;
};

// The line that says how to play when there is no display, and how to watch instead.
std::string NoDisplayMessage();

}  // namespace app
