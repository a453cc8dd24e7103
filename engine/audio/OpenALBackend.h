#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through OpenAL Soft: the sound card, or its loopback mixer rendering into memory.
// Every clip plays as stereo straight to the output channels (no 3D panning), so a sound
// comes out at exactly its level times its gain.
class OpenALBackend : public AudioBackend {
  public:
    ~OpenALBackend() override;

    // Opens the named output ("" for the default) or, with loopback, a mixer at `mixRate`
    // stereo float. Returns null with a reason when that fails.
    static std::unique_ptr<OpenALBackend> Open(bool loopback, const std::string& deviceName,
                                               int slots, int mixRate, std::string& error);

    AudioBackendKind kind() const override;
    int slotCount() const override;
    void Start(int slot, std::shared_ptr<const AudioClip> clip,
               const VoiceSettings& settings) override;
    void Apply(int slot, const VoiceSettings& settings) override;
    void Seek(int slot, double seconds) override;
    void Stop(int slot) override;
    bool IsPlaying(int slot) const override;
    double Position(int slot) const override;
    void SetListenerGain(float gain) override;
    void Advance(double seconds) override;
    bool Render(float* out, int frames) override;

  private:
    struct Impl;
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
