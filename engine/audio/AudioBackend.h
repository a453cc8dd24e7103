#pragma once

#include <memory>

#include "engine/assets/AudioClip.h"

namespace engine {

enum class AudioBackendKind {
    Device,    // the sound card
    Loopback,  // mixed into memory; tests render and measure it
    Silent,    // no device: playback is only timed
};

const char* AudioBackendName(AudioBackendKind kind);

// What one playing sound is mixed with.
struct VoiceSettings {
    float gain = 1.0f;   // 0 and up
    float pitch = 1.0f;  // playback rate, 0 and up
    bool loop = false;
};

// A fixed set of voice slots that play clips. AudioEngine hands the slots out; a backend
// only plays them. Slot numbers are in [0, slotCount()).
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual AudioBackendKind kind() const = 0;
    virtual int slotCount() const = 0;

    // Starts the slot at the clip's beginning, cutting what it played. The slot keeps the
    // clip alive until it is started again.
    virtual void Start(int slot, std::shared_ptr<const AudioClip> clip,
                       const VoiceSettings& settings) = 0;
    virtual void Apply(int slot, const VoiceSettings& settings) = 0;
    // Moves a playing slot to `seconds` into its clip.
    virtual void Seek(int slot, double seconds) = 0;
    virtual void Stop(int slot) = 0;
    virtual bool IsPlaying(int slot) const = 0;
    // Seconds into the clip.
    virtual double Position(int slot) const = 0;

    virtual void SetListenerGain(float gain) = 0;
    // Frame time has passed: silent playback moves on with it.
    virtual void Advance(double seconds) = 0;
    // Loopback only: mixes `frames` stereo frames into out (2 * frames floats).
    virtual bool Render(float* /*out*/, int /*frames*/) { return false; }
};

}  // namespace engine
