/*
 * Loads an audio clip by path, turning the two load errors it catches into a log line and a silent
 * clip, and plugs that behaviour into the schema's field description.
 */
#include "game/audio/SoundClip.h"

#include "engine/assets/LoadError.h"
#include "engine/core/Log.h"
#include "game/data/ResourceLoader.h"

namespace game {

SoundClip SoundClip::LoadOrSilent(const std::string& path) {
    if (path.empty()) return {};
    try {
        return ResourceLoader::LoadAudioClip(path);
    } catch (const engine::FileNotFoundError& e) {
        engine::Log::Error(engine::Log::Describe(e) + "; the sound plays nothing");
    } catch (const engine::LoadError& e) {
        // A damaged file is as silent as a missing one: one sound must not stop the scene.
        engine::Log::Error(engine::Log::Describe(e) + "; the sound plays nothing");
    }
    // Both handlers fall through to here; the null clip is what AudioManager tests before playing.
    return Asset(path, nullptr);
}

}  // namespace game

const engine::TypeDesc& engine::FieldTraits<game::SoundClip>::Desc() {
    static const TypeDesc d = [] {
        // Starts from the plain clip asset's description and replaces only the two operations that
        // must work on a SoundClip; the static keeps one copy, built on first use.
        TypeDesc t = FieldTraits<Asset<AudioClip>>::Desc();
        t.setPath = [](void* v, const std::string& path) {
            *static_cast<game::SoundClip*>(v) = game::SoundClip::LoadOrSilent(path);
        };
        t.copy = [](void* dst, const void* src) {
            *static_cast<game::SoundClip*>(dst) = *static_cast<const game::SoundClip*>(src);
        };
        return t;
    }();
    return d;
}
