/*
 * Makes a test tone and measures interleaved stereo mixes, so that what went into the mixer can be
 * compared with what came out. The measuring functions are pure and share nothing but the left,
 * right sample layout. LoopbackAudio holds the engine's static mixer open from its constructor to
 * its destructor, so a mix is taken while one is alive.
 */
#include "support/AudioProbe.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace testing_support {

engine::Asset<engine::AudioClip> SineClip(double hz, double seconds, float amplitude,
                                          int sampleRate) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "test/sine";
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    // A fraction of a sample is cut off: 0.5 s at 48000 gives 24000.
    clip->samples.resize(static_cast<size_t>(seconds * sampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] =
            amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / sampleRate));
    return {"test/sine", clip};
}

float Peak(const std::vector<float>& stereo, int channel) {
    float p = 0.0f;
    for (size_t i = channel; i < stereo.size(); i += 2)
        p = std::max(p, std::fabs(stereo[i]));
    return p;
}

double Rms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = channel; i < stereo.size(); i += 2, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / n) : 0.0;
}

double ZeroCrossingHz(const std::vector<float>& stereo, int channel) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    const size_t frames = stereo.size() / 2;
    for (size_t f = 1; f < frames; ++f) {
        const float a = stereo[2 * (f - 1) + channel], b = stereo[2 * f + channel];
        if (!(a < 0.0f && b >= 0.0f)) continue;
        // The straight line between the two samples meets zero at a / (a - b): -0.25 and 0.75 give
        // 0.25 of a frame.
        const double at = double(f - 1) + a / (a - b);
        if (first < 0.0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 2) return 0.0;
    // N crossings bound N - 1 periods: 11 crossings spread over 0.1 s read as 100 Hz.
    return (crossings - 1) / ((last - first) / engine::AudioEngine::kMixRate);
}

std::vector<float> Frames(const std::vector<float>& stereo, size_t from, size_t to) {
    to = std::min(to, stereo.size() / 2);
    if (from >= to) return {};
    return std::vector<float>(stereo.begin() + 2 * from, stereo.begin() + 2 * to);
}

LoopbackAudio::LoopbackAudio() {
    engine::AudioEngine::SetVolume(1.0f);
    // Coming up on another backend counts as a failure too.
    _ok = engine::AudioEngine::Init(engine::AudioBackendKind::Loopback) ==
          engine::AudioBackendKind::Loopback;
}

LoopbackAudio::~LoopbackAudio() {
    engine::AudioEngine::Shutdown();
    engine::AudioEngine::SetVolume(1.0f);
}

}  // namespace testing_support
