#pragma once

#include "engine/motion/Tween.h"

namespace engine {

class AudioSource;

// The volume adapter for value animations. A fade is a tween whose target is the channel,
// so Tween::Kill(channel) cancels it, completion callback and all.
class AudioFade {
  public:
    AudioFade() = delete;

    // Moves the channel's volume from its value when the fade begins to `to` over `seconds`,
    // linearly (the ear hears a straight fade of the level as even).
    static Tween To(AudioSource& source, float to, float seconds);
};

}  // namespace engine
