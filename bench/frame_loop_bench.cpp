// The cost of the frame loop itself: behaviours with an empty Update, and the heap
// allocations a steady frame makes (there should be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Scene.h"
#include "engine/flow/Routines.h"

#include "CountingAllocator.h"

namespace {

class Empty : public engine::Behaviour {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// A waiting sequence too, so the timed-sequence step is part of the steady frame.
class Waiter : public engine::Behaviour {
  public:
    void Start() override { engine::Routines::Of(*this).Start(*this, Loop()); }

  private:
    engine::Routine Loop() {
        for (;;)
            co_await engine::WaitSeconds{0.5};
    }
};

void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Scene scene;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = scene.CreateGameObject("b");
        go->AddComponent<Empty>();
        if (i % 100 == 0) go->AddComponent<Waiter>();
    }
    for (int i = 0; i < 120; ++i)
        scene.Tick(1.0f / 60.0f);  // warm: starts, first waits

    long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        scene.Tick(1.0f / 60.0f);
        ++frames;
    }
    long long allocs = bench::allocations.load() - before;
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(frames) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / std::max(1LL, frames);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
