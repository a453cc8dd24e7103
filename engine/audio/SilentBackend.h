#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// No device: every sound is only timed, so "is it still playing" and playback positions
// follow frame time as they would with sound.
class SilentBackend : public AudioBackend {
  public:
    explicit SilentBackend(int slots);

    AudioBackendKind kind() const override { return AudioBackendKind::Silent; }
    int slotCount() const override { return static_cast<int>(_slots.size()); }
    void Start(int slot, std::shared_ptr<const AudioClip> clip,
               const VoiceSettings& settings) override;
    void Apply(int slot, const VoiceSettings& settings) override;
    void Seek(int slot, double seconds) override;
    void Stop(int slot) override;
    bool IsPlaying(int slot) const override;
    double Position(int slot) const override;
    void SetListenerGain(float) override {}
    void Advance(double seconds) override;

  private:
    struct Slot {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;
        bool playing = false;
    };
    std::vector<Slot> _slots;
};

}  // namespace engine
