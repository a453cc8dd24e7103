#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Building blocks of the sound generator: mono float buffers at one sample rate.
namespace soundgen {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline size_t Samples(double seconds) {
    return static_cast<size_t>(seconds * kRate + 0.5);
}
double MidiToHz(double note);

// Deterministic noise, so that every run writes the same files.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1u) {}
    float Next();  // uniform in -1..1

  private:
    uint32_t _state;
};

enum class Wave { Sine, Triangle, Saw, Square };

// A curve over seconds since the start of a sound.
using Curve = std::function<double(double t)>;

Curve Constant(double v);
// Exponential glide from a to b with time constant tau (reaches b asymptotically).
Curve Glide(double a, double b, double tau);
// Amplitude: a smooth rise over `attack`, exponential decay with `decay` seconds per e-fold,
// and a smooth release to exactly 0 over the last `release` seconds of `length`.
Curve Envelope(double attack, double decay, double length, double release);

// One oscillator of frequency freq(t) (Hz) shaped by amp(t). Saw and square are band-limited.
Buffer Osc(Wave wave, double seconds, const Curve& freq, const Curve& amp, double phase = 0.0);
// Two-operator FM: a carrier at freq(t) modulated at freq(t) * ratio with index(t).
Buffer Fm(double seconds, const Curve& freq, double ratio, const Curve& index, const Curve& amp);
Buffer WhiteNoise(double seconds, const Curve& amp, uint32_t seed);

// Zero-delay state-variable filter with a cutoff that may move.
enum class FilterMode { LowPass, HighPass, BandPass };
void Filter(Buffer& b, FilterMode mode, const Curve& cutoffHz, double q = 0.707);

void Gain(Buffer& b, float g);
// Adds src into dst at sample `at`, growing dst; with wrap, dst keeps its size and what
// runs past its end continues at its start (seamless loops).
void MixInto(Buffer& dst, const Buffer& src, size_t at, float gain = 1.0f, bool wrap = false);
// A small room: parallel combs into allpasses. With loop, the buffer is treated as endless
// (its tail feeds its start).
void Reverb(Buffer& b, float wet, double roomSeconds = 0.05, double decay = 0.75,
            bool loop = false);
// A gentle saturator that keeps peaks rounded.
void Saturate(Buffer& b, float drive);

}  // namespace soundgen
