/*
 * Keeps two name-indexed tables of sounds and drives one audio source per music track, plus a
 * shared source and some private ones for effects. Awake must run first: it creates the sources
 * and builds the name indices that the play and stop calls look up. Starting a sound kills the
 * tween running on its source before setting the volume, while stopping one fades the source and
 * halts it on completion. The menu and level handlers choose tracks by their flags and go through
 * the same play and stop calls.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioFade.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/services/EventTrace.h"

namespace game {

RAILLEAP_COMPONENT(AudioManager);

namespace {

// The fade times of the music rules and of StopSfx.
constexpr float kMenuFade = 0.65f;
constexpr float kLevelStartFade = 0.25f;
constexpr float kLevelEndFade = 2.0f;
constexpr float kStopSfxFade = 0.25f;

template <class Entry>
Entry* Lookup(const std::unordered_map<std::string, size_t>& map, std::vector<Entry>& table,
              const std::string& name) {
    // The range check covers a table that shrank after Awake: the stored index is then past the
    // end and gives nullptr instead of a bad reference.
    auto it = map.find(name);
    return it == map.end() || it->second >= table.size() ? nullptr : &table[it->second];
}

// Fades the channel to silence and stops it at the end; a later play kills both.
void FadeOutAndStop(engine::AudioSource& source, float seconds) {
    // Drops a fade already running on this source, so that two tweens do not write its volume at
    // once.
    engine::Tween::Kill(source);
    // The callback runs seconds later, so it holds a Ref and tests it before use rather than
    // keeping the plain reference.
    engine::Ref<engine::AudioSource> ref(&source);
    engine::AudioFade::To(source, 0.0f, seconds).OnComplete([ref] {
        if (ref) ref->Stop();
    });
}

}  // namespace

void AudioManager::Describe(engine::SchemaBuilder<AudioManager>& s) {
    s.Field<&AudioManager::sfxClips>("sfxClips").Field<&AudioManager::mainSounds>("mainSounds");
}

// Registers the manager with the root, then gives each entry its source. Saved indices, not
// pointers, go into the maps, and a repeated clipName overwrites the earlier index, leaving the
// first entry unreachable by name though it still gets a source.
void AudioManager::Awake() {
    RootManager::Of(*this).audioManager = this;
    engine::GameObject& go = gameObject();
    _mainSfxSource = go.AddComponent<engine::AudioSource>();

    SfxSources.clear();
    for (size_t i = 0; i < sfxClips.size(); ++i) {
        SfxClipsClass& entry = sfxClips[i];
        SfxSources[entry.clipName] = i;
        // Pitch belongs to the source, not to a single play, so only entries that change it need
        // their own; the others share one whose pitch is not altered here.
        if (!entry.randomizePitch && !entry.usingPitch) {
            entry.mySource = _mainSfxSource;
            continue;
        }
        auto* source = go.AddComponent<engine::AudioSource>();
        source->SetClip(entry.audioClip);
        source->SetVolume(entry.clipVolume);
        entry.mySource = source;
    }

    MusicSources.clear();
    for (size_t i = 0; i < mainSounds.size(); ++i) {
        MainSoundsClass& entry = mainSounds[i];
        MusicSources[entry.clipName] = i;
        auto* source = go.AddComponent<engine::AudioSource>();
        source->playOnAwake = entry.autoPlay;
        source->SetLoop(entry.loop);
        source->SetClip(entry.soundClip);
        source->SetVolume(entry.clipVolume);
        entry.mySource = source;
        if (entry.autoPlay) source->Play();
    }
}

void AudioManager::Start() {
    LoadManagers();
}

SfxClipsClass* AudioManager::FindSfx(const std::string& clipName) {
    return Lookup(SfxSources, sfxClips, clipName);
}

MainSoundsClass* AudioManager::FindMusic(const std::string& musicName) {
    return Lookup(MusicSources, mainSounds, musicName);
}

void AudioManager::PlaySfx(const std::string& clipName, float pitch, bool fadeIn,
                           float fadeInDuration) {
    SfxClipsClass* entry = FindSfx(clipName);
    // An entry whose clip was missing plays nothing and leaves its channel alone.
    if (!entry || !entry->mySource || !entry->audioClip) return;
    engine::AudioSource& source = *entry->mySource;
    // Without this, the end of an earlier StopSfx fade would stop the sound about to start.
    engine::Tween::Kill(source);
    // Clip and volume are set again on each play because the shared source may last have served
    // another entry.
    source.SetClip(entry->audioClip);
    source.SetVolume(entry->clipVolume);
    if (fadeIn) {
        source.SetVolume(0.0f);
        engine::AudioFade::To(source, entry->clipVolume, fadeInDuration);
    }
    // Random pitch takes precedence over the caller's. With the default randomizeRange of 0.15 the
    // pitch falls between 0.85 and 1.15.
    if (entry->randomizePitch)
        source.SetPitch(
            engine::Random::Range(1.0f - entry->randomizeRange, 1.0f + entry->randomizeRange));
    else if (entry->usingPitch)
        source.SetPitch(pitch);
    if (entry->shouldNotSpam)
        source.Play();
    else
        source.PlayOneShot(entry->audioClip);
    // Traces the pitch read back from the source, so a random draw shows its real value and an
    // ignored argument does not appear.
    engine::EventTrace::Emit("sfx", {{"name", clipName}, {"pitch", source.pitch()}});
}

void AudioManager::StopSfx(const std::string& clipName) {
    SfxClipsClass* entry = FindSfx(clipName);
    if (!entry || !entry->mySource) return;
    FadeOutAndStop(*entry->mySource, kStopSfxFade);
}

// Relies on Awake for the clip and loop flag; only the volume is handled here. Killing the old
// tween first keeps a pending fade-out from stopping the restarted track.
void AudioManager::PlayMusic(const std::string& musicName, float fadeInDuration) {
    MainSoundsClass* entry = FindMusic(musicName);
    if (!entry || !entry->mySource || !entry->soundClip) return;
    engine::AudioSource& source = *entry->mySource;
    engine::Tween::Kill(source);
    source.SetVolume(0.0f);
    source.Play();
    engine::AudioFade::To(source, entry->clipVolume, fadeInDuration);
    engine::EventTrace::Emit("music", {{"name", musicName}, {"action", "play"}});
}

void AudioManager::StopMusic(const std::string& musicName, float fadeOutDuration) {
    MainSoundsClass* entry = FindMusic(musicName);
    if (!entry || !entry->mySource) return;
    FadeOutAndStop(*entry->mySource, fadeOutDuration);
    engine::EventTrace::Emit("music", {{"name", musicName}, {"action", "stop"}});
}

// mainMenuOnly is tested first, so a track with both flags set is played; one with alwaysOn alone
// is left untouched.
void AudioManager::OnMainMenu() {
    for (const MainSoundsClass& track : mainSounds) {
        if (track.mainMenuOnly)
            PlayMusic(track.clipName, kMenuFade);
        else if (!track.alwaysOn)
            StopMusic(track.clipName, kMenuFade);
    }
}

void AudioManager::OnLevelStart() {
    for (const MainSoundsClass& track : mainSounds)
        if (track.mainMenuOnly) StopMusic(track.clipName, kMenuFade);
    // Played after the loop, so if "MainGame" were itself marked mainMenuOnly, this call would
    // cancel the fade-out just begun.
    PlayMusic("MainGame", kLevelStartFade);
}

// Skipping tracks that are not playing avoids needless fades and "stop" trace events for them.
void AudioManager::OnLevelEnd() {
    for (const MainSoundsClass& track : mainSounds)
        if (!track.alwaysOn && track.mySource && track.mySource->isPlaying())
            StopMusic(track.clipName, kLevelEndFade);
}

}  // namespace game
