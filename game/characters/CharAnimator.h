#pragma once

#include "game/characters/AnimationType.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// A character's animation setter. Its contract is the request: SetAnimation records which
// animation a character was asked for, as the last one set and as an `anim` event in the
// trace (the object's name and the animation), so that movement and fate can be checked
// without an animation system. Drawing the animation is not its business.
class CharAnimator : public DuoBehaviour {
  public:
    // level, active, interrupt and isRandomized are kept for the callers' one form,
    // SetAnimation(type, -1, true, false, false).
    void SetAnimation(AnimationType animationType, int level = -1, bool active = true,
                      bool interrupt = false, bool isRandomized = false);

    AnimationType currentAnimationType() const { return _current; }
    int requestCount() const { return _requests; }

    void Start() override;

  private:
    AnimationType _current = AnimationType::Idle;
    int _requests = 0;
};

}  // namespace game
