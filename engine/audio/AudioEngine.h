#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

// One sound handed out by AudioEngine. It reads as stopped once its slot is taken by
// another sound, so a stale handle never touches a newer one.
struct AudioVoice {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: none
    explicit operator bool() const { return generation != 0; }
};

// The process-wide mixer: one backend, a pool of voices, and the global output volume.
// Main thread only. Without Init, the first use opens the silent backend quietly, so code
// and tests that never asked for sound still run.
class AudioEngine {
  public:
    static constexpr int kMixRate = 48000;  // loopback frames per second, stereo float

    // Opens the backend and returns the one in use. The device falls back to silent with
    // one message (`deviceName` "" is the system's default output). Re-initialising stops
    // every sound; the global volume is kept.
    static AudioBackendKind Init(AudioBackendKind kind, const std::string& deviceName = "");
    // Opens another backend as Init does, and carries over what plays: each sound goes on
    // at its place with its settings, and its voice stays valid. A page opens the device
    // late (browsers play nothing before a gesture), after the menu music has started.
    static AudioBackendKind Switch(AudioBackendKind kind, const std::string& deviceName = "");
    static void Shutdown();
    static AudioBackendKind kind();

    // Global output volume (listener gain), 0 to 1.
    static void SetVolume(float volume);
    static float volume();

    // Starts a clip on a free voice; when all are busy the oldest one-shot is cut (looping
    // sounds last). Returns an empty voice for an empty clip.
    static AudioVoice Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    static void Apply(AudioVoice voice, const VoiceSettings& settings);
    static void Stop(AudioVoice voice);
    static bool IsPlaying(AudioVoice voice);
    static double Position(AudioVoice voice);  // seconds into its clip; 0 when stopped
    static int playingCount();

    // Frame time has passed (the scene's audio system calls this once per frame).
    static void Advance(double seconds);

    // Loopback: mixes `frames` stereo frames now, interleaved left/right.
    static std::vector<float> Render(int frames);
    // Loopback: what Advance has mixed since the last call (the last minute at most),
    // interleaved left/right.
    static std::vector<float> TakeCaptured();

  private:
    static AudioBackend& Backend();
};

}  // namespace engine
