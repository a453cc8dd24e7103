/*
 * Registers a sound effect's settings with the schema, each under its member's name; mySource is
 * left out because AudioManager::Awake gives each entry its channel.
 */
#include "game/audio/SfxClipsClass.h"

namespace game {

void SfxClipsClass::Describe(engine::SchemaBuilder<SfxClipsClass>& s) {
    s.Field<&SfxClipsClass::clipName>("clipName")
        .Field<&SfxClipsClass::audioClip>("audioClip")
        .Field<&SfxClipsClass::clipVolume>("clipVolume")
        .Field<&SfxClipsClass::randomizePitch>("randomizePitch")
        .Field<&SfxClipsClass::usingPitch>("usingPitch")
        .Field<&SfxClipsClass::randomizeRange>("randomizeRange")
        .Field<&SfxClipsClass::shouldNotSpam>("shouldNotSpam");
}

}  // namespace game
