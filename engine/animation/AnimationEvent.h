#pragma once

#include <string>

namespace engine {

// A call that a clip makes at one of its times: the named operation of the animated
// object's behaviours, with an integer argument (which foot touched the ground, say).
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    int intParameter = 0;
};

// A behaviour that takes a clip's calls. The animator offers each event to every receiver
// on its object; the receiver runs the operation named, or ignores a name it does not have.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
