// The shop screen: a change of tab, which rebuilds every cell, and a steady game frame with
// the screen open beside one on the bare main menu.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopUIController.h"

#include "CountingAllocator.h"
#include "Smoke.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    std::unique_ptr<engine::Scene> scene;
    game::ShopUIController* shop = nullptr;

    explicit Game(bool shopOpen) {
        game::PlayerPreferences::DropInstance();
        game::PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
        scene = std::make_unique<engine::Scene>();
        engine::SceneLoader::Load(*scene, "Scenes/Game");
        Frames(60);  // the main menu has settled
        if (shopOpen) {
            game::RootManager::Current()->shopManager->shopButton->Click();
            Frames(2);
            shop = game::RootManager::Current()->shopManager->activeUiController.get();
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

// One change of tab and the frame that clears the old cells away.
void BM_ShopTabChange(benchmark::State& state) {
    Game game(true);
    bool skins = false;
    long long before = bench::allocations.load(), changes = 0;
    for (auto _ : state) {
        skins = !skins;
        (skins ? game.shop->skinsTab() : game.shop->hatsTab())->Click();
        game.Frames(1);
        ++changes;
    }
    state.counters["allocs_per_change"] =
        static_cast<double>(bench::allocations.load() - before) / std::max(1LL, changes);
}
BENCHMARK(BM_ShopTabChange)->Iterations(bench::Runs(300))->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    Game game(state.range(0) != 0);
    long long before = bench::allocations.load(), frames = 0;
    for (auto _ : state) {
        game.Frames(1);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / std::max(1LL, frames);
}
BENCHMARK(BM_MainMenuFrame)
    ->ArgName("shopOpen")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(bench::Runs(600))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
