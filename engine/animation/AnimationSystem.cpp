#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end())
        _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    if (_stepping) {
        *it = nullptr;  // compacted after the step
        _removed = true;
    } else {
        _animators.erase(it);
    }
}

void AnimationSystem::AnimationStep() {
    float dt = scene().clock().deltaTime;
    _stepping = true;
    // By index: an event may enable another animator, which is appended and sampled too.
    for (size_t i = 0; i < _animators.size(); ++i)
        if (Animator* a = _animators[i]) a->Advance(dt, &_samples);
    _samples.Clear();
    _stepping = false;
    if (_removed) {
        std::erase(_animators, nullptr);
        _removed = false;
    }
}

}  // namespace engine
