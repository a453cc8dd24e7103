/*
 * Synthesises sound as mono sample buffers. Osc, Fm and WhiteNoise create a buffer from curves
 * evaluated once per sample at t = i / kRate, so pitch and level can move during a note. Filter,
 * Gain, Reverb and Saturate then rework a buffer in place, and MixInto layers one onto another.
 * Only a Noise object carries state between calls.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

float Noise::Next() {
    // xorshift32: cheap, and the same on every platform.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // These shifts keep a non-zero state non-zero; the constructor replaces seed 0, which would
    // stay 0 forever.
    return static_cast<float>(_state / 4294967295.0 * 2.0 - 1.0);
}

Curve Constant(double v) {
    return [v](double) { return v; };
}

Curve Glide(double a, double b, double tau) {
    return [=](double t) { return b + (a - b) * std::exp(-t / tau); };
}

Curve Envelope(double attack, double decay, double length, double release) {
    return [=](double t) {
        if (t < 0.0 || t >= length) return 0.0;
        double a = attack > 0.0 && t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
        // Decay counts from the end of the attack; a decay of 0 holds the level instead.
        double d = decay > 0.0 ? std::exp(-std::max(0.0, t - attack) / decay) : 1.0;
        double left = length - t;
        double r =
            release > 0.0 && left < release ? 0.5 - 0.5 * std::cos(kPi * left / release) : 1.0;
        return a * d * r;
    };
}

namespace {

// Removes the step of a band-limited discontinuity (polyBLEP).
double Blep(double t, double dt) {
    // The correction climbs to +1 just before the wrap and restarts at -1 just after it.
    // Subtracted from a saw that jumps from +1 to -1, it gives 0 on both sides, spreading the step
    // over two samples.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Buffer Osc(Wave wave, double seconds, const Curve& freq, const Curve& amp, double phase) {
    Buffer out(Samples(seconds));
    double p = phase - std::floor(phase);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double dt = std::min(freq(t) / kRate, 0.5);
        double v = 0.0;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2.0 * kPi * p);
                break;
            case Wave::Triangle:
                v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
                break;
            case Wave::Saw:
                v = 2.0 * p - 1.0 - Blep(p, dt);
                break;
            case Wave::Square: {
                v = (p < 0.5 ? 1.0 : -1.0) + Blep(p, dt);
                // The falling edge comes half a cycle later; shifting by 0.5 moves it to Blep's
                // wrap point.
                double q = p + 0.5;
                v -= Blep(q - std::floor(q), dt);
                break;
            }
        }
        out[i] = static_cast<float>(v * amp(t));
        // Summing steps instead of computing freq(t) * t keeps the phase continuous while the
        // pitch glides.
        p += dt;
        p -= std::floor(p);
    }
    return out;
}

Buffer Fm(double seconds, const Curve& freq, double ratio, const Curve& index, const Curve& amp) {
    Buffer out(Samples(seconds));
    double pc = 0.0, pm = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = freq(t);
        out[i] = static_cast<float>(std::sin(2.0 * kPi * pc + index(t) * std::sin(2.0 * kPi * pm)) *
                                    amp(t));
        pc += f / kRate;
        // The modulator needs its own phase: with a ratio such as 3.5 the wrapped carrier phase
        // can't supply it.
        pm += f * ratio / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return out;
}

Buffer WhiteNoise(double seconds, const Curve& amp, uint32_t seed) {
    Noise noise(seed);
    Buffer out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(noise.Next() * amp(double(i) / kRate));
    return out;
}

void Filter(Buffer& b, FilterMode mode, const Curve& cutoffHz, double q) {
    double ic1 = 0.0, ic2 = 0.0;
    const double k = 1.0 / q;
    for (size_t i = 0; i < b.size(); ++i) {
        // tan() runs off to infinity at half the sample rate, so the cutoff stops at 21600 Hz.
        const double fc = std::clamp(cutoffHz(double(i) / kRate), 10.0, kRate * 0.45);
        const double g = std::tan(kPi * fc / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1, a3 = g * a2;
        const double v0 = b[i];
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double v = v2;
        // v2 is the low-pass output and v1 the band-pass, whose gain at the cutoff equals q.
        if (mode == FilterMode::HighPass) v = v0 - k * v1 - v2;
        if (mode == FilterMode::BandPass) v = v1;
        b[i] = static_cast<float>(v);
    }
}

void Gain(Buffer& b, float g) {
    for (float& v : b)
        v *= g;
}

void MixInto(Buffer& dst, const Buffer& src, size_t at, float gain, bool wrap) {
    if (!wrap && dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    const size_t n = dst.size();
    // An empty dst in wrap mode would make % n divide by zero. With n = 100, wrapping in 20
    // samples at 90 fills 90..99, then 0..9.
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i)
        dst[(at + i) % n] += src[i] * gain;
}

void Reverb(Buffer& b, float wet, double roomSeconds, double decay, bool loop) {
    // Mutually prime delays around the room size keep the echoes from lining up.
    const double combScale[] = {1.0, 1.117, 1.271, 1.393};
    const double allpassSeconds[] = {0.0051, 0.0017};
    struct Line {
        std::vector<float> data;
        size_t pos = 0;
        float damp = 0.0f;  // high frequencies die faster
        float Tap() const { return data[pos]; }
        void Push(float v) {
            data[pos] = v;
            pos = (pos + 1) % data.size();
        }
    };
    std::vector<Line> combs, allpasses;
    for (double s : combScale)
        combs.push_back({std::vector<float>(Samples(roomSeconds * s), 0.0f)});
    for (double s : allpassSeconds)
        allpasses.push_back({std::vector<float>(Samples(s), 0.0f)});
    Buffer out(b.size());
    // A loop runs twice so the second pass starts with the tail of the first.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < b.size(); ++i) {
            float sum = 0.0f;
            for (Line& c : combs) {
                // Tap must come before Push: it reads the oldest sample, which Push then
                // overwrites, so the delay equals the line's length.
                const float y = c.Tap();
                c.damp = 0.7f * y + 0.3f * c.damp;
                // The damping passes low frequencies at full level, so decay must stay below 1 for
                // echoes to die out.
                c.Push(b[i] + c.damp * static_cast<float>(decay));
                sum += y;
            }
            sum *= 0.25f;
            for (Line& a : allpasses) {
                const float d = a.Tap();
                const float y = -0.5f * sum + d;
                a.Push(sum + 0.5f * y);
                sum = y;
            }
            // b stays dry until the final mix because a loop's second pass reads it again and
            // overwrites out.
            out[i] = sum;
        }
    }
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = b[i] * (1.0f - wet * 0.5f) + out[i] * wet;
}

void Saturate(Buffer& b, float drive) {
    // Dividing by tanh(drive) keeps a sample of 1 at 1 while quiet ones rise: with drive 1.5, by
    // up to 1.5 / 0.905 = 1.66.
    const float norm = std::tanh(drive);
    for (float& v : b)
        v = std::tanh(v * drive) / norm;
}

}  // namespace soundgen
