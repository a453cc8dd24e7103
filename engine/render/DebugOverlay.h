#pragma once

#include <array>
#include <string>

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

    // A message for the developer at the foot of the picture for `seconds` of frames,
    // shown whether or not the frame times are.
    void Notice(std::string text, double seconds);
    // Draws the notice, if one is due, into a begun ui pass; dt counts its time down.
    void DrawNotice(UiPass& ui, float pictureWidth, double dt);
    bool noticeShowing() const { return _noticeLeft > 0.0; }

  private:
    struct Sample {
        float update = 0, physics = 0, render = 0;
    };
    std::array<Sample, kFrames> _samples{};
    int _next = 0;
    int _count = 0;
    char _line[160] = {};
    std::string _notice;
    double _noticeLeft = 0.0;
};

}  // namespace engine
