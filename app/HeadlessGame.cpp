#include "app/HeadlessGame.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <sstream>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/TraceFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/EventTrace.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/OpenPlayerStore.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/ui/GUIManager.h"

namespace app {
namespace {

constexpr const char* kGameScene = "Scenes/Game";
constexpr double kDefaultSeconds = 60.0;

}  // namespace

std::optional<glm::vec2> LocateUiObject(const std::string& path) {
    game::GUIManager* ui = game::RootManager::uiManager.get();
    if (!ui) return std::nullopt;
    const engine::GameObject* at = &ui->gameObject();
    std::istringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        const engine::GameObject* next = nullptr;
        for (const auto& child : at->children())
            if (child->name == name && child->activeInHierarchy()) {
                next = child.get();
                break;
            }
        if (!next) return std::nullopt;
        at = next;
    }
    // UI positions are screen pixels.
    glm::vec3 p = at->transform().position();
    return glm::vec2(p.x, p.y);
}

int RunHeadless(const Options& options) {
    if (!options.resources.empty() && !engine::Resources::SetRoot(options.resources)) {
        std::fprintf(stderr, "railleap: --resources %s is not a folder\n",
                     options.resources.c_str());
        return 2;
    }
    std::string error;
    Script script;
    if (!options.script.empty()) {
        auto loaded = Script::Load(options.script, error);
        if (!loaded) {
            std::fprintf(stderr, "railleap: %s\n", error.c_str());
            return 2;
        }
        script = std::move(*loaded);
    }
    TraceFile trace;
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "railleap: %s\n", error.c_str());
        return 2;
    }

    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    engine::Random::Seed(seed);

    game::PlayerPreferences::UseStore(engine::OpenPlayerStore(options.dataDir));
    std::string dataDir = engine::DataDirectory::Resolve(options.dataDir);
    if (!dataDir.empty())
        engine::Analytics::SetSink(std::make_shared<engine::JsonLinesAnalyticsSink>(
            engine::JsonLinesAnalyticsSink::PathIn(dataDir)));

    int status = 0;
    {
        engine::Scene scene;
        engine::EventTrace::Emit(
            "run", {{"seed", static_cast<int64_t>(seed)}, {"script", options.script}});
        try {
            engine::SceneLoader::Load(scene, kGameScene);
            game::RootManager::ReportMissing(kGameScene);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "railleap: cannot load the game scene: %s\n", e.what());
            status = 1;
        }
        if (status == 0) {
            ScriptPlayer player(std::move(script), LocateUiObject);
            engine::HeadlessHost host(scene);
            host.beforeFrame = [&](long long, double time) { player.Feed(time); };
            if (options.frames)
                host.RunFrames(*options.frames);
            else
                host.RunSeconds(options.seconds ? *options.seconds : kDefaultSeconds);
        }
    }
    // The scene and its managers are gone; nothing may point at them any more.
    game::RootManager::Clear();
    engine::Analytics::SetSink(nullptr);
    if (!trace.Close(error)) {
        std::fprintf(stderr, "railleap: %s\n", error.c_str());
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace app
