// The game scene's own costs: a frame of the main menu, placing and clearing a level, and
// one trace event, with the trace off and on.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/services/EventTrace.h"
#include "engine/store/MemoryStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GameScene {
    GameScene() {
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
        engine::SceneLoader::Load(scene, "Scenes/Game");
        for (int i = 0; i < 30; ++i)
            scene.Tick(kFrame);
    }
    engine::Scene scene;
};

void BM_MainMenuFrame(benchmark::State& state) {
    GameScene g;
    for (auto _ : state)
        g.scene.Tick(kFrame);
}
BENCHMARK(BM_MainMenuFrame);

// SetupGame and EndSession of the first template, with the frame that destroys the old level.
void BM_LevelSetupAndClear(benchmark::State& state) {
    GameScene g;
    game::GameplayManager& gm = *game::RootManager::Current()->gameplayManager;
    for (auto _ : state) {
        gm.EndSession();
        gm.SetupGame(1);
        g.scene.Tick(kFrame);
    }
}
BENCHMARK(BM_LevelSetupAndClear)->Unit(benchmark::kMicrosecond);

void BM_TraceEventOff(benchmark::State& state) {
    engine::EventTrace::SetSink(nullptr);
    for (auto _ : state)
        engine::EventTrace::Emit("death", {{"cause", "trap"}, {"counted", true}});
}
BENCHMARK(BM_TraceEventOff);

void BM_TraceEventOn(benchmark::State& state) {
    size_t bytes = 0;
    engine::EventTrace::SetSink([&](std::string_view line) { bytes += line.size(); });
    for (auto _ : state)
        engine::EventTrace::Emit("death", {{"cause", "trap"}, {"counted", true}});
    engine::EventTrace::SetSink(nullptr);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_TraceEventOn);

}  // namespace

BENCHMARK_MAIN();
