/*
 * Builds a linear tween that reads a source through volume() and writes through SetVolume, which
 * clamps to 0..1.
 */
#include "engine/audio/AudioFade.h"

#include "engine/audio/AudioSource.h"

namespace engine {

Tween AudioFade::To(AudioSource& source, float to, float seconds) {
    return Tween::To(
               source, [](AudioSource& s) { return s.volume(); },
               [](AudioSource& s, float v) { s.SetVolume(v); }, to, seconds)
        .SetEase(Ease::Linear);
}

}  // namespace engine
