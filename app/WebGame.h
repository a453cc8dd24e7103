#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/FrameDriver.h"
#include "app/Options.h"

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
// game's setup kept alive on the stack. The window, the renderer and the sound device open
// in the first three animation frames, one each; the frames after them draw nothing until
// the browser's GPU side has built the renderer's programs (a fence, waited for five
// seconds at most), and the next plays and draws the game's first frame. So the loaded
// scene, each of these and the first picture are tasks of their own, with the page's
// loading bar drawn between them, and none waits for the GPU side; each step reaches the
// page's Module.startupStep. The page's level templates never change, so they are not
// watched.
class WebDriver : public FrameDriver {
  public:
    explicit WebDriver(const Options& options);
    ~WebDriver() override;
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
    static constexpr int kOpenSteps = 4;
    void Frame();
    bool OpenStep();
    void FitCanvas();
    void Measured(double milliseconds);
    const Options& _options;
    std::function<void(double)> _feed;
    engine::Scene* _scene = nullptr;
    std::unique_ptr<WindowFrames> _frames;
    double _last = 0.0;
    int _opened = 0;  // steps of the opening done
    int _benchmarkFrames = 0;
    long long _frame = 0;
    std::vector<double> _times;
};

}  // namespace app
