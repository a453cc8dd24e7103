#pragma once

#include <array>

namespace engine {

class UiPass;
struct FrameStats;

// The F3 overlay: a graph of the last frames' times split into update, physics and render,
// with the draw calls and the object count.
class DebugOverlay {
  public:
    static constexpr int kFrames = 120;

    bool visible = false;

    // Seconds of the frame spent in the game's update (physics excluded), in physics and in
    // drawing.
    void Record(double update, double physics, double render);
    // Draws into ui over a picture of pictureHeight pixels; the ui pass must have begun.
    void Draw(UiPass& ui, float pictureHeight, const FrameStats& stats, int objects);

  private:
    struct Sample {
        float update = 0, physics = 0, render = 0;
    };
    std::array<Sample, kFrames> _samples{};
    int _next = 0;
    int _count = 0;
    char _line[160] = {};
};

}  // namespace engine
