// Drawing the preview scene of the game's own models (the island with its props, the queue
// of skinned people, the train, the track, the sea and the sky) through the game camera at
// 720 x 1280 with Mesa's software renderer, each frame finished with glFinish: the median
// and 99th-percentile frame times as fractions of the 16.7 ms budget of 60 fps, with the
// draw calls and triangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

namespace {

void BM_RenderArtPreview(benchmark::State& state) {
    engine::WindowSettings settings;
    settings.hidden = true;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no GLES 3 context: " + error).c_str());
        return;
    }
    engine::Scene scene;
    engine::SceneLoader::Load(scene, "Scenes/ArtPreview");
    scene.Tick(1.0 / 60);
    const glm::ivec2 size{int(state.range(0)), int(state.range(1))};
    engine::Camera::SetScreenSize(size);
    engine::SceneRenderer renderer;
    renderer.SetPictureSize(size);
    for (int i = 0; i < 10; ++i) {  // warm: uploads and programs
        renderer.Render(scene);
        renderer.Finish();
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.Render(scene);
        renderer.Finish();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (times.size() < times.capacity()) times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))];
    };
    const double budget = 1.0 / 60.0;
    state.counters["median_of_budget"] = at(0.5) / budget;
    state.counters["p99_of_budget"] = at(0.99) / budget;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.SetLabel(window->rendererName());
}
BENCHMARK(BM_RenderArtPreview)
    ->Args({720, 1280})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
