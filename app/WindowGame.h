#pragma once

#include <string>

#include "app/FrameDriver.h"
#include "app/Options.h"

namespace app {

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
