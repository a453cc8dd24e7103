/*
 * Runs one game session from options to exit status. The setup goes in a fixed order: resource
 * root, screen, script, trace, signal handlers, random seed, player store, analytics, and then the
 * scene. Each frame first gets the script's input and then the bot's, through one feed function
 * that a driver or the headless host calls. After the scene has been destroyed, the process-wide
 * state it used (managers, analytics sink, player store) is let go. Failures before the signal
 * handlers are installed return 2 at once; later ones are kept in a status so that the closing
 * steps still run.
 */
#include "app/HeadlessGame.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

#include "app/Bot.h"
#include "app/Product.h"
#include "app/ProtectedFiles.h"
#include "app/RunControl.h"
#include "app/ScreenOptions.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/TraceFile.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/EventTrace.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OpenPlayerStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/core/LevelManager.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/ui/GUIManager.h"

namespace app {
namespace {

constexpr const char* kGameScene = "Scenes/Game";
constexpr double kDefaultSeconds = 60.0;

}  // namespace

// Descends one level of children per name, taking the first active child that matches:
// "SafeArea/StartButton" looks for SafeArea under the UI manager's object, then for StartButton
// under that. A hidden object anywhere on the way gives nullopt, which is how callers learn that a
// button is not showing. An empty path gives the centre of the UI manager's own object.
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
    return engine::PixelRectOf(*at).center();
}

namespace {

// What the run reads and owns, which the trace must never replace.
ProtectedFiles RunFiles(const Options& options, const std::string& dataDir) {
    namespace fs = std::filesystem;
    ProtectedFiles files;
    if (!dataDir.empty()) {
        // The empty suffix is the store file itself; the others are the side files SQLite keeps
        // beside a database.
        const fs::path store = fs::path(dataDir) / engine::kPlayerStoreFile;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            files.AddFile(store.string() + suffix, "the player's store");
        files.AddFile(engine::JsonLinesAnalyticsSink::PathIn(dataDir), "the analytics log");
        files.AddFolder(dataDir, "the player's data folder");
    }
    if (!options.script.empty()) files.AddFile(options.script, "the script being played");
    files.AddFile("/proc/self/exe", "the game's program");
    // Reads the root in force now, so --resources must have been applied before this is called.
    files.AddFolder(engine::Resources::Root(), "the game's resources");
    return files;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "";
    }
}

}  // namespace

int RunHeadless(const Options& options, FrameDriver* driver) {
    // For use only before the signal handlers and the stores are set up, since returning from
    // there skips the closing steps at the end.
    auto fail = [](const std::string& message) {
        std::fprintf(stderr, "railleap: %s\n", message.c_str());
        return 2;
    };
    if (!options.resources.empty() && !engine::Resources::SetRoot(options.resources))
        return fail("--resources " + engine::Printable(options.resources) + " is not a folder");
    std::string error;
    // The screen has to be set before the script loads, because the script is read against the
    // screen's size.
    if (!ApplyScreenOptions(options, error)) return fail(error);
    Script script;
    if (!options.script.empty()) {
        auto loaded = Script::Load(options.script, error, engine::Screen::size());
        if (!loaded) return fail(error);
        script = std::move(*loaded);
    }
    const std::string dataDir = engine::DataDirectory::Resolve(options.dataDir, kDataFolderName);
    TraceFile trace;
    if (!options.trace.empty() && !trace.Open(options.trace, RunFiles(options, dataDir), error))
        return fail(error);

    // From here a stop request ends the run after its frame, with every output closed.
    RunControl::InstallSignalHandlers();
    // Tests whether a seed was given, not its value, so --seed 0 is kept. A drawn seed is written
    // to the run event below, so that run can be repeated as well.
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    // Seeding comes before the scene loads, so draws made while loading follow the seed too.
    engine::Random::Seed(seed);

    if (options.level) {
        // A designer's look at one template: the player's data and analytics stay as they are.
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetInt("level", static_cast<int>(*options.level));
        game::PlayerPreferences::UseStore(store);
    } else {
        game::PlayerPreferences::UseStore(engine::OpenPlayerStore(dataDir));
    }
    if (!dataDir.empty() && !options.level)
        engine::Analytics::SetSink(std::make_shared<engine::JsonLinesAnalyticsSink>(
            engine::JsonLinesAnalyticsSink::PathIn(dataDir)));

    int status = 0;
    {
        std::unique_ptr<Bot> bot;  // outlives the scene, whose deferred calls it makes
        engine::Scene scene;
        engine::EventTrace::Emit(
            "run", {{"seed", static_cast<int64_t>(seed)}, {"script", options.script}});
        // A failure in here sets status instead of returning, so the frames are skipped but the
        // scene, trace and store are still closed in order.
        try {
            // Another scene (a sandbox) needs none of the game's managers.
            if (options.scene.empty()) {
                engine::SceneLoader::Load(scene, kGameScene);
                game::RootManager::ReportMissing(kGameScene);
                const game::LevelManager* lm = game::RootManager::levelManager.get();
                // Can be checked only once the scene is loaded, as the level manager holds the
                // count. With 12 templates, --level 13 ends with status 2 and no frame run.
                if (options.level && lm && *options.level > lm->levelCount()) {
                    std::fprintf(stderr,
                                 "railleap: --level %lld: the game has %d level templates\n",
                                 *options.level, lm->levelCount());
                    status = 2;
                }
            } else {
                engine::SceneLoader::Load(scene, options.scene);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "railleap: cannot load the %s scene: %s\n",
                         options.scene.empty() ? "game" : engine::Printable(options.scene).c_str(),
                         engine::Printable(e.what()).c_str());
            status = 1;
        }
        if (status == 0) {
            ScriptPlayer player(std::move(script), LocateUiObject);
            engine::HeadlessHost host(scene);
            bot = Bot::ForRun(options, LocateUiObject, host, seed);
            // The script goes first, so the bot acts on a frame after the script's input for the
            // same time. The driver and the host share this function, which gives both the same
            // input order.
            auto feed = [&](double time) {
                player.Feed(time, scene.input());
                if (bot) bot->BeforeFrame(scene, time);
            };
            // With a driver the code still goes on to the host's run call below, but with the stop
            // already requested, so the frames are the driver's alone.
            if (driver) {
                status = driver->Run(scene, feed);
                host.RequestStop();  // the driver has run the frames
            }
            // The stop check comes before feeding, so a frame begun after a signal gets no more
            // input.
            host.beforeFrame = [&](long long, double time) {
                if (RunControl::stopRequested()) {
                    host.RequestStop();
                    return;
                }
                feed(time);
            };
            // Three levels allow 3 * 600 = 1800 s of game time; without --levels the limit is 60
            // s. --frames overrides both --seconds and this bound, and --seconds overrides the
            // bound.
            const double bound = options.levels
                                     ? static_cast<double>(*options.levels) * Bot::SecondsPerLevel
                                     : kDefaultSeconds;
            if (options.frames)
                host.RunFrames(*options.frames);
            else
                host.RunSeconds(options.seconds ? *options.seconds : bound);
        }
        // Has to be emitted before the trace is closed further down.
        if (RunControl::stopSignal())
            engine::EventTrace::Emit("stopped", {{"signal", SignalName(RunControl::stopSignal())}});
    }
    // The scene and its managers are gone; nothing may point at them any more.
    game::RootManager::Clear();
    engine::Analytics::SetSink(nullptr);
    // A trace that fails to close turns a good run into status 1 but does not hide an earlier 1 or
    // 2.
    if (!trace.Close(error)) {
        std::fprintf(stderr, "railleap: %s\n", error.c_str());
        if (status == 0) status = 1;
    }
    // Every write to the store is committed already, but those a level's end holds for its
    // counters, which a run stopped in between never makes (as a kill would not); closing
    // the store ends its log files too.
    game::PlayerPreferences::DropInstance();
    game::PlayerPreferences::UseStore(nullptr);
    RunControl::RemoveSignalHandlers();
    return RunControl::ExitStatus(status);
}

}  // namespace app
