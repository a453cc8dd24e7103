#pragma once

#include <functional>

namespace engine {

class Scene;

// Runs a scene's frame loop with no window: every frame is exactly 1/60 s.
class HeadlessHost {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    // The most frames a run counts (a long long holds them); seconds past that run until
    // stopped.
    static constexpr double kMaxFrames = 9.0e18;

    explicit HeadlessHost(Scene& scene) : _scene(scene) {}

    // Called before each frame with the frame's index (from 0) and the time the frame will
    // reach; hosts feed input here.
    std::function<void(long long frame, double time)> beforeFrame;

    void RequestStop() { _stop = true; }
    bool stopRequested() const { return _stop; }

    // Runs up to maxFrames frames (negative: until stopped). Returns the frames run.
    long long RunFrames(long long maxFrames);
    // Runs the frames that fit in `seconds` of simulated time (none for zero or less; until
    // stopped when the count would not fit in a long long).
    long long RunSeconds(double seconds);

  private:
    Scene& _scene;
    bool _stop = false;
    long long _frame = 0;
};

}  // namespace engine
