#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/audio/SoundClip.h"

namespace game {

// One sound effect of the audio manager's table, played by its name.
struct SfxClipsClass {
    std::string clipName = "SFX Name";
    SoundClip audioClip;
    float clipVolume = 1.0f;      // 0 to 1
    bool randomizePitch = false;  // each play at a random pitch within 1 +- randomizeRange
    bool usingPitch = false;      // each play at the caller's pitch
    float randomizeRange = 0.15f;
    // Its playback channel, given by the manager when it wakes (runtime only).
    engine::Ref<engine::AudioSource> mySource;
    bool shouldNotSpam = false;  // restart the channel instead of layering another copy

    static void Describe(engine::SchemaBuilder<SfxClipsClass>& s);
};

}  // namespace game
