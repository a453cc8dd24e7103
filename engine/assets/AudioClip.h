#pragma once

#include <string>
#include <vector>

namespace engine {

// A decoded sound: interleaved float samples in -1..1.
struct AudioClip {
    std::string name;  // the resource path it was loaded from
    int sampleRate = 48000;
    int channels = 1;
    std::vector<float> samples;  // frames * channels values

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
