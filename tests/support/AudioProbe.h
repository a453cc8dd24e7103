#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AudioClip.h"

namespace testing_support {

// A mono sine clip, for measuring what the mixer made of it.
engine::Asset<engine::AudioClip> SineClip(double hz, double seconds, float amplitude = 0.5f,
                                          int sampleRate = 48000);

// Measurements of interleaved stereo (left, right) at the mixer's rate.
float Peak(const std::vector<float>& stereo, int channel = 0);
double Rms(const std::vector<float>& stereo, int channel = 0);
// Frequency from the rising zero crossings, interpolated between samples; 0 when fewer
// than two.
double ZeroCrossingHz(const std::vector<float>& stereo, int channel = 0);
// The frames [from, to) of a stereo mix.
std::vector<float> Frames(const std::vector<float>& stereo, size_t from, size_t to);

// Opens the loopback mixer for the test's lifetime and leaves the engine silent after it.
class LoopbackAudio {
  public:
    LoopbackAudio();
    ~LoopbackAudio();
    bool ok() const { return _ok; }

  private:
    bool _ok = false;
};

}  // namespace testing_support
