// A whole game frame while the success screen's arrow swings (three zone fades are made on
// every step), beside a frame of play with nobody jumping; and the allocations of each.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/GUIManager.h"

#include "CountingAllocator.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    std::unique_ptr<engine::Scene> scene;

    explicit Game(bool endScreen) {
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
        scene = std::make_unique<engine::Scene>();
        engine::SceneLoader::Load(*scene, "Scenes/Game");
        Frames(60);  // the main menu has settled
        game::RootManager::Current()->gameplayManager->StartGame();
        Frames(60);
        if (endScreen) {
            game::RootManager::Current()->gameplayManager->numCoins = 12;
            game::RootManager::Current()->gameplayManager->RunWinStage();
            Frames(60 + 30 + 240);  // the outcome, the darkening, both buttons popped in
        }
    }
    ~Game() {
        scene.reset();
        game::PlayerPreferences::DropInstance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Tick(kFrame);
    }
};

void BM_GameFrame(benchmark::State& state) {
    const bool endScreen = state.range(0) != 0;
    Game game(endScreen);
    if (endScreen && !game::RootManager::Current()->uiManager->endLevelUi) {
        state.SkipWithError("the end screen did not open");
        return;
    }
    game.Frames(60);  // warm: the animation pool has grown to its working size
    long long before = bench::allocations.load(), frames = 0;
    for (auto _ : state) {
        game.scene->Tick(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / std::max(1LL, frames);
}
BENCHMARK(BM_GameFrame)->ArgName("endScreen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
