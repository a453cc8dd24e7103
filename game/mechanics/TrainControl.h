#pragma once

#include "game/core/DuoBehaviour.h"

namespace game {

// The train's constant rattle: a shake of the object's position that outlasts any level.
class TrainControl : public DuoBehaviour {
  public:
    static constexpr float ShakeSeconds = 9999.0f;
    static constexpr float ShakeStrength = 0.05f;

    void Start() override;
};

}  // namespace game
