// Drawing the game's frames at 720 x 1280 with Mesa's software renderer, each frame finished
// with glFinish: the median and 99th-percentile frame times as fractions of the 16.7 ms budget
// of 60 fps, the draw calls, the CPU time of every thread of the process per frame (the
// renderer's worker threads included, so the work shows apart from how busy the machine is),
// and the heap allocations of a steady frame.
//
// The frames are the game's own, and the game moves between them as it plays (untimed):
// - a level in play: the bot plays the third level (ten people, two rivals, the
//   fastest train), so people leap, land, fall and cheer with confetti while it is drawn.
//   Only the frames of play are timed; the game goes on through the end screen into the
//   next level, which is the third again, as a player goes from level to level;
// - the end screen of that level over the world, its arrow swinging and coins flying;
// - the main menu over the first level, its train running.
// Quarter-size pictures tell the cost of filling pixels from the cost of each draw.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "Smoke.h"
#include "app/Bot.h"
#include "app/HeadlessGame.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"

namespace {

constexpr int kPlayedLevel = 3;  // ten people, two rivals, the fastest train

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double ProcessSeconds() {
    return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
double ThreadSeconds() {
    return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// The game as it runs headless: the game scene on a fresh store at `level`, the bot playing
// or leaving it on the menu. Frames go by one at a time through Step.
class Game {
  public:
    Game(int level, bool play) {
        engine::Random::Seed(1);
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetInt("level", level);
        _store = store;
        _level = level;
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(store);
        engine::Analytics::SetSink(nullptr);
        if (play) _bot = std::make_unique<app::Bot>(app::Bot::Mode::Play, app::LocateUiObject);
        _scene = std::make_unique<engine::Scene>();
        engine::SceneLoader::Load(*_scene, "Scenes/Game");
        _host = std::make_unique<engine::HeadlessHost>(*_scene);
        if (_bot)
            _host->beforeFrame = [this](long long, double t) { _bot->BeforeFrame(*_scene, t); };
    }
    ~Game() {
        _host.reset();
        _scene.reset();
        _bot.reset();
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(nullptr);
    }
    engine::Scene& scene() { return *_scene; }
    // One frame of the game; also counts the frames since its level ended.
    void Step() {
        _host->RunFrames(1);
        const bool ended = Ended();
        // The level that follows is this one again.
        if (ended) _store->SetInt("level", _level);
        _endedFrames = ended ? _endedFrames + 1 : 0;
        ++_frames;
    }
    long long frames() const { return _frames; }
    long long endedFrames() const { return _endedFrames; }
    bool InPlay() const {
        game::GameplayManager* g = game::RootManager::Current()->gameplayManager.get();
        return g && g->gameState == game::GameState::InGame;
    }
    bool Ended() const {
        game::GameplayManager* g = game::RootManager::Current()->gameplayManager.get();
        return g && (g->gameState == game::GameState::WinStage ||
                     g->gameState == game::GameState::DeadStage);
    }

  private:
    std::unique_ptr<app::Bot> _bot;  // outlives the scene, whose deferred calls it makes
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<engine::HeadlessHost> _host;
    std::shared_ptr<engine::MemoryStore> _store;
    int _level = 1;
    long long _frames = 0, _endedFrames = 0;
};

// What is drawn: the level and whether the bot plays it, and which of the game's frames are
// timed. Between timed frames the game goes on untimed.
struct Phase {
    int level;
    bool play;
    bool (*timed)(const Game&);
};

constexpr long long kEndScreenFrames = 80;  // the end screen opens 1 s after the outcome

const Phase kInPlay{kPlayedLevel, true, [](const Game& g) { return g.InPlay(); }};
const Phase kEndScreen{kPlayedLevel, true,
                       [](const Game& g) { return g.endedFrames() > kEndScreenFrames; }};
const Phase kMainMenu{1, false, [](const Game& g) { return g.frames() > 120; }};

// Draws the chosen frames of the game at the size of the arguments.
void RenderGame(benchmark::State& state, const Phase& phase) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::WindowSettings settings;
    settings.hidden = true;
    std::string error;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no GLES 3 context: " + error).c_str());
        return;
    }
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(phase.level, phase.play);
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("cannot load the game: ") + e.what()).c_str());
        return;
    }
    // The next frame to time: the game steps until it shows one.
    auto next = [&]() -> bool {
        for (long long guard = 0; guard < 20 * 60; ++guard) {
            game->Step();
            if (phase.timed(*game)) return true;
        }
        state.SkipWithError("the game never reached the frames to time");
        return false;
    };
    engine::SceneRenderer renderer;
    renderer.SetPictureSize({int(state.range(0)), int(state.range(1))});
    for (int i = 0; i < 10; ++i) {  // warm: uploads, programs, glyphs
        if (!next()) return;
        renderer.Advance(game->scene(), 1.0f / 60);
        renderer.Render(game->scene());
        renderer.Finish();
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    long long allocations = 0, frames = 0, drawCalls = 0, particles = 0, objects = 0, triangles = 0,
              redrawn = 0, unused = 0;
    double cpu = 0.0, submit = 0.0, submitCpu = 0.0, copied = 0.0;
    for (auto _ : state) {
        if (!next()) return;
        engine::Scene& scene = game->scene();
        long long before = bench::allocations.load();
        double cpuBefore = ProcessSeconds(), threadBefore = ThreadSeconds();
        auto began = std::chrono::steady_clock::now();
        renderer.Advance(scene, 1.0f / 60);
        renderer.Render(scene);
        auto submitted = std::chrono::steady_clock::now();
        submitCpu += ThreadSeconds() - threadBefore;
        renderer.Finish();
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        submit += std::chrono::duration<double>(submitted - began).count();
        cpu += ProcessSeconds() - cpuBefore;
        allocations += bench::allocations.load() - before;
        state.SetIterationTime(seconds);
        if (times.size() < times.capacity()) times.push_back(seconds);
        ++frames;
        drawCalls += renderer.stats().drawCalls;
        particles += renderer.stats().particles;
        objects += renderer.stats().objects;
        triangles += renderer.stats().triangles;
        redrawn += renderer.stats().stillRedrawn;
        unused += renderer.stats().stillUnused;
        copied += renderer.stats().stillCopied;
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))];
    };
    const double budget = 1.0 / 60.0;
    const double perFrame = frames ? 1.0 / double(frames) : 0.0;
    state.counters["median_of_budget"] = at(0.5) / budget;
    state.counters["p99_of_budget"] = at(0.99) / budget;
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 * perFrame;
    // Until Render returns: the renderer's own work and the driver's vertex work and binning,
    // on this thread; the rest of a frame is the driver filling pixels.
    state.counters["submit_ms_per_frame"] = submit * 1e3 * perFrame;
    state.counters["submit_cpu_ms_per_frame"] = submitCpu * 1e3 * perFrame;
    state.counters["draw_calls"] = double(drawCalls) * perFrame;
    state.counters["particles"] = double(particles) * perFrame;
    state.counters["objects"] = double(objects) * perFrame;
    state.counters["triangles"] = double(triangles) * perFrame;
    // The share of frames that drew the still world's picture again, or drew without it.
    state.counters["still_redrawn_share"] = double(redrawn) * perFrame;
    state.counters["still_unused_share"] = double(unused) * perFrame;
    // The share of the picture's pixels copied from the still world's picture a frame.
    state.counters["still_copied_share"] = copied * perFrame;
    state.counters["allocs_per_frame"] = double(allocations) * perFrame;
    state.SetLabel(window->rendererName());
}

void BM_RenderLevelInPlay(benchmark::State& state) {
    RenderGame(state, kInPlay);
}
void BM_RenderEndScreen(benchmark::State& state) {
    RenderGame(state, kEndScreen);
}
void BM_RenderMainMenu(benchmark::State& state) {
    RenderGame(state, kMainMenu);
}
BENCHMARK(BM_RenderLevelInPlay)
    ->Args({720, 1280})
    ->Args({360, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::MinTime(3.0));
BENCHMARK(BM_RenderEndScreen)
    ->Args({720, 1280})
    ->Args({360, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::MinTime(3.0));
BENCHMARK(BM_RenderMainMenu)
    ->Args({720, 1280})
    ->Args({360, 640})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::MinTime(3.0));

}  // namespace

BENCHMARK_MAIN();
