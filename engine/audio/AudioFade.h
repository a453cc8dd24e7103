#pragma once

#include <functional>

namespace engine {

class AudioSource;

// Volume fades of a channel, on the frame's animation clock (linear in volume). A channel
// has at most one fade: starting one or Kill cancels the running one, whose completion
// then never runs.
class AudioFade {
  public:
    AudioFade() = delete;

    // Moves the volume from its value now to `to` over `seconds`; onComplete runs in the
    // frame the fade ends (at once for 0 seconds or less). Ends quietly if the channel dies.
    static void To(AudioSource& source, float to, float seconds,
                   std::function<void()> onComplete = {});
    static void Kill(AudioSource& source);
    static bool IsFading(const AudioSource& source);
};

}  // namespace engine
