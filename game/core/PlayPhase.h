#pragma once

#include "game/core/GameState.h"

namespace game {

// The state of play as the floors below the level's runner read it: they cannot include
// `GameplayManager`, which implements this, and reach it through their manager slot
// (`Through<const PlayPhase>(gameplayManager)`).
class PlayPhase {
  public:
    virtual GameState CurrentState() const = 0;

  protected:
    ~PlayPhase() = default;
};

}  // namespace game
