#pragma once

#include "app/Options.h"

namespace app {

// --check-levels: plays every level template the game plays, once with the bot and once
// with the screen held from the start button on, then kHumanSeeds times with the human-like
// player, each from a fresh in-memory store (the player's data is not touched). Prints one
// line per template and the human-like player's win rates, and with --economy the coins per
// level and the levels a player's run takes to each price of the shop. Returns 0 when the
// bot wins every template, the held screen loses every one but the first, the win rates
// follow the curve (LevelCurve) and the first item is affordable within 10 to 20 levels and
// every item within kEconomyLevels; otherwise 1, with a line on stderr naming each fault.
// 2 for a bad resource folder, 1 when the game scene cannot be loaded.
int CheckLevels(const Options& options);

inline constexpr int kHumanSeeds = 50;
inline constexpr int kFirstItemLevelsMin = 10, kFirstItemLevelsMax = 20;
inline constexpr int kEconomyLevels = 500;

}  // namespace app
