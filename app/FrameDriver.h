#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace app {

// Runs the frames of the loaded game scene in place of the headless frame loop (the window,
// a screenshot). The game's setup and the closing of its outputs stay the headless host's,
// so every mode plays the same game in the same frame order.
class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    // feed(time) hands the script's input due by `time` (seconds) to the engine; call it
    // before each frame. Returns the run's exit status (0 after a run).
    virtual int Run(engine::Scene& scene, const std::function<void(double time)>& feed) = 0;
};

}  // namespace app
