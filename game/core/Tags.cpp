/*
 * Defines the tag texts. The header must come first: its extern declarations give these constants
 * external linkage, which a namespace-scope const otherwise lacks.
 */
#include "game/core/Tags.h"

namespace game::Tags {

const char* const Player = "Player";
const char* const Enemy = "Enemy";
const char* const EnemyDeathCount = "EnemyDeathCount";
const char* const MainVCAM = "MainVCAM";
const char* const MainCamera = "MainCamera";
const char* const SafeWagon = "SafeWagon";
const char* const TrapWagon = "TrapWagon";
const char* const KillWagon = "KillWagon";
const char* const Coin = "Coin";
const char* const FinishLine = "FinishLine";

}  // namespace game::Tags
