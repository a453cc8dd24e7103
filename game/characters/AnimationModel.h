#pragma once

#include <string>

namespace game {

// How one of a character's animations is driven through its animation controller.
class AnimationModel {
  public:
    AnimationModel(std::string animName, bool isState, bool isNoninterruptable,
                   bool shouldResetWhenTriggeredAgain)
        : isNoninterruptable(isNoninterruptable),
          shouldResetWhenTriggeredAgain(shouldResetWhenTriggeredAgain),
          _animName(std::move(animName)),
          _isState(isState) {}

    // The controller parameter (and state) that plays it.
    const std::string& animName() const { return _animName; }
    // A lasting state set through a boolean or integer parameter; else a one-shot trigger.
    bool isState() const { return _isState; }

    // While current, requests that do not ask to interrupt are ignored.
    bool isNoninterruptable = false;
    // A trigger requested while current fires again instead of being ignored.
    bool shouldResetWhenTriggeredAgain = false;

  private:
    std::string _animName;
    bool _isState = false;
};

}  // namespace game
