// One frame of the interface on the main menu and in play: the draw list, every label laid
// out, and the pointer's hit test; beside it the whole game frame that includes them. A
// steady interface frame should allocate nothing. Then the fingerprint a window takes of each
// frame, and loading the game scene from a cold cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/ui/GUIManager.h"

#include "CountingAllocator.h"
#include "Smoke.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    std::unique_ptr<engine::Scene> scene;
    engine::Canvas* canvas = nullptr;

    explicit Game(bool inPlay) {
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
        scene = std::make_unique<engine::Scene>();
        engine::SceneLoader::Load(*scene, "Scenes/Game");
        for (int i = 0; i < 60; ++i)
            scene->Tick(kFrame);  // the main menu has settled
        if (inPlay) {
            game::RootManager::Current()->gameplayManager->StartGame();
            for (int i = 0; i < 60; ++i)
                scene->Tick(kFrame);  // the menu has faded out
        }
        canvas =
            game::RootManager::Current()->uiManager->gameObject().GetComponent<engine::Canvas>();
    }
    ~Game() {
        scene.reset();
        game::PlayerPreferences::DropInstance();
    }
};

// The interface's own work in a frame, as the renderer and the input would ask for it.
size_t InterfaceFrame(engine::Canvas& canvas, std::vector<engine::UiDrawItem>& items) {
    canvas.CollectDrawItems(items);
    size_t letters = 0;
    for (const engine::UiDrawItem& item : items)
        if (item.text) letters += item.text->Layout().characters.size();
    for (glm::vec2 p : {glm::vec2(70, 1080), glm::vec2(360, 1100), glm::vec2(360, 400)})
        benchmark::DoNotOptimize(canvas.ButtonAt(p));
    return letters;
}

void BM_InterfaceFrame(benchmark::State& state) {
    Game game(state.range(0) != 0);
    std::vector<engine::UiDrawItem> items;
    InterfaceFrame(*game.canvas, items);  // warm: storage and glyphs
    long long before = bench::allocations.load(), frames = 0;
    size_t letters = 0;
    for (auto _ : state) {
        letters = InterfaceFrame(*game.canvas, items);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / std::max(1LL, frames);
    state.counters["elements"] = static_cast<double>(items.size());
    state.counters["letters"] = static_cast<double>(letters);
}
BENCHMARK(BM_InterfaceFrame)->ArgName("inPlay")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole frame (the game's behaviours, animations of the hint and the map) plus the
// interface's own work.
void BM_GameFrameWithInterface(benchmark::State& state) {
    Game game(state.range(0) != 0);
    std::vector<engine::UiDrawItem> items;
    InterfaceFrame(*game.canvas, items);
    long long before = bench::allocations.load(), frames = 0;
    for (auto _ : state) {
        game.scene->Tick(kFrame);
        InterfaceFrame(*game.canvas, items);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / std::max(1LL, frames);
}
BENCHMARK(BM_GameFrameWithInterface)
    ->ArgName("inPlay")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(bench::Runs(600))
    ->Unit(benchmark::kMicrosecond);

// What a window host spends each frame deciding whether to draw it: the fingerprint of the
// scene's drawn state, on the main menu and in play.
void BM_FrameFingerprint(benchmark::State& state) {
    Game game(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::FrameFingerprint(*game.scene, {720, 1280}));
}
BENCHMARK(BM_FrameFingerprint)->ArgName("inPlay")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Loading the game scene from its files with nothing cached, as a start-up does: its
// templates, models, pictures and sounds read (a sound is decoded when it first plays).
void BM_GameSceneColdLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::Resources::ClearCache();
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
        auto scene = std::make_unique<engine::Scene>();
        state.ResumeTiming();
        engine::SceneLoader::Load(*scene, "Scenes/Game");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSceneColdLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
