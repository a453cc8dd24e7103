/*
 * Times sounds without producing any: Start fills a slot, Advance moves its position on, and a
 * clip that doesn't loop frees its slot when it runs out. A slot marked playing holds a clip
 * longer than zero, which Seek and Advance rely on.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

SilentBackend::SilentBackend(int slots) : _slots(static_cast<size_t>(slots)) {}

void SilentBackend::Start(int slot, std::shared_ptr<const AudioClip> clip,
                          const VoiceSettings& settings) {
    assert(slot >= 0 && slot < slotCount());
    Slot& s = _slots[slot];
    // Must be worked out before the move below empties `clip`.
    s.playing = clip && clip->length() > 0.0;
    s.clip = std::move(clip);
    s.settings = settings;
    s.position = 0.0;
}

void SilentBackend::Apply(int slot, const VoiceSettings& settings) {
    _slots[slot].settings = settings;
}

void SilentBackend::Seek(int slot, double seconds) {
    Slot& s = _slots[slot];
    if (s.playing) s.position = std::clamp(seconds, 0.0, s.clip->length());
}

void SilentBackend::Stop(int slot) {
    _slots[slot].playing = false;
    _slots[slot].position = 0.0;
}

bool SilentBackend::IsPlaying(int slot) const {
    return _slots[slot].playing;
}

double SilentBackend::Position(int slot) const {
    return _slots[slot].playing ? _slots[slot].position : 0.0;
}

void SilentBackend::Advance(double seconds) {
    for (Slot& s : _slots) {
        if (!s.playing) continue;
        const double length = s.clip->length();
        s.position += seconds * s.settings.pitch;
        if (s.position < length) continue;
        // Looping keeps the overshoot: a 2 s clip at 1.9 s, advanced 0.3 s at pitch 2, reaches 2.5
        // and wraps to 0.5.
        if (s.settings.loop)
            s.position = std::fmod(s.position, length);
        else
            Stop(static_cast<int>(&s - _slots.data()));
    }
}

}  // namespace engine
