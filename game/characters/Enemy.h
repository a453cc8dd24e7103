#pragma once

#include "game/core/DuoBehaviour.h"

namespace game {

// A rival running beside the queue. The gameplay manager starts it a few seconds into the
// level and makes it dance when the level is lost. What is here is what the gameplay
// manager drives; its animation requests and its contacts with people come with the
// characters.
class Enemy : public DuoBehaviour {
  public:
    // Climbs up 1.2 over 1.85 s, then faces (0, -171, 0) and runs on at enemySpeed.
    void EnemyStart(float enemySpeed);
    // Stops where it is and dances.
    void Win();

    bool climbStarted() const { return _started; }
    bool isDancing() const { return _dancing; }
    float runSpeed() const { return _runSpeed; }

    void Start() override;

  private:
    bool _started = false;
    bool _dancing = false;
    float _runSpeed = 0.0f;
};

}  // namespace game
