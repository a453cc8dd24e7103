#pragma once

#include <vector>

#include "Dsp.h"

namespace soundgen {

// One sound effect: the name the game plays it by, how it is made, and how loud the
// loudest 50 ms of it should be (dBFS), so that effects sit together in the mix.
struct Effect {
    const char* name;
    Buffer (*make)();
    double loudestDb;
};

const std::vector<Effect>& Effects();

}  // namespace soundgen
