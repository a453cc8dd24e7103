#pragma once

#include <cstdint>

#include "Dsp.h"

// Notes and hits shared by the effects and the music.
namespace soundgen {

// A plucked synth note: a saw and square pair through a closing low-pass.
Buffer Pluck(double hz, double seconds, double brightness = 1.0);
// A struck metal bar: inharmonic FM whose shimmer fades first.
Buffer Bell(double hz, double seconds);
// A soft electric piano: FM with a gentle, fading bite.
Buffer Keys(double hz, double seconds);
// A round bass: triangle over a sine an octave down, low-passed.
Buffer Bass(double hz, double seconds);
// A warm pad chord note: detuned saws, slow swell.
Buffer Pad(double hz, double seconds);

Buffer Kick(float punch = 1.0f);
Buffer Snare(uint32_t seed);
Buffer Clap(uint32_t seed);
Buffer Hat(uint32_t seed, double seconds = 0.045);
Buffer Shaker(uint32_t seed);

}  // namespace soundgen
