#pragma once

#include <cstddef>
#include <vector>

#include "engine/animation/ClipSamples.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Animator;

// Samples every enabled animator of a scene once a frame, at the animation step (after
// every Update, before LateUpdate), in the order they were enabled; animators playing the
// same clip at the same time share its samples. Created by the first animator that wakes
// in a scene.
class AnimationSystem : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void AnimationStep() override;
    size_t count() const { return _animators.size(); }

  private:
    std::vector<Animator*> _animators;
    ClipSamples _samples;  // of the current step
    bool _stepping = false;
    bool _removed = false;
};

}  // namespace engine
