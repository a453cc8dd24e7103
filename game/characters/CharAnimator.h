#pragma once

#include <map>

#include "engine/core/Ref.h"
#include "game/characters/AnimationModel.h"
#include "game/characters/AnimationType.h"
#include "game/core/DuoBehaviour.h"

namespace engine {
class Animator;
}

namespace game {

// A character's animation table and the rules for switching between its animations. The
// death and dance variants (1 to 4) are drawn once, when the character is created, so
// copies of one template may fall differently while each always falls the same way. Each
// request is also written to the trace as an `anim` event (object, animation, and whether
// it was applied) so that movement and fate can be followed without drawing.
class CharAnimator : public DuoBehaviour {
  public:
    engine::Ref<engine::Animator> animator;  // on the object, else its first descendant

    // The game always calls SetAnimation(type, -1, true, false, false). A request for an
    // unregistered type, without an animation component, or for any but an interrupting
    // one while a non-interruptible animation is current, is ignored; so is a trigger
    // already current that does not ask to be fired again. Otherwise the old trigger is
    // cleared (so it cannot fire late) and the new one fired; a state is set through its
    // boolean (level -1) or integer (level) parameter. isRandomized plays a trigger's state
    // from a random point instead of firing it.
    void SetAnimation(AnimationType animationType, int level = -1, bool active = true,
                      bool interrupt = false, bool isRandomized = false);

    AnimationType currentAnimationType() const { return _current; }
    const std::map<AnimationType, AnimationModel>& animations() const { return _animations; }
    int requestCount() const { return _requests; }

    void Awake() override;
    void Start() override;

  private:
    void RegisterAnimation(AnimationType animationType, AnimationModel model);
    void SetUp();

    AnimationType _current = AnimationType::Idle;
    std::map<AnimationType, AnimationModel> _animations;
    int _requests = 0;
};

}  // namespace game
