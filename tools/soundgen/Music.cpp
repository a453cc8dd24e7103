/*
 * Composes two looping pieces from tables of chords and notes. Each piece fills separate drum,
 * bass and music loops bar by bar, puts reverb on the music alone, and then sums the three into a
 * mix. Everything is added with wrapping on, so a sound that starts late in the last bar rings on
 * over the first. The loops of one piece must share tempo and beat count, or their bars would not
 * line up.
 */
#include "Music.h"

#include "Instruments.h"

namespace soundgen {

namespace {

// A loop in beats: a fixed length of beats where everything added wraps around the end.
class Loop {
  public:
    // The length is converted to samples once for the whole loop, so rounding does not pile up
    // from beat to beat: 32 beats at 120 bpm are 16 s.
    Loop(double bpm, int beats) : _beat(60.0 / bpm), _buffer(Samples(60.0 / bpm * beats), 0.0f) {}

    double beat() const { return _beat; }  // seconds
    Buffer& buffer() { return _buffer; }
    void Add(const Buffer& sound, double atBeat, float gain) {
        // The position comes from the absolute beat rather than from the previous sound, so the
        // timing cannot drift.
        MixInto(_buffer, sound, Samples(atBeat * _beat), gain, true);
    }
    void Add(Loop& other, float gain) { MixInto(_buffer, other._buffer, 0, gain, true); }

  private:
    double _beat;
    Buffer _buffer;
};

struct Chord {
    int root;      // bass note
    int tones[4];  // voicing, low to high
};

struct Note {
    double beat;  // from the start of the bar
    int midi;
    double beats;
};

}  // namespace

Buffer MainGameLoop() {
    constexpr int kBars = 8;
    Loop drums(120.0, kBars * 4), bass(120.0, kBars * 4), music(120.0, kBars * 4);
    // C G Am F, then C G F G turning back to the top.
    const Chord chords[kBars] = {
        {36, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}}, {45, {60, 64, 69, 72}},
        {41, {60, 65, 69, 72}}, {36, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}},
        {41, {60, 65, 69, 72}}, {43, {59, 62, 67, 74}},
    };
    // The tune enters in the second half.
    const std::vector<Note> tune[4] = {
        {{0, 76, 1}, {1, 79, 0.5}, {1.5, 81, 0.5}, {2, 79, 1}, {3, 76, 1}},
        {{0, 74, 1}, {1, 79, 0.5}, {1.5, 83, 0.5}, {2, 86, 2}},
        {{0, 84, 1}, {1, 81, 0.5}, {1.5, 77, 0.5}, {2, 81, 1}, {3, 79, 1}},
        {{0, 79, 1}, {1, 77, 0.5}, {1.5, 74, 0.5}, {2, 71, 1}, {3, 74, 1}},
    };
    // Indices into Chord::tones, one per half beat. On the first chord, an octave up, they play
    // 72, 76, 79, 84, 79, 76, 79, 76.
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    // Semitones above the chord's root: 12 is the octave, 7 the fifth.
    const int bassLine[8] = {0, 0, 12, 0, 0, 7, 12, 0};
    const double b = drums.beat();
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 4.0;
        const Chord& c = chords[bar];
        drums.Add(Kick(), at, 0.6f);
        drums.Add(Kick(0.6f), at + 2, 0.55f);
        if (bar % 2) drums.Add(Kick(0.5f), at + 3.5, 0.5f);
        // Each bar passes its own seed here, and each hat below does too: bar * 8 + e runs from 0
        // to 63 without a repeat.
        drums.Add(Clap(200 + bar), at + 1, 0.45f);
        drums.Add(Clap(300 + bar), at + 3, 0.45f);
        for (int e = 0; e < 8; ++e)
            drums.Add(Hat(400 + bar * 8 + e), at + e * 0.5, e % 2 ? 0.3f : 0.14f);
        for (int e = 0; e < 8; ++e)
            bass.Add(Bass(MidiToHz(c.root + 12 + bassLine[e]), b * 0.45), at + e * 0.5, 0.38f);
        for (int e = 0; e < 8; ++e)
            music.Add(Pluck(MidiToHz(c.tones[arp[e]] + 12), b * 0.6, 1.3), at + e * 0.5,
                      e % 2 ? 0.16f : 0.2f);
        for (int t = 0; t < 3; ++t)
            music.Add(Pad(MidiToHz(c.tones[t]), b * 4.0), at, 0.07f);
        // The tune has four bars, so bar - 4 is a valid index only from the fifth bar on.
        if (bar >= 4)
            for (const Note& n : tune[bar - 4]) {
                music.Add(Pluck(MidiToHz(n.midi), b * n.beats * 0.95, 1.6), at + n.beat, 0.36f);
                music.Add(Bell(MidiToHz(n.midi + 12), b * n.beats * 0.9), at + n.beat, 0.1f);
            }
    }
    // Applied before the mix, so the drums and bass stay dry.
    Reverb(music.buffer(), 0.3f, 0.045, 0.72, true);
    Loop mix(120.0, kBars * 4);
    // The tune and chords lead; the kick's weight is mostly below what a phone plays.
    mix.Add(drums, 0.7f);
    mix.Add(bass, 0.8f);
    mix.Add(music, 2.2f);
    // Works on the sum, so changing one part's gain above also changes how the others are shaped.
    Saturate(mix.buffer(), 1.2f);
    return mix.buffer();
}

Buffer MainMenuLoop() {
    constexpr int kBars = 4;
    Loop drums(96.0, kBars * 4), bass(96.0, kBars * 4), music(96.0, kBars * 4);
    // Fmaj7 Em7 Dm7 Cmaj7: a slow walk down that lands back on F.
    const Chord chords[kBars] = {
        {41, {57, 60, 64, 65}},
        {40, {55, 59, 62, 64}},
        {38, {53, 57, 60, 62}},
        {36, {52, 55, 59, 60}},
    };
    const std::vector<Note> tune[kBars] = {
        {{1, 84, 1.5}, {3, 81, 1}},
        {{1, 83, 1.5}, {3, 79, 1}},
        {{1, 81, 1.5}, {3, 77, 1}},
        {{1, 79, 1}, {2, 76, 1}, {3.5, 74, 0.5}},
    };
    const double b = drums.beat();
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 4.0;
        const Chord& c = chords[bar];
        drums.Add(Kick(0.3f), at, 0.3f);
        drums.Add(Kick(0.3f), at + 2.5, 0.22f);
        for (int e = 0; e < 8; ++e)
            drums.Add(Shaker(500 + bar * 8 + e), at + e * 0.5, e % 2 ? 0.2f : 0.12f);
        drums.Add(Snare(600 + bar), at + 3, 0.12f);
        bass.Add(Bass(MidiToHz(c.root + 12), b * 1.4), at, 0.4f);
        // 19 semitones are an octave and a fifth: over the root 41 the two bass notes are 53 and
        // 60.
        bass.Add(Bass(MidiToHz(c.root + 19), b * 1.3), at + 2.5, 0.32f);
        for (int t = 0; t < 4; ++t) {
            music.Add(Keys(MidiToHz(c.tones[t]), b * 1.6), at, 0.12f);
            music.Add(Keys(MidiToHz(c.tones[t]), b * 1.4), at + 2.5, 0.09f);
            // At 4.4 beats the pad overlaps the next bar's chord by 0.4, and the last bar's
            // overlaps the first.
            music.Add(Pad(MidiToHz(c.tones[t]), b * 4.4), at, 0.09f);
        }
        // Bells last a beat longer than written. The final one starts at beat 15.5 of 16 and lasts
        // 1.5, so it ends one beat into the loop's start.
        for (const Note& n : tune[bar])
            music.Add(Bell(MidiToHz(n.midi), b * (n.beats + 1.0)), at + n.beat, 0.22f);
    }
    Reverb(music.buffer(), 0.4f, 0.06, 0.78, true);
    Loop mix(96.0, kBars * 4);
    mix.Add(drums, 1.0f);
    mix.Add(bass, 1.0f);
    mix.Add(music, 1.0f);
    return mix.buffer();
}

}  // namespace soundgen
