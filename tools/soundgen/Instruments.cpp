/*
 * Renders single notes and drum hits by layering oscillators, FM and noise, with filters to shape
 * the tone. Pitched sounds scale their envelopes with the note's length, so a short note dies away
 * faster than a long one. Where a hit takes a seed, the same seed repeats the same samples and a
 * new one varies them.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Buffer Pluck(double hz, double seconds, double brightness) {
    auto amp = Envelope(0.003, seconds * 0.35, seconds, 0.02);
    Buffer b = Osc(Wave::Saw, seconds, Constant(hz), amp);
    // Slightly sharp, so the square drifts against the saw: at 440 Hz they beat about 1.3 times a
    // second.
    MixInto(b, Osc(Wave::Square, seconds, Constant(hz * 1.003), amp), 0, 0.4f);
    const double top = std::min(hz * 8.0 * brightness, 9000.0);
    Filter(b, FilterMode::LowPass, Glide(top, hz * (1.5 + 2.0 * brightness), seconds * 0.35), 0.9);
    Gain(b, 0.5f);
    return b;
}

Buffer Bell(double hz, double seconds) {
    // The shimmer's sidebands stay under 16 kHz, so high bells ring clean instead of folding
    // back as hiss.
    const double ratio = 3.5;
    // Solves hz + (index + 1) * hz * ratio = 16000 for index. At 2093 Hz that gives 13907 / 7325.5
    // - 1 = 0.9; at 440 Hz the result, 9.1, is capped at 2.2.
    const double index = std::clamp((16000.0 - hz) / (hz * ratio) - 1.0, 0.2, 2.2);
    Buffer b = Fm(seconds, Constant(hz), ratio, Glide(index, index * 0.15, seconds * 0.2),
                  Envelope(0.002, seconds * 0.3, seconds, 0.03));
    MixInto(b,
            Osc(Wave::Sine, seconds, Constant(hz * 2.0),
                Envelope(0.002, seconds * 0.15, seconds, 0.03)),
            0, 0.25f);
    return b;
}

Buffer Keys(double hz, double seconds) {
    // A ratio of 1 puts the sidebands on multiples of hz, and the falling index dulls the tone as
    // it rings.
    Buffer b = Fm(seconds, Constant(hz), 1.0, Glide(1.6, 0.4, 0.25),
                  Envelope(0.004, seconds * 0.45, seconds, 0.05));
    MixInto(
        b,
        Osc(Wave::Sine, seconds, Constant(hz * 0.5), Envelope(0.01, seconds * 0.5, seconds, 0.05)),
        0, 0.3f);
    return b;
}

Buffer Bass(double hz, double seconds) {
    auto amp = Envelope(0.006, seconds * 0.8, seconds, 0.03);
    Buffer b = Osc(Wave::Triangle, seconds, Constant(hz), amp);
    MixInto(b, Osc(Wave::Sine, seconds, Constant(hz * 0.5), amp), 0, 0.35f);
    MixInto(b, Osc(Wave::Saw, seconds, Constant(hz), amp), 0, 0.15f);
    Filter(b, FilterMode::LowPass, Glide(hz * 6.0, hz * 2.5, 0.08), 0.8);
    return b;
}

Buffer Pad(double hz, double seconds) {
    auto amp = Envelope(seconds * 0.3, 0.0, seconds, seconds * 0.35);
    Buffer b(Samples(seconds), 0.0f);
    // detune also sets the start phase, -0.24, 0 and 0.28 of a cycle, so the three saws don't
    // start in step.
    for (double detune : {-0.006, 0.0, 0.007})
        MixInto(b, Osc(Wave::Saw, seconds, Constant(hz * (1.0 + detune)), amp, detune * 40.0), 0,
                0.33f);
    Filter(b, FilterMode::LowPass, Constant(std::min(hz * 4.0, 2500.0)), 0.6);
    return b;
}

Buffer Kick(float punch) {
    const double len = 0.32;
    Buffer b = Osc(Wave::Sine, len, Glide(160.0, 48.0, 0.035), Envelope(0.001, 0.11, len, 0.04));
    // A short click gives the kick its edge on phone speakers.
    Buffer click = WhiteNoise(0.006, Envelope(0.0005, 0.0015, 0.006, 0.002), 99);
    Filter(click, FilterMode::LowPass, Constant(4000.0));
    MixInto(b, click, 0, 0.3f * punch);
    // Comes after the click is mixed in, so both are squashed together.
    Saturate(b, 1.5f);
    return b;
}

Buffer Snare(uint32_t seed) {
    const double len = 0.22;
    Buffer b = WhiteNoise(len, Envelope(0.001, 0.05, len, 0.03), seed);
    // Filters the noise before the body is mixed in; afterwards it would thin the 180 Hz tone too.
    Filter(b, FilterMode::BandPass, Constant(2200.0), 0.8);
    Gain(b, 1.6f);
    MixInto(b,
            Osc(Wave::Triangle, len, Glide(260.0, 180.0, 0.02), Envelope(0.001, 0.04, len, 0.03)),
            0, 0.5f);
    return b;
}

Buffer Clap(uint32_t seed) {
    const double len = 0.25;
    Buffer b(Samples(len), 0.0f);
    // Three hands a few milliseconds apart, then the room.
    for (int i = 0; i < 3; ++i)
        MixInto(b, WhiteNoise(0.02, Envelope(0.0005, 0.004, 0.02, 0.003), seed + i),
                Samples(0.011 * i), 0.8f);
    // The tail starts 11 ms after the third hand and lasts len - 0.033, so it ends with the
    // buffer. Separate seeds keep the bursts from being copies of each other.
    MixInto(b, WhiteNoise(len - 0.033, Envelope(0.001, 0.05, len - 0.033, 0.03), seed + 7),
            Samples(0.033), 0.5f);
    Filter(b, FilterMode::BandPass, Constant(1400.0), 0.9);
    Gain(b, 1.8f);
    return b;
}

Buffer Hat(uint32_t seed, double seconds) {
    Buffer b = WhiteNoise(seconds, Envelope(0.0005, seconds * 0.3, seconds, 0.008), seed);
    Filter(b, FilterMode::HighPass, Constant(7500.0), 0.7);
    return b;
}

Buffer Shaker(uint32_t seed) {
    const double len = 0.09;
    // The slow 20 ms attack gives a swish instead of a hit.
    Buffer b = WhiteNoise(len, Envelope(0.02, 0.02, len, 0.02), seed);
    Filter(b, FilterMode::BandPass, Constant(6500.0), 1.2);
    return b;
}

}  // namespace soundgen
