#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A sound: interleaved float samples in -1..1. A clip may be loaded with only its format and
// length read, its samples decoded the first time they are asked for (on the game's thread),
// so loading a scene decodes no sound that is never played and knowing how long one lasts
// decodes nothing.
struct AudioClip {
    std::string name;  // the resource path it was loaded from
    int sampleRate = 48000;
    int channels = 1;
    // frames * channels values, once decoded (see Samples, which fills them on first use)
    mutable std::vector<float> samples;

    size_t frames() const {
        if (_frames) return *_frames;
        return channels > 0 ? samples.size() / size_t(channels) : 0;
    }
    double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }

    // The samples, decoded now when the clip was loaded without them. A clip whose data
    // turns out damaged then gives none.
    const std::vector<float>& Samples() const;
    bool decoded() const { return !_decode; }
    // Loaded without its samples: `frames` long, `decode` gives them when first needed.
    void DecodeLater(size_t frames, std::function<std::vector<float>()> decode);

  private:
    mutable std::optional<size_t> _frames;
    mutable std::function<std::vector<float>()> _decode;
};

}  // namespace engine
