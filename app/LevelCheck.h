#pragma once

#include "app/Options.h"

namespace app {

// --check-levels: plays every level template the game plays, once with the bot and once
// with the screen held from the start button on, each from a fresh in-memory store (the
// player's data is not touched). Prints one line per template and returns 0 when the bot
// wins every template and the held screen loses every one but the first; otherwise 1, with
// a line on stderr naming each template that fails. 2 for a bad resource folder, 1 when the
// game scene cannot be loaded.
int CheckLevels(const Options& options);

}  // namespace app
