// The game's whole frame on the desktop, measured as the web page's benchmark measures it
// in the browser (bench/web-frame runs both): the bot plays from the first level with seed
// 7 in a hidden 780 x 1688 window (a phone's canvas) under Mesa's software renderer, frames
// of exactly 1/60 s after a second of warming up, each from the start of its events to the
// end of its drawing. Counters: the median and 99th percentile in milliseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Smoke.h"
#include "app/FrameDriver.h"
#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "app/WindowGame.h"
#include "engine/render/Window.h"

namespace {

class BenchmarkDriver : public app::FrameDriver {
  public:
    BenchmarkDriver(benchmark::State& state, const app::Options& options)
        : _state(state), _options(options) {}

    int Run(engine::Scene& scene, const std::function<void(double)>& feed) override {
        app::WindowFrames frames(_options, scene, feed);
        frames.finishDrawing = true;
        engine::WindowSettings settings;
        settings.hidden = true;
        settings.size = {780, 1688};
        if (!frames.Open(settings)) {
            _state.SkipWithError("no GLES 3 window");
            return 1;
        }
        for (int i = 0; i < bench::Runs(60); ++i)
            frames.Step(1.0 / 60.0);
        std::vector<double> times;
        for (auto _ : _state) {
            auto start = std::chrono::steady_clock::now();
            frames.Step(1.0 / 60.0);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            _state.SetIterationTime(took.count());
            times.push_back(took.count() * 1000.0);
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            _state.counters["median_ms"] = times[times.size() / 2];
            _state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        }
        return 0;
    }

  private:
    benchmark::State& _state;
    const app::Options& _options;
};

void BM_GameFrame(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("railleap-frame-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    app::Options options;
    options.bot = true;
    options.seed = 7;
    options.dataDir = data.string();
    BenchmarkDriver driver(state, options);
    app::RunHeadless(options, &driver);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GameFrame)
    ->Iterations(bench::Runs(600))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
