#pragma once

#include <string>
#include <utility>

#include "engine/assets/Asset.h"
#include "engine/assets/AudioClip.h"
#include "engine/core/Schema.h"

namespace game {

// The clip of an entry in the audio manager's tables. A path with no clip behind it, or a
// damaged one, does not stop the scene from loading: it is reported once, in one line naming the
// path, and the entry keeps the path with no clip, so that playing it is silent.
class SoundClip : public engine::Asset<engine::AudioClip> {
  public:
    SoundClip() = default;
    SoundClip(engine::Asset<engine::AudioClip> clip) : Asset(std::move(clip)) {}

    // The clip at path ("" for none); an empty SoundClip that keeps the path when there is
    // no clip there or the clip cannot be decoded.
    static SoundClip LoadOrSilent(const std::string& path);
};

}  // namespace game

// Written in data files as a resource path, like any asset field.
template <>
struct engine::FieldTraits<game::SoundClip> {
    static const TypeDesc& Desc();
};
