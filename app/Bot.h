#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <random>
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
// be at the landing line when the next person arrives is safe, and lets go otherwise. On
// the end screen it presses a button as a player would: after a win the rewarded or the
// other one (where a won item shows it; else the rewarded one, later), drawn from the game's
// random source; after a loss the rewarded one, or it waits for that button's countdown.
//
// In the HoldThroughout mode it presses the start button and never lets go in play.
//
// In the Human mode it plays as a person would: it reads the same wagons, but each press and
// each release comes off by its reaction time (drawn from 0.2 to 0.35 s, of which a player
// who knows the game anticipates the usual part) and a misjudgement of the timing, and now
// and then it lets go late. On the end screen it takes the multiplied reward, the arrow
// stopped at a moment it does not choose, or presses "RETRY". Its draws come from its own seeded
// source, so a run repeats and the game's own random draws stay as they are.
class Bot {
  public:
    enum class Mode { Play, HoldThroughout, Human };
    // Finds the centre, in pixels, of the UI object at a path under the canvas.
    using Locator = std::function<std::optional<glm::vec2>(const std::string& path)>;

    static constexpr const char* StartButtonPath = "SafeArea/StartButton";
    static constexpr const char* RewardedButtonPath =
        "EndLevelUI/UIContainer/Footer/RewardedButton";
    static constexpr const char* OtherButtonPath =
        "EndLevelUI/UIContainer/Footer/InterstitialButton";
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

    // The human-like player's timing.
    static constexpr double ReactionMin = 0.2, ReactionMax = 0.35;
    static constexpr double TimingSpread = 0.05;  // standard deviation of a misjudgement, s
    static constexpr double LateReleaseChance = 0.15;
    static constexpr double LateReleaseMin = 0.05, LateReleaseMax = 0.2;
    static constexpr double RetryChance = 0.9;  // presses "RETRY" rather than wait for it

    Bot(Mode mode, Locator locate, uint64_t seed = 1)
        : _mode(mode), _locate(std::move(locate)), _human(seed) {}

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
                                       engine::HeadlessHost& host, uint64_t seed);
    // The process's resident memory in kilobytes; 0 where it cannot be read.
    static long ResidentKilobytes();
    // Seconds of game time a run of this many levels may take before it is cut short.
    static constexpr double SecondsPerLevel = 600.0;

  private:
    // Whether a person jumping in the coming frame, `late` seconds after the moment judged,
    // lands on a safe wagon.
    bool SafeToJump(const engine::Scene& scene, double frameTime, double late = 0.0);
    // The human-like player's error on its next press or release: positive is late.
    double DrawTimingError(bool release);
    void PlayAsHuman(engine::Scene& scene, double frameTime);
    // 0 to 1, from the human-like player's own source.
    double Uniform(double lo, double hi);
    void Press(engine::Scene& scene, glm::vec2 at);
    void Release(engine::Scene& scene);
    // What to do on the end screen now showing.
    enum class EndChoice { Rewarded, Other, Wait };
    void OnEndScreen(engine::Scene& scene, double frameTime);
    void LevelLeft();

    Mode _mode;
    Locator _locate;
    bool _holding = false;
    glm::vec2 _pointer{360.0f, 640.0f};
    bool _started = false;  // pressed start for the level now set up
    double _startedAt = 0.0;
    // The level whose end screen shows, until the level has been left.
    std::optional<LevelResult> _ended;
    EndChoice _choice = EndChoice::Wait;
    double _endSeenAt = 0.0;
    double _pressAfter = 0.0;  // seconds after the screen appeared, the arrow's swing drawn
    double _pressedAt = -1.0;  // the last press on the end screen; -1 for none yet
    std::vector<LevelResult> _results;
    std::mt19937_64 _human;
    std::optional<double> _timingError;  // the human's error on its next change of hold
    // The train of the level last looked at, found once per level.
    engine::Ref<engine::GameObject> _trainLevel;
    engine::Ref<game::Train> _train;
};

}  // namespace app
