/*
 * Keeps one voice for Play and a list of voices for one-shots, and turns the channel's volume,
 * pitch and loop into VoiceSettings for AudioEngine. The setters store the new value first and
 * then push fresh settings to the voices. Stop ends both kinds of voice and forgets their handles.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

RAILLEAP_COMPONENT(AudioSource);

void AudioSource::Describe(SchemaBuilder<AudioSource>& s) {
    s.Field<&AudioSource::_clip>("clip")
        .Field<&AudioSource::_volume>("volume")
        .Field<&AudioSource::_pitch>("pitch")
        .Field<&AudioSource::_loop>("loop")
        .Field<&AudioSource::playOnAwake>("playOnAwake");
}

void AudioSource::Awake() {
    // Asking for the system makes sure the scene has one, since its EndOfFrame is what moves the
    // mixer on.
    if (Scene* scene = gameObject().scene()) scene->System<AudioSystem>();
    if (playOnAwake) Play();
}

VoiceSettings AudioSource::Settings(float scale, bool loop) const {
    // A volume of 0.5 and a one-shot scale of 0.5 give a gain of 0.25.
    return {_volume * scale, _pitch, loop};
}

void AudioSource::ApplyAll() {
    AudioEngine::Apply(_voice, Settings(1.0f, _loop));
    for (const OneShot& o : _oneShots)
        AudioEngine::Apply(o.voice, Settings(o.scale, false));
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyAll();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(pitch, 0.0f);
    ApplyAll();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    AudioEngine::Apply(_voice, Settings(1.0f, _loop));
}

void AudioSource::Play() {
    AudioEngine::Stop(_voice);
    _voice = AudioEngine::Play(_clip.shared(), Settings(1.0f, _loop));
}

void AudioSource::PlayOneShot(Clip clip, float volumeScale) {
    // Finished one-shots are dropped here, so the list does not grow with every sound ever played.
    std::erase_if(_oneShots, [](const OneShot& o) { return !AudioEngine::IsPlaying(o.voice); });
    const float scale = std::max(volumeScale, 0.0f);
    // Only a voice that was really obtained is kept, along with its scale, so that ApplyAll can
    // work out its gain again later.
    if (AudioVoice v = AudioEngine::Play(clip.shared(), Settings(scale, false)))
        _oneShots.push_back({v, scale});
}

void AudioSource::Stop() {
    AudioEngine::Stop(_voice);
    _voice = {};
    for (const OneShot& o : _oneShots)
        AudioEngine::Stop(o.voice);
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    if (AudioEngine::IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [](const OneShot& o) { return AudioEngine::IsPlaying(o.voice); });
}

}  // namespace engine
