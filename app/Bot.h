#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class HeadlessHost;
class Scene;
}  // namespace engine

namespace game {
class Train;
}

namespace app {

struct Options;

// Plays the game by itself, headless, through the same input a finger gives. On the main
// menu it presses the start button; in play it holds the screen while the wagon that will
// be at the landing line when the next person arrives is safe, and lets go otherwise. When
// a level has ended and its end screen shows, it leaves the screen as its "continue" does:
// 0.2 s later the level is ended, the interface returns to the main menu and the level
// manager is told whether the level was won.
//
// In the HoldThroughout mode it presses the start button and never lets go.
class Bot {
  public:
    enum class Mode { Play, HoldThroughout };
    // Finds the centre, in pixels, of the UI object at a path under the canvas.
    using Locator = std::function<std::optional<glm::vec2>(const std::string& path)>;

    static constexpr const char* StartButtonPath = "SafeArea/StartButton";
    // Room the bot leaves between a person's landing point and a wagon's ends.
    static constexpr float LandingMargin = 0.4f;

    struct LevelResult {
        int level = 0;  // the player's level number
        int templateNumber = 0;
        bool won = false;
        int saved = 0;
        int deaths = 0;
        int coins = 0;
    };

    Bot(Mode mode, Locator locate) : _mode(mode), _locate(std::move(locate)) {}

    // Called before each frame of the game scene with the time that frame will reach.
    void BeforeFrame(engine::Scene& scene, double frameTime);

    // Runs as each level is left, with what it came to.
    std::function<void(const LevelResult&)> onLevelEnd;
    const std::vector<LevelResult>& results() const { return _results; }

    // One level's line of --levels output.
    static std::string Describe(const LevelResult& r);
    // The bot of a headless run with --bot: prints each level's line with the resident
    // memory after it on stdout, and stops the host after --levels levels.
    static std::unique_ptr<Bot> ForRun(const Options& options, Locator locate,
                                       engine::HeadlessHost& host);
    // The process's resident memory in kilobytes; 0 where it cannot be read.
    static long ResidentKilobytes();
    // Seconds of game time a run of this many levels may take before it is cut short.
    static constexpr double SecondsPerLevel = 600.0;

  private:
    bool SafeToJump(const engine::Scene& scene, double frameTime);
    void Press(engine::Scene& scene, glm::vec2 at);
    void Release(engine::Scene& scene);
    void Continue();

    Mode _mode;
    Locator _locate;
    bool _holding = false;
    glm::vec2 _pointer{360.0f, 640.0f};
    bool _started = false;  // pressed start for the level now set up
    double _startedAt = 0.0;
    bool _continuing = false;  // the end screen's continue is on its way
    std::vector<LevelResult> _results;
    // The train of the level last looked at, found once per level.
    engine::Ref<engine::GameObject> _trainLevel;
    engine::Ref<game::Train> _train;
};

}  // namespace app
