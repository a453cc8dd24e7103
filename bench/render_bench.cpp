// Drawing one frame of a level at 720 x 1280 with Mesa's software renderer, each frame
// finished with glFinish: the median and 99th-percentile frame times as fractions of the
// 16.7 ms budget of 60 fps, the draw calls, and the heap allocations of a steady frame.
//
// The frames are the game's own: the game scene two seconds in, with the first level placed
// (the island and its queue of people, the train, coins, the sea and the sky), and the preview
// scene of every model in the level's layout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include "CountingAllocator.h"

namespace {

// Draws the scene at `path`, ticked `ticks` frames first, at the size of the arguments.
void RenderScene(benchmark::State& state, const char* path, int ticks) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::WindowSettings settings;
    settings.hidden = true;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no GLES 3 context: " + error).c_str());
        return;
    }
    engine::Scene scene;
    try {
        engine::SceneLoader::Load(scene, path);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("cannot load ") + path + ": " + e.what()).c_str());
        return;
    }
    for (int i = 0; i < ticks; ++i)
        scene.Tick(1.0 / 60);
    engine::SceneRenderer renderer;
    renderer.SetPictureSize({int(state.range(0)), int(state.range(1))});
    for (int i = 0; i < 10; ++i) {  // warm: uploads, programs, glyphs
        renderer.Advance(scene, 1.0f / 60);
        renderer.Render(scene);
        renderer.Finish();
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.Advance(scene, 1.0f / 60);
        renderer.Render(scene);
        renderer.Finish();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (times.size() < times.capacity()) times.push_back(seconds);
        ++frames;
    }
    long long allocations = bench::allocations.load() - before;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))];
    };
    const double budget = 1.0 / 60.0;
    state.counters["median_of_budget"] = at(0.5) / budget;
    state.counters["p99_of_budget"] = at(0.99) / budget;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["objects"] = renderer.stats().objects;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.SetLabel(window->rendererName());
}

void BM_RenderLevelFrame(benchmark::State& state) {
    RenderScene(state, "Scenes/Game", 120);
}
void BM_RenderArtPreview(benchmark::State& state) {
    RenderScene(state, "Scenes/ArtPreview", 1);
}
// The phone's size, and a quarter of it to tell fill cost from per-draw cost.
BENCHMARK(BM_RenderLevelFrame)
    ->Args({720, 1280})
    ->Args({360, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_RenderArtPreview)
    ->Args({720, 1280})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
