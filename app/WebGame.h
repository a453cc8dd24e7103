#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/FrameDriver.h"
#include "app/Options.h"

namespace engine {
class SceneRenderer;
class Window;
}  // namespace engine

namespace app {

class WindowFrames;

// The game on a browser page: the canvas is the window, and the browser calls one frame
// each animation frame with the time measured since the last (clamped like the desktop's).
// The picture is the resolution's width wide and shaped like the canvas; the page's safe
// area (SetSafeAreaInsets) is the screen's. After every frame in which the store was
// written, the store's folder is written through to the browser's storage.
//
// A hidden page (SetVisible(false)) runs and draws nothing: the frames stop, and the first one
// after it is shown again advances the clock by one frame, not by the time it was away.
// The drawing buffer is the picture's own size at most (the page scales it up), and the
// game's haptic pulses reach the page's vibration call.
//
// Run does not return in a browser: the page's frames go on until it is closed, with the
// game's setup kept alive on the stack. The window and its renderer are opened before the
// scene is loaded (OpenWindow, OpenRenderer), each in a task of its own, so that the
// browser's GPU side builds the renderer's programs while the scene loads; the frames after
// the first draw nothing until the GPU side has caught up (a fence, waited for five seconds
// at most), and the next plays and draws the game's first frame. The sound device opens at
// the player's first touch, click or key, or five seconds after the first frame, in a task
// of its own; the sounds begun before it go on on it where they are. So no task waits for the GPU
// side, and the page's loading bar is drawn between the steps; each reaches the page's
// Module.startupStep. The page's level templates never change, so they are not watched.
class WebDriver : public FrameDriver {
  public:
    explicit WebDriver(const Options& options);
    ~WebDriver() override;
    // The window and its renderer, opened before the scene is loaded so that the browser's
    // GPU side builds the renderer's programs while the scene loads; each a step of the
    // page's loading bar. False, after a line on stderr, when they cannot be opened.
    bool OpenWindow();
    bool OpenRenderer();
    int Run(engine::Scene& scene, const std::function<void(double)>& feed) override;

    // The safe-area insets in CSS pixels of a page `pageWidth` CSS pixels wide (the page's
    // env(safe-area-inset-*)); they apply from the next frame.
    static void SetSafeAreaInsets(float top, float right, float bottom, float left,
                                  float pageWidth);

    // The page was hidden or shown again (the page's visibilitychange).
    static void SetVisible(bool visible);
    // Frames drawn since the page opened (a frame that would show the picture already shown
    // is not drawn), for the page's own test.
    static long long framesDrawn();
    // The game's clock (seconds of game time since it started), likewise.
    static double gameTime();

    // The benchmark page: `frames` frames of exactly 1/60 s after a second of warming up,
    // each timed from its start to the end of its drawing; then the page's
    // Module.benchmark gets their median and 99th percentile in milliseconds.
    void Benchmark(int frames) { _benchmarkFrames = frames; }

  private:
    void Frame();
    void FitCanvas();
    void Measured(double milliseconds);
    void MaybeOpenSound(double now);
    const Options& _options;
    std::function<void(double)> _feed;
    engine::Scene* _scene = nullptr;
    std::unique_ptr<WindowFrames> _frames;
    double _last = 0.0;
    std::unique_ptr<engine::Window> _window;  // opened before the scene, until adopted
    std::unique_ptr<engine::SceneRenderer> _renderer;
    bool _caughtUp = false;  // the GPU side has done the renderer's opening work
    double _firstFrameAt = 0.0;
    bool _soundOpening = false;
    int _benchmarkFrames = 0;
    long long _frame = 0;
    std::vector<double> _times;
};

}  // namespace app
