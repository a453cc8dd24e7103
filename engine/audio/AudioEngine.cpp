/*
 * Hands out a backend's fixed voice slots to sounds and keeps, for each slot, what is needed to
 * recognise and restart its sound. Play picks a slot and returns its number with a fresh
 * generation; Apply, Stop, IsPlaying and Position act only while that generation is still the
 * slot's own. Methods that go through Backend() open a silent backend if Init has not run, so they
 * work without a device. With the loopback backend, Advance also mixes the passing time into a
 * capture buffer that TakeCaptured empties.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace engine {

const char* AudioBackendName(AudioBackendKind kind) {
    switch (kind) {
        case AudioBackendKind::Device:
            return "device";
        case AudioBackendKind::Loopback:
            return "loopback";
        case AudioBackendKind::Silent:
            return "silent";
    }
    return "?";
}

namespace {

// Enough for a busy moment of layered effects plus the music tracks.
constexpr int kVoices = 48;
// One minute of sound: two samples per stereo frame, times 60 seconds.
constexpr size_t kCaptureLimit = size_t(AudioEngine::kMixRate) * 2 * 60;

struct SlotState {
    // 0 means never started. Issued generations begin at 1, so no voice matches a fresh slot.
    uint32_t generation = 0;
    uint64_t startedAt = 0;  // start order, to find the oldest
    bool loop = false;
    // What the slot last started, so that a switch of backend can start it again.
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
};

struct State {
    std::unique_ptr<AudioBackend> backend;
    std::vector<SlotState> slots;
    float volume = 1.0f;
    uint64_t starts = 0;
    // Frames owed to the capture buffer, including the fraction left from earlier calls.
    double pendingFrames = 0.0;
    std::vector<float> captured;
    bool toldNoDevice = false;
};

State& S() {
    static State s;
    return s;
}

// Generations only grow, across re-initialisations too, so an old voice never matches.
uint32_t NextGeneration() {
    static uint32_t g = 0;
    return ++g;
}

// The slot number is checked against the present count because a voice may come from a backend
// that had more slots.
bool Current(AudioVoice v) {
    State& s = S();
    return v && s.backend && v.slot < s.slots.size() && s.slots[v.slot].generation == v.generation;
}

// Resets all slots, which makes earlier voices stale unless Switch puts their state back. The
// volume lives outside the backend, so each new one has to be told it.
void Open(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    s.backend = std::move(backend);
    s.slots.assign(static_cast<size_t>(s.backend->slotCount()), SlotState{});
    s.pendingFrames = 0.0;
    s.captured.clear();
    s.backend->SetListenerGain(s.volume);
}

}  // namespace

AudioBackendKind AudioEngine::Init(AudioBackendKind kind, const std::string& deviceName) {
    Shutdown();
    if (kind == AudioBackendKind::Silent) {
        Open(std::make_unique<SilentBackend>(kVoices));
        return kind;
    }
    std::string error;
    auto backend = OpenALBackend::Open(kind == AudioBackendKind::Loopback, deviceName, kVoices,
                                       kMixRate, error);
    if (backend) {
        Open(std::move(backend));
        return kind;
    }
    // Warns only for the first failure, however often Init is called.
    if (!S().toldNoDevice) {
        S().toldNoDevice = true;
        Log::Warning("sound: " + error + "; the game plays on without sound");
    }
    Open(std::make_unique<SilentBackend>(kVoices));
    return AudioBackendKind::Silent;
}

AudioBackendKind AudioEngine::Switch(AudioBackendKind kind, const std::string& deviceName) {
    struct Playing {
        int slot;
        SlotState state;
        double position;
    };
    std::vector<Playing> playing;
    // This has to be gathered before Init, which destroys the backend and clears the slots.
    State& s = S();
    if (s.backend)
        for (int i = 0; i < static_cast<int>(s.slots.size()); ++i)
            if (s.backend->IsPlaying(i) && s.slots[i].clip)
                playing.push_back({i, s.slots[i], s.backend->Position(i)});
    const AudioBackendKind opened = Init(kind, deviceName);
    // Each sound keeps its slot, so its voice still names it; a backend with fewer slots
    // loses those beyond its count.
    for (Playing& p : playing) {
        if (p.slot >= static_cast<int>(s.slots.size())) continue;
        // Brings back the old generation too, and that is what makes the caller's voice valid
        // again.
        s.slots[p.slot] = p.state;
        s.backend->Start(p.slot, p.state.clip, p.state.settings);
        // Start begins at the clip's beginning, so the seek must come after it.
        s.backend->Seek(p.slot, p.position);
    }
    return opened;
}

void AudioEngine::Shutdown() {
    State& s = S();
    s.backend.reset();
    s.slots.clear();
    s.captured.clear();
}

AudioBackend& AudioEngine::Backend() {
    State& s = S();
    if (!s.backend) Open(std::make_unique<SilentBackend>(kVoices));
    return *s.backend;
}

AudioBackendKind AudioEngine::kind() {
    return Backend().kind();
}

void AudioEngine::SetVolume(float volume) {
    S().volume = std::clamp(volume, 0.0f, 1.0f);
    Backend().SetListenerGain(S().volume);
}

float AudioEngine::volume() {
    return S().volume;
}

AudioVoice AudioEngine::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->frames() == 0) return {};
    // Fetched before the slots are looked at, since this call may open a backend and create them.
    AudioBackend& backend = Backend();
    State& s = S();
    // A free slot, else the oldest one-shot, else the oldest loop.
    int pick = -1;
    for (int i = 0; i < static_cast<int>(s.slots.size()) && pick < 0; ++i)
        if (!backend.IsPlaying(i)) pick = i;
    // The first pass considers one-shots only, the second loops only. If all slots are busy with a
    // loop started 5th and one-shots started 7th and 9th, the 7th is cut, although the loop is
    // older.
    for (bool loops : {false, true}) {
        if (pick >= 0) break;
        for (int i = 0; i < static_cast<int>(s.slots.size()); ++i)
            if (s.slots[i].loop == loops &&
                (pick < 0 || s.slots[i].startedAt < s.slots[pick].startedAt))
                pick = i;
    }
    assert(pick >= 0);
    SlotState& slot = s.slots[pick];
    // Makes the voice that held this slot before stale, so its owner cannot stop or change the new
    // sound.
    slot.generation = NextGeneration();
    slot.startedAt = ++s.starts;
    slot.loop = settings.loop;
    slot.clip = clip;
    slot.settings = settings;
    backend.Start(pick, std::move(clip), settings);
    return {static_cast<uint32_t>(pick), slot.generation};
}

void AudioEngine::Apply(AudioVoice voice, const VoiceSettings& settings) {
    if (!Current(voice)) return;
    S().slots[voice.slot].loop = settings.loop;
    // Remembered as well as passed on, so that a later Switch restarts the sound with its latest
    // settings.
    S().slots[voice.slot].settings = settings;
    S().backend->Apply(static_cast<int>(voice.slot), settings);
}

void AudioEngine::Stop(AudioVoice voice) {
    if (!Current(voice)) return;
    S().slots[voice.slot].generation = NextGeneration();  // the slot is free for anyone now
    S().slots[voice.slot].clip.reset();
    S().backend->Stop(static_cast<int>(voice.slot));
}

bool AudioEngine::IsPlaying(AudioVoice voice) {
    return Current(voice) && S().backend->IsPlaying(static_cast<int>(voice.slot));
}

double AudioEngine::Position(AudioVoice voice) {
    return IsPlaying(voice) ? S().backend->Position(static_cast<int>(voice.slot)) : 0.0;
}

int AudioEngine::playingCount() {
    AudioBackend& backend = Backend();
    int n = 0;
    for (int i = 0; i < backend.slotCount(); ++i)
        n += backend.IsPlaying(i) ? 1 : 0;
    return n;
}

void AudioEngine::Advance(double seconds) {
    AudioBackend& backend = Backend();
    if (seconds <= 0.0) return;
    backend.Advance(seconds);
    if (backend.kind() != AudioBackendKind::Loopback) return;
    State& s = S();
    s.pendingFrames += seconds * kMixRate;
    // Only whole frames can be mixed, and the rest is carried over so that no time is lost. If
    // each call brings 100.6 frames, the first mixes 100 and keeps 0.6, and the second has 101.2,
    // mixes 101 and keeps 0.2.
    const int frames = static_cast<int>(std::floor(s.pendingFrames));
    s.pendingFrames -= frames;
    if (frames <= 0) return;
    const size_t at = s.captured.size();
    s.captured.resize(at + size_t(frames) * 2);
    backend.Render(s.captured.data() + at, frames);
    // Drops the oldest samples. Both sizes are even, so an even number goes and left and right
    // stay in step.
    if (s.captured.size() > kCaptureLimit)
        s.captured.erase(s.captured.begin(),
                         s.captured.begin() + (s.captured.size() - kCaptureLimit));
}

std::vector<float> AudioEngine::Render(int frames) {
    AudioBackend& backend = Backend();
    assert(backend.kind() == AudioBackendKind::Loopback && "Render needs the loopback backend");
    std::vector<float> out(size_t(std::max(frames, 0)) * 2, 0.0f);
    backend.Render(out.data(), frames);
    return out;
}

std::vector<float> AudioEngine::TakeCaptured() {
    // Leaves an empty buffer behind, so the same samples are not handed out twice.
    return std::exchange(S().captured, {});
}

}  // namespace engine
