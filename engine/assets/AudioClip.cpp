/*
 * Swaps a clip between a pending decoder and its decoded samples, with Samples running whatever
 * DecodeLater stored at most once.
 */
#include "engine/assets/AudioClip.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

const std::vector<float>& AudioClip::Samples() const {
    if (!_decode) return samples;
    // Emptied before the call, so a failed decode is not retried and what the function captured is
    // released on return.
    auto decode = std::move(_decode);
    _decode = nullptr;
    // From now the samples themselves say how long the clip is.
    _frames.reset();
    try {
        samples = decode();
    } catch (const std::exception& e) {
        Log::Error("sound \"" + name + "\" cannot be decoded: " + e.what() + "; it plays nothing");
        samples.clear();
    }
    return samples;
}

void AudioClip::DecodeLater(size_t frames, std::function<std::vector<float>()> decode) {
    _frames = frames;
    _decode = std::move(decode);
    samples.clear();
}

}  // namespace engine
