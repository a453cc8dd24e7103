// What sound costs a frame: mixing layered voices through the loopback mixer (the same
// OpenAL Soft mixer the device uses), and starting a one-shot on a channel.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace {

engine::Asset<engine::AudioClip> Tone(double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->samples.resize(static_cast<size_t>(seconds * clip->sampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.1f * static_cast<float>(std::sin(i * 0.05));
    return {"bench/tone", clip};
}

// One 60 fps frame of mix with this many looping voices sounding.
void BM_MixOneFrame(benchmark::State& state) {
    engine::AudioEngine::Init(engine::AudioBackendKind::Loopback);
    engine::Scene scene;
    const auto clip = Tone(2.0);
    for (int i = 0; i < state.range(0); ++i) {
        auto* source = scene.CreateGameObject("s")->AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->SetPitch(1.0f + 0.01f * i);  // resampled, as pitched effects are
        source->Play();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::AudioEngine::Render(engine::AudioEngine::kMixRate / 60));
    state.counters["playing"] = engine::AudioEngine::playingCount();
    engine::AudioEngine::Shutdown();
}
BENCHMARK(BM_MixOneFrame)->Arg(1)->Arg(8)->Arg(32);

// Starting a layered effect whose clip is already on the mixer; once every voice is busy,
// each start cuts the oldest.
void BM_PlayOneShot(benchmark::State& state) {
    engine::AudioEngine::Init(engine::AudioBackendKind::Loopback);
    engine::Scene scene;
    auto* source = scene.CreateGameObject("s")->AddComponent<engine::AudioSource>();
    const auto clip = Tone(0.3);
    for (auto _ : state)
        source->PlayOneShot(clip);
    source->Stop();
    engine::AudioEngine::Shutdown();
}
BENCHMARK(BM_PlayOneShot);

}  // namespace

BENCHMARK_MAIN();
