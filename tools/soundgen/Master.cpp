#include "Master.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

constexpr double kPeakCeiling = 0.891;  // -1 dBFS
constexpr double kLeadSeconds = 0.002;
constexpr double kTailSeconds = 0.010;

double Peak(const Buffer& b, size_t from, size_t to) {
    double p = 0.0;
    for (size_t i = from; i < std::min(to, b.size()); ++i)
        p = std::max(p, double(std::fabs(b[i])));
    return p;
}

// Keeps a running sum of squares, so the cost does not grow with the window. A sound no longer
// than 50 ms is averaged over its own length instead, and an empty one gives 0.
double LoudestWindow(const Buffer& b) {
    const size_t w = Samples(0.05);
    if (b.size() <= w) {
        double sum = 0.0;
        for (float v : b)
            sum += double(v) * v;
        return b.empty() ? 0.0 : std::sqrt(sum / b.size());
    }
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += double(b[i]) * b[i];
        // Drops the sample that has just left the window: at i == w that is sample 0.
        if (i >= w) sum -= double(b[i - w]) * b[i - w];
        if (i + 1 >= w) best = std::max(best, sum / w);
    }
    return std::sqrt(std::max(best, 0.0));
}

// How loud a sound strikes the ear on a phone: its loudest 50 ms, counting only what lies
// above the bass that small speakers cannot play.
double HeardLoudest(const Buffer& b) {
    Buffer heard = b;
    Filter(heard, FilterMode::HighPass, Constant(250.0), 0.707);
    return LoudestWindow(heard);
}

double HeardRms(const Buffer& b) {
    Buffer heard = b;
    Filter(heard, FilterMode::HighPass, Constant(250.0), 0.707);
    double sum = 0.0;
    for (float v : heard)
        sum += double(v) * v;
    return heard.empty() ? 0.0 : std::sqrt(sum / heard.size());
}

// The peak ceiling wins over the requested gain, so a spiky sound can end up quieter than asked. A
// peak of 0.5 with a gain of 2 would reach 1.0, so the gain becomes 0.891 / 0.5 = 1.782.
void ScaleTo(Buffer& b, double gain) {
    const double peak = Peak(b, 0, b.size());
    if (peak * gain > kPeakCeiling) gain = kPeakCeiling / peak;
    Gain(b, static_cast<float>(gain));
}

}  // namespace

double ToDb(double amplitude) {
    // The floor of -120 dB is the value of 1e-6 itself, and it keeps log10 away from zero.
    return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0;
}

Levels Measure(const Buffer& b) {
    Levels l;
    l.seconds = double(b.size()) / kRate;
    l.peakDb = ToDb(Peak(b, 0, b.size()));
    double sum = 0.0;
    for (float v : b)
        sum += double(v) * v;
    l.rmsDb = b.empty() ? -120.0 : ToDb(std::sqrt(sum / b.size()));
    l.loudestDb = ToDb(HeardLoudest(b));
    l.startDb = ToDb(Peak(b, 0, 1));
    // The inner min keeps the unsigned subtraction from wrapping when the sound is shorter than 5
    // ms.
    l.endDb = ToDb(Peak(b, b.size() - std::min(b.size(), Samples(0.005)), b.size()));
    return l;
}

void FinishEffect(Buffer& b, double loudestDb) {
    Filter(b, FilterMode::HighPass, Constant(25.0), 0.6);  // no offset, no rumble
    const double peak = Peak(b, 0, b.size());
    // The tail ends where it stays 54 dB under the peak, then a 12 ms fade closes it. The
    // padding gives a sound whose own release runs to its very end a silent close too.
    b.resize(b.size() + Samples(0.012), 0.0f);
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < peak * 0.002)
        --end;
    const size_t fade = Samples(0.012);
    b.resize(std::min(b.size(), end + fade));
    for (size_t i = 0; i < std::min(fade, b.size()); ++i) {
        const double x = double(i) / fade;
        b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
    }
    // Every sound starts from silence, even one with a hard attack.
    const size_t rise = Samples(0.001);
    for (size_t i = 0; i < std::min(rise, b.size()); ++i)
        b[i] *= static_cast<float>(double(i) / rise);
    ScaleTo(b, std::pow(10.0, loudestDb / 20.0) / HeardLoudest(b));
    // Silence on both sides takes the lossy coder's spread around the first and last
    // sounding samples, so the decoded file still starts and ends silent.
    b.insert(b.begin(), Samples(kLeadSeconds), 0.0f);
    b.resize(b.size() + Samples(kTailSeconds), 0.0f);
}

void FinishLoop(Buffer& b, double heardRmsDb) {
    double mean = 0.0;
    for (float v : b)
        mean += v;
    mean /= std::max<size_t>(b.size(), 1);
    // A constant shift leaves the step between neighbouring samples as it was, including the one
    // from the end back to the start.
    for (float& v : b)
        v -= static_cast<float>(mean);
    ScaleTo(b, std::pow(10.0, heardRmsDb / 20.0) / HeardRms(b));
}

bool WriteWav(const std::string& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) {
        const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char bytes[2] = {char(v), char(v >> 8)};
        out.write(bytes, 2);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : b)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(double(v), -1.0, 1.0) * 32767.0))));
    return static_cast<bool>(out);
}

}  // namespace soundgen
