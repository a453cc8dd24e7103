#include "app/LevelCheck.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "app/Bot.h"
#include "app/HeadlessGame.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemoryStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/data/ResourceLoader.h"
#include "game/play/LevelManager.h"

namespace app {
namespace {

constexpr double kSecondsPerLevel = 300.0;

struct Outcome {
    std::optional<Bot::LevelResult> result;  // none: the level did not end in time
    int levelCount = 0;
    std::string error;  // the scene could not be loaded
};

// One level from a fresh store whose stored level is `level`, until it has been left.
Outcome PlayOnce(int level, Bot::Mode mode, uint64_t seed) {
    Outcome out;
    engine::Random::Seed(seed);
    auto store = std::make_shared<engine::MemoryStore>();
    store->SetInt("level", level);
    game::PlayerPreferences::DropInstance();
    game::PlayerPreferences::UseStore(store);
    engine::Analytics::SetSink(nullptr);
    {
        Bot bot(mode, LocateUiObject);
        engine::Scene scene;
        try {
            engine::SceneLoader::Load(scene, "Scenes/Game");
        } catch (const std::exception& e) {
            out.error = e.what();
        }
        if (out.error.empty()) {
            engine::HeadlessHost host(scene);
            bot.onLevelEnd = [&](const Bot::LevelResult& r) {
                out.result = r;
                host.RequestStop();
            };
            host.beforeFrame = [&](long long, double time) { bot.BeforeFrame(scene, time); };
            host.RunSeconds(kSecondsPerLevel);
            if (game::LevelManager* lm = game::RootManager::Of(scene).levelManager.get())
                out.levelCount = lm->levelCount();
        }
    }
    game::PlayerPreferences::DropInstance();
    return out;
}

std::string Summary(const std::optional<Bot::LevelResult>& r) {
    if (!r) return "did not end";
    return std::string(r->won ? "won" : "lost") + " (saved " + std::to_string(r->saved) +
           ", deaths " + std::to_string(r->deaths) + ", coins " + std::to_string(r->coins) + ")";
}

}  // namespace

int CheckLevels(const Options& options) {
    if (!options.resources.empty() && !engine::Resources::SetRoot(options.resources)) {
        std::fprintf(stderr, "railleap: --resources %s is not a folder\n",
                     engine::Printable(options.resources).c_str());
        return 2;
    }
    const uint64_t seed = options.seed.value_or(1);
    int status = 0;
    int count = 1;
    for (int level = 1; level <= count; ++level) {
        const std::string name = game::ResourceLoader::LevelPath(level);
        Outcome bot = PlayOnce(level, Bot::Mode::Play, seed);
        if (!bot.error.empty()) {
            std::fprintf(stderr, "railleap: cannot load the game scene: %s\n",
                         engine::Printable(bot.error).c_str());
            return 1;
        }
        count = bot.levelCount;
        Outcome held = PlayOnce(level, Bot::Mode::HoldThroughout, seed);
        std::printf("%s: bot %s; held %s\n", name.c_str(), Summary(bot.result).c_str(),
                    Summary(held.result).c_str());
        if (!bot.result || !bot.result->won) {
            std::fprintf(stderr, "railleap: %s: the bot does not win it\n", name.c_str());
            status = 1;
        }
        if (level > 1 && (!held.result || held.result->won)) {
            std::fprintf(stderr, "railleap: %s: holding the screen throughout does not lose it\n",
                         name.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace app
