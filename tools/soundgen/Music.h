#pragma once

#include "Dsp.h"

namespace soundgen {

// Loops whose last sample runs straight into the first: every note, echo and reverb tail
// that passes the end continues at the start.
Buffer MainGameLoop();  // the level's music: bright and driving, 16 s
Buffer MainMenuLoop();  // the main menu's: slower and softer, 10 s

}  // namespace soundgen
