/*
 * Plays clips through OpenAL on a pool of sources made up front, one per slot, either on an output
 * device or in a loopback mixer that renders on request. Open builds device, context and sources
 * in an Impl and wraps it only when all of that worked. Start turns a clip into a stereo buffer,
 * cached so that slots playing the same clip share it, and the other calls act on the slot's
 * source by index. The AL calls go to the process's current context, which Open sets.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL plays on Web Audio and has none of OpenAL Soft's extensions.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Guards the loopback mixer and direct channels; without it Open refuses loopback and Render
// returns false.
#define RAILLEAP_AL_EXTENSIONS 1
#endif

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Interleaved stereo 16-bit: mono clips are doubled so that they skip OpenAL's panning
// (which would take 3 to 4.5 dB off each side), and other layouts are folded to mono first.
std::vector<int16_t> ToStereo16(const AudioClip& clip) {
    const std::vector<float>& samples = clip.Samples();
    const size_t frames = clip.frames();
    const int ch = std::max(clip.channels, 1);
    std::vector<int16_t> out(frames * 2);
    // Clamped first, because a level beyond full scale would not fit 16 bits: 0.5 becomes 16384,
    // and 1.7 becomes 32767 like 1.0.
    auto pcm = [](float v) {
        return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    };
    for (size_t f = 0; f < frames; ++f) {
        const float* in = &samples[f * ch];
        if (ch == 2) {
            out[2 * f] = pcm(in[0]);
            out[2 * f + 1] = pcm(in[1]);
            continue;
        }
        // The average, not the sum, keeps the fold within range: four channels at 0.8, 0.4, 0 and
        // 0 give 0.3 on both sides. A mono sample passes unchanged.
        float sum = 0.0f;
        for (int c = 0; c < ch; ++c)
            sum += in[c];
        out[2 * f] = out[2 * f + 1] = pcm(sum / ch);
    }
    return out;
}

}  // namespace

struct OpenALBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool directChannels = false;
    int mixRate = 0;
    double pendingFrames = 0.0;
#ifdef RAILLEAP_AL_EXTENSIONS
    // Fetched at run time when loopback opens; stays null for device output.
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif

    struct Slot {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps its buffer alive while attached
    };
    std::vector<Slot> slots;

    struct Buffer {
        // Weak, so the cache never keeps a clip alive; its expiry tells BufferFor to free the
        // buffer.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;

    // Also cleans up after an Open that failed halfway. OpenAL refuses to delete a buffer still
    // attached to a source, so the sources go first; then the context is released before it is
    // destroyed, and the device closes last.
    ~Impl() {
        if (context) {
            for (Slot& s : slots) {
                alSourceStop(s.source);
                alSourcei(s.source, AL_BUFFER, 0);
                alDeleteSources(1, &s.source);
            }
            for (auto& [clip, b] : buffers)
                alDeleteBuffers(1, &b.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The clip's buffer, uploaded on first use. A buffer whose clip is gone is attached to
    // no source (a slot holds its clip until restarted), so it can be freed here.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        // The purge comes before the lookup because the map is keyed by address: a new clip may
        // sit where a dead one was, and would otherwise get the dead clip's sound.
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        auto found = buffers.find(clip.get());
        if (found != buffers.end()) return found->second.buffer;
        std::vector<int16_t> pcm = ToStereo16(*clip);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes: 1000 frames are 2000 samples, or 4000 bytes. OpenAL copies the
        // data, so `pcm` can go when this returns, and it resamples from the clip's own rate.
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
        buffers[clip.get()] = {clip, buffer};
        return buffer;
    }

    // OpenAL rejects a negative gain or pitch and keeps the old value, hence the floors at 0.
    void ApplyTo(ALuint source, const VoiceSettings& s) {
        alSourcef(source, AL_GAIN, std::max(s.gain, 0.0f));
        alSourcef(source, AL_PITCH, std::max(s.pitch, 0.0f));
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

// On each failure `error` is set and null returned, and Impl's destructor releases whatever was
// opened so far.
std::unique_ptr<OpenALBackend> OpenALBackend::Open(bool loopback, const std::string& deviceName,
                                                   int slots, int mixRate, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->loopback = loopback;
    impl->mixRate = mixRate;
    std::vector<ALCint> attributes;
    if (loopback) {
#ifndef RAILLEAP_AL_EXTENSIONS
        error = "OpenAL has no loopback mixer";
        return nullptr;
#else
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "OpenAL has no loopback mixer";
            return nullptr;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        impl->device = openLoopback ? openLoopback(nullptr) : nullptr;
        if (!impl->device || !impl->renderSamples ||
            !formatSupported(impl->device, mixRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            error = "OpenAL's loopback mixer cannot render 48 kHz stereo float";
            return nullptr;
        }
        // Measurements must see the plain sum: no limiter, no headphone filtering.
        attributes = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      mixRate,
                      ALC_OUTPUT_LIMITER_SOFT,
                      ALC_FALSE,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
#endif
    } else {
        impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (!impl->device) {
            error = deviceName.empty()
                        ? "no sound device could be opened"
                        : "the sound device \"" + deviceName + "\" could not be opened";
            return nullptr;
        }
        // A lone terminator: the device picks its own mixing rate, and `mixRate` shapes only
        // loopback.
        attributes = {0};
    }
    impl->context = alcCreateContext(impl->device, attributes.data());
    // The context must be current before the extension query and source creation below, which act
    // on it.
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        error = "OpenAL could not start mixing on the sound device";
        return nullptr;
    }
#ifdef RAILLEAP_AL_EXTENSIONS
    impl->directChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
#endif
    // Clears any earlier error, so that the first check in the loop doesn't blame alGenSources for
    // it.
    alGetError();
    for (int i = 0; i < slots; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;  // the device allows fewer; use what we got
        // Pinned to the listener with no rolloff, so distance never changes the level.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
#ifdef RAILLEAP_AL_EXTENSIONS
        if (impl->directChannels) alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
#endif
        impl->slots.push_back({source, nullptr});
    }
    // Fewer voices than asked for is accepted, none is not; callers must go by slotCount().
    if (impl->slots.empty()) {
        error = "OpenAL gave no playback voices";
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

AudioBackendKind OpenALBackend::kind() const {
    return _impl->loopback ? AudioBackendKind::Loopback : AudioBackendKind::Device;
}

int OpenALBackend::slotCount() const {
    return static_cast<int>(_impl->slots.size());
}

void OpenALBackend::Start(int slot, std::shared_ptr<const AudioClip> clip,
                          const VoiceSettings& settings) {
    assert(slot >= 0 && slot < slotCount());
    Impl::Slot& s = _impl->slots[slot];
    // Stop and detach come before the old clip is let go: once it expires, BufferFor may delete
    // its buffer, which must then be attached to no source.
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    s.clip = std::move(clip);
    // An empty clip leaves the slot silent with no buffer, so IsPlaying reports false.
    if (!s.clip || s.clip->frames() == 0 || s.clip->sampleRate <= 0) return;
    alSourcei(s.source, AL_BUFFER, static_cast<ALint>(_impl->BufferFor(s.clip)));
    _impl->ApplyTo(s.source, settings);
    alSourcePlay(s.source);
}

void OpenALBackend::Apply(int slot, const VoiceSettings& settings) {
    _impl->ApplyTo(_impl->slots[slot].source, settings);
}

void OpenALBackend::Seek(int slot, double seconds) {
    alSourcef(_impl->slots[slot].source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

// The clip and its buffer stay attached, and so alive, until the slot's next Start.
void OpenALBackend::Stop(int slot) {
    alSourceStop(_impl->slots[slot].source);
}

// A sound that runs out leaves AL_PLAYING by itself, so no one has to call Stop for it.
bool OpenALBackend::IsPlaying(int slot) const {
    ALint state = AL_STOPPED;
    alGetSourcei(_impl->slots[slot].source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Measured in the clip's own time: at pitch 2, one second of playback moves it by two.
double OpenALBackend::Position(int slot) const {
    if (!IsPlaying(slot)) return 0.0;
    ALfloat seconds = 0.0f;
    alGetSourcef(_impl->slots[slot].source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALBackend::SetListenerGain(float gain) {
    alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

void OpenALBackend::Advance(double) {
    // The sound card keeps its own time, and AudioEngine renders the loopback mixer itself.
}

// `out` needs room for two floats per frame, so 480 frames fill 960. When this returns false,
// `out` is untouched.
bool OpenALBackend::Render(float* out, int frames) {
    if (!_impl->loopback || frames <= 0) return false;
#ifdef RAILLEAP_AL_EXTENSIONS
    _impl->renderSamples(_impl->device, out, frames);
    return true;
#else
    (void)out;
    return false;
#endif
}

}  // namespace engine
