#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Schema.h"
#include "game/audio/MainSoundsClass.h"
#include "game/audio/SfxClipsClass.h"
#include "game/core/DuoBehaviour.h"

namespace game {

// Plays sound effects by name and switches the music between the main menu, a running
// level and the end of a level. Both tables come from the scene; every call with a name
// that has no entry, or whose entry has no clip, does nothing. Muting is the global output volume,
// not this manager's.
class AudioManager : public DuoBehaviour {
  public:
    std::vector<SfxClipsClass> sfxClips;
    std::vector<MainSoundsClass> mainSounds;
    // Indices into the tables above by clipName, built in Awake. A later entry of the same
    // name wins.
    std::unordered_map<std::string, size_t> SfxSources;
    std::unordered_map<std::string, size_t> MusicSources;

    // The entry of this name, or nullptr; the pointer is good until the table changes.
    SfxClipsClass* FindSfx(const std::string& clipName);
    MainSoundsClass* FindMusic(const std::string& musicName);

    // Plays one effect. `pitch` counts only for entries with usingPitch (and without
    // randomizePitch); with fadeIn the volume rises from 0 over fadeInDuration seconds.
    void PlaySfx(const std::string& clipName, float pitch = 1.0f, bool fadeIn = false,
                 float fadeInDuration = 0.5f);
    // Fades the effect's channel out over 0.25 s, then stops it. On the shared channel this
    // silences every effect that shares it.
    void StopSfx(const std::string& clipName);
    // Starts a track from its beginning (also when playing), fading in from silence.
    void PlayMusic(const std::string& musicName, float fadeInDuration);
    // Fades a track to silence, then stops it; it stays at volume 0 until the next play.
    void StopMusic(const std::string& musicName, float fadeOutDuration);

    void OnMainMenu();    // the UI entered its main-menu state
    void OnLevelStart();  // play has started
    void OnLevelEnd();    // the level is won or lost

    // The channel of every effect that neither randomises nor takes a pitch.
    engine::AudioSource* mainSfxSource() const { return _mainSfxSource.get(); }

    void Awake() override;
    void Start() override;

    static void Describe(engine::SchemaBuilder<AudioManager>& s);

  private:
    engine::Ref<engine::AudioSource> _mainSfxSource;
};

}  // namespace game
