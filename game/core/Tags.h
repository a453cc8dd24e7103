#pragma once

namespace game::Tags {

// The tags that level templates and the game scene give their objects.
extern const char* const Player;
extern const char* const Enemy;
extern const char* const EnemyDeathCount;
extern const char* const MainVCAM;
extern const char* const MainCamera;
extern const char* const SafeWagon;
extern const char* const TrapWagon;
extern const char* const KillWagon;
extern const char* const Coin;
extern const char* const FinishLine;

}  // namespace game::Tags
