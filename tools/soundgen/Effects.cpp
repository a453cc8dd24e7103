#include "Effects.h"

#include <cmath>

#include "Instruments.h"

namespace soundgen {

namespace {

// A soft bubble pop; the game plays it at several pitches, so it is kept pure and short.
Buffer Button() {
    const double len = 0.1;
    Buffer b = Osc(Wave::Sine, len, Glide(1500.0, 720.0, 0.014), Envelope(0.001, 0.028, len, 0.02));
    MixInto(
        b, Osc(Wave::Triangle, len, Glide(3000.0, 1440.0, 0.014), Envelope(0.001, 0.01, len, 0.02)),
        0, 0.15f);
    return b;
}

// An upward whoop.
Buffer Jump() {
    const double len = 0.26;
    auto amp = Envelope(0.006, 0.12, len, 0.05);
    auto freq = Glide(260.0, 860.0, 0.075);
    Buffer b = Osc(Wave::Triangle, len, freq, amp);
    Buffer edge = Osc(Wave::Square, len, freq, amp);
    Filter(edge, FilterMode::LowPass, Constant(1800.0));
    MixInto(b, edge, 0, 0.25f);
    return b;
}

// A bright two-note chime for a person saved.
Buffer Good() {
    Buffer b;
    MixInto(b, Bell(MidiToHz(88), 0.45), 0, 0.8f);
    MixInto(b, Bell(MidiToHz(95), 0.5), Samples(0.075), 0.7f);
    MixInto(b, Pluck(MidiToHz(76), 0.3, 0.8), 0, 0.35f);
    Reverb(b, 0.18f, 0.03, 0.6);
    return b;
}

// A cartoon "bonk" that falls away.
Buffer Death() {
    const double len = 0.45;
    auto freq = Glide(560.0, 150.0, 0.13);
    Buffer b = Osc(Wave::Triangle, len, freq, Envelope(0.002, 0.2, len, 0.08));
    Buffer body = Osc(Wave::Square, len, freq, Envelope(0.002, 0.12, len, 0.08));
    Filter(body, FilterMode::LowPass, Constant(1400.0));
    MixInto(b, body, 0, 0.3f);
    MixInto(b, Osc(Wave::Sine, 0.12, Glide(180.0, 60.0, 0.03), Envelope(0.001, 0.04, 0.12, 0.03)),
            0, 0.7f);
    return b;
}

// Footsteps: a soft heel tap, pitched where a phone speaker still carries it; left and
// right differ a touch so a walk does not sound like a machine.
Buffer Footstep(double knock, double scuff, uint32_t seed) {
    const double len = 0.09;
    Buffer b = WhiteNoise(len, Envelope(0.001, 0.014, len, 0.02), seed);
    Filter(b, FilterMode::BandPass, Glide(scuff * 1.4, scuff, 0.02), 1.1);
    MixInto(
        b,
        Osc(Wave::Sine, len, Glide(knock * 1.5, knock, 0.008), Envelope(0.001, 0.016, len, 0.02)),
        0, 0.5f);
    return b;
}
Buffer LeftF() {
    return Footstep(240.0, 1400.0, 11);
}
Buffer RightF() {
    return Footstep(270.0, 1650.0, 23);
}

// "Wah, wah, wah, wahhh": a muted horn going down.
Buffer LevelFail() {
    Buffer b;
    const int notes[] = {67, 66, 65, 64};
    const double at[] = {0.0, 0.34, 0.68, 1.02};
    const double len[] = {0.32, 0.32, 0.32, 0.95};
    for (int i = 0; i < 4; ++i) {
        const double hz = MidiToHz(notes[i]);
        const bool last = i == 3;
        Curve freq = last ? Curve([hz](double t) {
            const double depth = std::min(t / 0.3, 1.0) * 0.012;
            return hz * (1.0 + depth * std::sin(2.0 * kPi * 5.5 * t));
        })
                          : Constant(hz);
        auto amp = Envelope(0.03, last ? 0.6 : 0.5, len[i], last ? 0.25 : 0.06);
        Buffer note = Osc(Wave::Saw, len[i], freq, amp);
        MixInto(note, Osc(Wave::Square, len[i], freq, amp), 0, 0.3f);
        // The mute opens and closes on every note.
        Filter(
            note, FilterMode::LowPass,
            [](double t) { return 350.0 + 1500.0 * std::exp(-std::pow((t - 0.09) / 0.08, 2.0)); },
            1.6);
        MixInto(b, note, Samples(at[i]), 0.9f);
    }
    Reverb(b, 0.15f, 0.04, 0.6);
    return b;
}

// A rising arpeggio into a ringing major chord.
Buffer LevelSuccess() {
    Buffer b;
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        MixInto(b, Pluck(MidiToHz(run[i]), 0.35, 1.2), Samples(0.085 * i), 0.5f);
        MixInto(b, Bell(MidiToHz(run[i] + 12), 0.3), Samples(0.085 * i), 0.25f);
    }
    const size_t chordAt = Samples(0.34);
    for (int n : {72, 76, 79, 84}) {
        MixInto(b, Pluck(MidiToHz(n), 1.1, 1.0), chordAt, 0.3f);
        MixInto(b, Pad(MidiToHz(n), 1.2), chordAt, 0.25f);
    }
    MixInto(b, Bell(MidiToHz(96), 0.9), chordAt, 0.3f);
    Reverb(b, 0.25f, 0.05, 0.7);
    return b;
}

// A snare roll that swells, leaving the payoff to FillComplete.
Buffer DrumRoll() {
    const double len = 1.4;
    Buffer b;
    Noise jitter(5);
    int hit = 0;
    for (double t = 0.0; t < len - 0.3; t += 0.045, ++hit) {
        const double swell = 0.3 + 0.7 * (t / len);
        const float accent = hit % 2 ? 0.8f : 1.0f;
        const float humanise = 1.0f + 0.12f * jitter.Next();
        MixInto(b, Snare(100 + hit), Samples(t), static_cast<float>(swell) * accent * humanise);
    }
    // The last hits ring out instead of stopping dead.
    b.resize(Samples(len), 0.0f);
    Reverb(b, 0.2f, 0.03, 0.5);
    return b;
}

// Counting up: a quick climbing run that stops short of an ending.
Buffer GoingUp() {
    Buffer b;
    const int scale[] = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84, 86};
    for (int i = 0; i < 12; ++i)
        MixInto(b, Pluck(MidiToHz(scale[i]), 0.18, 1.1), Samples(0.06 * i), 0.35f + 0.04f * i);
    Reverb(b, 0.15f, 0.03, 0.6);
    return b;
}

// The bar is full: a sparkling chord over a rising breath of air.
Buffer FillComplete() {
    Buffer b;
    const int chord[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        MixInto(b, Bell(MidiToHz(chord[i]), 0.9), Samples(0.03 * i), 0.45f);
    Noise sparkle(31);
    for (int i = 0; i < 6; ++i) {
        const int note = chord[(i * 3) % 4] + 12;
        MixInto(b, Bell(MidiToHz(note), 0.25), Samples(0.12 + 0.07 * i + 0.01 * sparkle.Next()),
                0.15f);
    }
    Buffer air = WhiteNoise(0.7, Envelope(0.3, 0.2, 0.7, 0.3), 41);
    Filter(air, FilterMode::BandPass, Glide(2000.0, 9000.0, 0.4), 1.0);
    MixInto(b, air, 0, 0.12f);
    Reverb(b, 0.25f, 0.05, 0.7);
    return b;
}

// A tick for the slider's zones: tiny, high, unobtrusive.
Buffer Bip() {
    const double len = 0.06;
    Buffer b = Osc(Wave::Sine, len, Constant(1760.0), Envelope(0.001, 0.018, len, 0.015));
    MixInto(b, Osc(Wave::Sine, len, Constant(3520.0), Envelope(0.001, 0.008, len, 0.015)), 0, 0.2f);
    return b;
}

// Cash in: a quick two-note register chime with a glint on top.
Buffer GreenWin() {
    Buffer b;
    auto note = [](int midi, double len) {
        Buffer n =
            Osc(Wave::Square, len, Constant(MidiToHz(midi)), Envelope(0.002, len * 0.5, len, 0.03));
        Filter(n, FilterMode::LowPass, Glide(6000.0, 1500.0, 0.1));
        return n;
    };
    MixInto(b, note(83, 0.08), 0, 0.45f);
    MixInto(b, note(88, 0.45), Samples(0.075), 0.45f);
    MixInto(b, Bell(MidiToHz(100), 0.45), Samples(0.075), 0.3f);
    Buffer glint = WhiteNoise(0.3, Envelope(0.002, 0.08, 0.3, 0.05), 53);
    Filter(glint, FilterMode::HighPass, Constant(8000.0));
    MixInto(b, glint, Samples(0.075), 0.2f);
    Reverb(b, 0.15f, 0.03, 0.6);
    return b;
}

// A low double buzz: "no".
Buffer Error() {
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        const double len = 0.11;
        auto amp = Envelope(0.004, 0.0, len, 0.02);
        Buffer buzz = Osc(Wave::Square, len, Constant(185.0), amp);
        MixInto(buzz, Osc(Wave::Saw, len, Constant(194.0), amp), 0, 0.6f);
        Filter(buzz, FilterMode::LowPass, Constant(1400.0), 0.9);
        MixInto(b, buzz, Samples(0.16 * i), 0.6f);
    }
    return b;
}

// Bought: a happy leap up a chord, ending on a bell.
Buffer ShopBought() {
    Buffer b;
    const int notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i)
        MixInto(b, Pluck(MidiToHz(notes[i]), i == 2 ? 0.5 : 0.2, 1.2), Samples(0.07 * i), 0.45f);
    MixInto(b, Bell(MidiToHz(100), 0.6), Samples(0.14), 0.3f);
    MixInto(b, Bell(MidiToHz(96), 0.5), Samples(0.14), 0.2f);
    Reverb(b, 0.2f, 0.04, 0.65);
    return b;
}

}  // namespace

const std::vector<Effect>& Effects() {
    // Footsteps and the slider tick come often and stay in the background; the level's
    // outcome sounds lead.
    static const std::vector<Effect> effects = {
        {"Button", Button, -16.0},
        {"Jump", Jump, -16.0},
        {"Good", Good, -15.0},
        {"Death", Death, -15.0},
        {"LeftF", LeftF, -22.0},
        {"RightF", RightF, -22.0},
        {"LevelFail", LevelFail, -14.0},
        {"LevelSuccess", LevelSuccess, -14.0},
        {"DrumRoll", DrumRoll, -16.0},
        {"GoingUp", GoingUp, -16.0},
        {"FillComplete", FillComplete, -14.0},
        {"Bip", Bip, -19.0},
        {"GreenWin", GreenWin, -14.0},
        {"Error", Error, -16.0},
        {"ShopBought", ShopBought, -14.0},
    };
    return effects;
}

}  // namespace soundgen
