#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Schema.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// A person of the queue: moved by the gameplay manager (the jump, the steps forward) and
// given a fate exactly once. What is here is what the gameplay manager drives; the
// landing on a wagon, the fall rule, the animation requests, the grey-out and the backward
// push belong to the character's own behaviours and come with them.
class CharMovement : public DuoBehaviour {
  public:
    // Set in the level template on the person who stands first.
    bool isFirst = false;

    static void Describe(engine::SchemaBuilder<CharMovement>& s);

    // Sends the person off along the jump arc towards the train.
    void Jump();
    // Moves the person up to targetPos (relative to its parent) in jumpDelay - 0.01 s.
    void StepForward(glm::vec3 targetPos, bool isNewFirst);
    // Ends the person. With justdie the death does not count and the body stays; otherwise
    // the body goes 3 s later and the gameplay manager counts the death.
    void Die(bool force, float forceP, bool justdie);

    bool isDead() const { return _isDead; }

    void Start() override;

  private:
    float StepTime() const;
    bool _isDead = false;
};

}  // namespace game
