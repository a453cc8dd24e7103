#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace engine {

// A playback channel on an object: one clip that Play (re)starts, plus any number of
// one-shots layered over it, each on its own voice. Volume and pitch apply at once to
// everything the channel is sounding. Disabling or destroying the channel stops it.
class AudioSource : public Behaviour {
  public:
    using Clip = Asset<AudioClip>;

    ~AudioSource() override { Stop(); }

    bool playOnAwake = false;  // Play when woken, if a clip is set

    const Clip& clip() const { return _clip; }
    // Takes effect at the next Play; what sounds now goes on.
    void SetClip(Clip clip) { _clip = std::move(clip); }

    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);  // playback rate, 1 is as recorded; not below 0
    bool loop() const { return _loop; }
    void SetLoop(bool loop);  // for Play; one-shots never loop

    // Starts the clip from its beginning, cutting what the previous Play was sounding.
    // Layered one-shots go on. Without a clip it only stops that.
    void Play();
    // Plays a clip once more over whatever is sounding, at volume * volumeScale.
    void PlayOneShot(Clip clip, float volumeScale = 1.0f);
    // Stops everything the channel is sounding.
    void Stop();
    // Whether Play's clip or any one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into Play's clip; 0 when it is not sounding.
    double time() const { return AudioEngine::Position(_voice); }

    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    static void Describe(SchemaBuilder<AudioSource>& s);

  private:
    struct OneShot {
        AudioVoice voice;
        float scale = 1.0f;
    };
    VoiceSettings Settings(float scale, bool loop) const;
    void ApplyAll();

    Clip _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    AudioVoice _voice;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
