#pragma once

#include "engine/core/Ref.h"
#include "game/core/DuoBehaviour.h"

namespace engine {
class Rigidbody;
class GameObject;
}  // namespace engine

namespace game {

class CharAnimator;

// A rival beside the queue. It waits, unseen, until the gameplay manager starts it, climbs 1.2 up
// over 1.85 s, then faces (0, -171, 0) and runs on, carried by its own run clip at the
// speed given. A person touching it knocks it off; it dances when the level is lost.
class Enemy : public DuoBehaviour {
  public:
    void EnemyStart(float enemySpeed);
    // Stops where it is (every value animation of its transform ends unfinished) and dances.
    void Win();

    bool climbStarted() const { return _started; }
    bool isDancing() const { return _dancing; }
    float runSpeed() const { return _runSpeed; }  // 0 until the climb is done

    void Start() override;
    void OnTriggerEnter(const engine::Collision& other) override;

  private:
    // Turns every renderer and label of the rival on or off.
    void Show(bool shown);

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<CharAnimator> _animator;
    bool _isDead = false;
    engine::Ref<engine::GameObject> _activeTriggerObject;

    bool _started = false;
    bool _dancing = false;
    float _runSpeed = 0.0f;
};

}  // namespace game
