#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "game/audio/SoundClip.h"

namespace game {

// One music track of the audio manager's table.
struct MainSoundsClass {
    std::string clipName = "Music Name";
    SoundClip soundClip;
    float clipVolume = 1.0f;  // full volume of the track
    // Its own playback channel, given by the manager when it wakes (runtime only).
    engine::Ref<engine::AudioSource> mySource;
    bool autoPlay = true;  // starts as the manager wakes
    bool loop = true;
    bool alwaysOn = true;       // left alone by the menu and the end of a level
    bool mainMenuOnly = false;  // plays on the main menu only

    static void Describe(engine::SchemaBuilder<MainSoundsClass>& s);
};

}  // namespace game
