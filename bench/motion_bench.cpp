// The cost of the value-animation library: stepping many running animations, making and
// finishing many in one frame, and the same work done by a bare loop (the floor) and by
// Debian's tweeny (a peer). Allocations are counted by replacing the global operator new.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <glm/gtx/easing.hpp>
#include <new>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/motion/Tweens.h"

#include "CountingAllocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDuration = 1.0f;

// Start times spread over one loop, so the animations are at every phase at once.
float Offset(int i, int count) {
    return kDuration * static_cast<float>(i) / static_cast<float>(count);
}

void Report(benchmark::State& state, long long frames, long long items, long long allocs) {
    state.counters["ns_per_item"] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1LL, frames);
}

// Endless float animations with the default ease, each writing one float of an array.
void BM_RunningAnimations(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kDuration)
            .From(0.0f)
            .SetLoops(-1)
            .SetDelay(Offset(i, count));
    }
    for (int i = 0; i < 90; ++i)
        scene.Tick(kFrame);  // warm: every animation begun
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        scene.Tick(kFrame);
        ++frames;
    }
    Report(state, frames, frames * count, bench::allocations.load() - before);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_RunningAnimations)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Making `count` animations in a frame that all end in that frame's step.
void BM_CreateAndFinish(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    std::vector<float> values(count);
    auto frame = [&] {
        for (int i = 0; i < count; ++i) {
            float* v = &values[i];
            engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0f);
        }
        scene.Tick(kFrame);
    };
    for (int i = 0; i < 3; ++i)
        frame();  // warm the pools
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    Report(state, frames, frames * count, bench::allocations.load() - before);
    if (scene.System<engine::Tweens>().runningCount() != 0) state.SkipWithError("not finished");
}
BENCHMARK(BM_CreateAndFinish)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: the same loop arithmetic and ease over plain arrays.
void BM_BareLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<double> start(count);
    std::vector<float> duration(count, kDuration), from(count, 0.0f), to(count, 1.0f);
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i)
        start[i] = Offset(i, count);
    double now = 1.5;
    long long frames = 0;
    for (auto _ : state) {
        now += kFrame;
        for (int i = 0; i < count; ++i) {
            const double local = now - start[i];
            const double phase = local - std::floor(local / duration[i]) * duration[i];
            const float f = static_cast<float>(phase / duration[i]);
            values[i] = from[i] + (to[i] - from[i]) * glm::quadraticEaseOut(f);
        }
        benchmark::ClobberMemory();
        ++frames;
    }
    Report(state, frames, frames * count, 0);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_BareLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The peer: tweeny steps in whole milliseconds and has no loops, so a tween at its end is
// sent back to its start.
void BM_Tweeny(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(count);
    for (int i = 0; i < count; ++i) {
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::quadraticOut));
        tweens.back().seek(static_cast<int32_t>(1000 * Offset(i, count)));
    }
    std::vector<float> values(count);
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            tweeny::tween<float>& t = tweens[i];
            if (t.progress() >= 1.0f) t.seek(0);
            values[i] = t.step(16);
        }
        benchmark::ClobberMemory();
        ++frames;
    }
    Report(state, frames, frames * count, bench::allocations.load() - before);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Tweeny)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
