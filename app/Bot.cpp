#include "app/Bot.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "game/characters/CharMovement.h"
#include "game/core/GameplayManager.h"
#include "game/core/LevelManager.h"
#include "game/core/RootManager.h"
#include "game/mechanics/Train.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/GUIManager.h"

namespace app {
namespace {

// The end screen's buttons have settled this long after the screen appears: the darkening
// (0.5 s), then the footer's pop-in (after 1.25 s, for 1 s) and, beside a won item, the other
// button's.
constexpr double kRewardedSettled = 3.0;
// The waits above add up to 0.5 + 3 + 1 = 4.5 s here and 0.5 + 1.25 + 1 = 2.75 s for the rewarded
// button, so both constants leave 0.25 s to spare.
constexpr double kOtherSettled = 4.75;
// One swing of the multiplier's arrow.
constexpr float kSwing = 0.65f;
// A press the screen did not take (its buttons were held) is tried again this much later.
constexpr double kPressAgain = 1.0;
// After its arc a person meets the wagon within a physics step or two.
constexpr double kContactSlack = 0.06;

// Where a finger holds the screen: its centre, as the screen is now.
glm::vec2 ScreenCentre() {
    return engine::Screen::size() * 0.5f;
}

}  // namespace

std::string Bot::Describe(const LevelResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "level %d: template %d %s, saved %d, deaths %d, coins %d",
                  r.level, r.templateNumber, r.won ? "won" : "lost", r.saved, r.deaths, r.coins);
    return line;
}

long Bot::ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    // The page size is turned into kilobytes first: with 4096-byte pages the factor is 4, so 2500
    // resident pages give 10000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::unique_ptr<Bot> Bot::ForRun(const Options& options, Locator locate, engine::HeadlessHost& host,
                                 uint64_t seed) {
    if (!options.bot) return nullptr;
    auto bot =
        std::make_unique<Bot>(options.humanBot ? Mode::Human : Mode::Play, std::move(locate), seed);
    const long long wanted = options.levels.value_or(-1);
    Bot* self = bot.get();
    bot->onLevelEnd = [self, wanted, &host](const LevelResult& r) {
        std::printf("%s, rss_kb %ld\n", Describe(r).c_str(), ResidentKilobytes());
        std::fflush(stdout);
        if (wanted > 0 && static_cast<long long>(self->results().size()) >= wanted)
            host.RequestStop();
    };
    return bot;
}

void Bot::Press(engine::Scene& scene, glm::vec2 at) {
    _pointer = at;
    scene.input().FeedPointerDown(at);
    _holding = true;
}

void Bot::Release(engine::Scene& scene) {
    // Does nothing without a held finger, so callers may ask for a release on every frame.
    if (!_holding) return;
    scene.input().FeedPointerUp(_pointer);
    _holding = false;
}

bool Bot::SafeToJump(const engine::Scene& scene, double frameTime, double late) {
    const game::GameplayManager* gm = game::RootManager::gameplayManager.get();
    const engine::GameObject* jumper = nullptr;
    for (const auto& p : gm->playerChars)
        if ((jumper = p.get())) break;
    if (!jumper) return false;
    if (_trainLevel != gm->world || !_trainLevel) {
        _trainLevel = gm->world;
        _train = gm->world ? gm->world->GetComponentInChildren<game::Train>() : nullptr;
    }
    const game::Train* train = _train.get();
    if (!train) return true;  // nothing to time: every landing is whatever the level holds

    const engine::Transform& t = jumper->transform();
    glm::vec3 local{game::CharMovement::LandingX,
                    t.localPosition.y - game::CharMovement::LandingDrop, t.localPosition.z};
    glm::vec3 world = t.parent() ? t.parent()->TransformPoint(local) : local;
    const float along = train->transform().InverseTransformPoint(world).z;
    // A jump made in the coming frame lands JumpTime after that frame's time.
    const double ahead = frameTime - scene.clock().time + game::CharMovement::JumpTime - late;
    for (double slack : {0.0, kContactSlack})
        if (train->KindAt(along, ahead + slack, LandingMargin) != "SafeWagon") return false;
    return true;
}

double Bot::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(_human);
}

double Bot::DrawTimingError(bool release) {
    // A player who knows the game presses ahead by the usual reaction; what is left is how
    // far this reaction falls from the usual one, and how far the eye misjudges the wagon.
    double error = Uniform(ReactionMin, ReactionMax) - (ReactionMin + ReactionMax) / 2.0;
    error += std::normal_distribution<double>(0.0, TimingSpread)(_human);
    if (release && Uniform(0.0, 1.0) < LateReleaseChance)
        error += Uniform(LateReleaseMin, LateReleaseMax);
    return error;
}

void Bot::PlayAsHuman(engine::Scene& scene, double frameTime) {
    // The finger changes when the wagon it reads changes, each change off by its own error.
    if (!_timingError) _timingError = DrawTimingError(_holding);
    const bool safe = SafeToJump(scene, frameTime, *_timingError);
    if (safe == _holding) return;
    if (safe)
        Press(scene, ScreenCentre());
    else
        Release(scene);
    _timingError = DrawTimingError(_holding);
}

void Bot::OnEndScreen(engine::Scene& scene, double frameTime) {
    Release(scene);
    game::GameplayManager* gm = game::RootManager::gameplayManager.get();
    game::GUIManager* ui = game::RootManager::uiManager.get();
    game::LevelManager* lm = game::RootManager::levelManager.get();
    const bool won = gm->gameState == game::GameState::WinStage;
    if (!_ended) {
        const bool endScreen = ui->guiActiveState == game::UIState::SuccessLevel ||
                               ui->guiActiveState == game::UIState::FailLevel;
        if (!endScreen || !ui->endLevelUi) return;
        _ended = LevelResult{lm ? lm->currentLevel() : 0, gm->level(), won, gm->savedCount(),
                             gm->deathsCounted(),         gm->numCoins};
        const bool human = _mode == Mode::Human;
        // The human-like player takes the multiplied reward, the one button a success
        // screen shows, and mostly presses "RETRY" rather than wait for its countdown.
        const bool first =
            human ? won || Uniform(0.0, 1.0) < RetryChance : engine::Random::Range(0, 2) == 0;
        _choice = won ? (first ? EndChoice::Rewarded : EndChoice::Other)
                      : (first ? EndChoice::Rewarded : EndChoice::Wait);
        _endSeenAt = frameTime;
        _pressedAt = -1.0;
        // Somewhere in one swing of the arrow, so that every zone is taken now and then.
        _pressAfter = won && first
                          ? kRewardedSettled + (human ? Uniform(0.0, 2.0 * kSwing)
                                                      : engine::Random::Range(0.0f, kSwing))
                      : first ? kRewardedSettled
                              : kOtherSettled;
        if (human) _pressAfter += Uniform(ReactionMin, ReactionMax);
        return;
    }
    if (_choice == EndChoice::Wait) return;
    const bool rewarded = _choice == EndChoice::Rewarded;
    if (frameTime - _endSeenAt < _pressAfter) return;
    if (_pressedAt >= 0.0 && frameTime - _pressedAt < kPressAgain) return;
    std::optional<glm::vec2> at =
        _locate ? _locate(rewarded ? RewardedButtonPath : OtherButtonPath) : std::nullopt;
    // The other button shows only beside a won item; elsewhere the rewarded one leads on.
    if (!at && !rewarded && _locate) at = _locate(RewardedButtonPath);
    if (!at) return;
    scene.input().FeedPointerDown(*at);
    scene.input().FeedPointerUp(*at);
    _pressedAt = frameTime;
}

void Bot::LevelLeft() {
    const LevelResult r = *_ended;
    _ended.reset();
    _results.push_back(r);
    _started = false;
    _timingError.reset();
    if (onLevelEnd) onLevelEnd(r);
}

void Bot::BeforeFrame(engine::Scene& scene, double frameTime) {
    game::GameplayManager* gm = game::RootManager::gameplayManager.get();
    game::GUIManager* ui = game::RootManager::uiManager.get();
    if (!gm || !ui) return;
    switch (gm->gameState) {
        case game::GameState::MainMenu: {
            if (_ended) LevelLeft();
            const bool ready = ui->guiActiveState == game::UIState::MainMenu &&
                               !ui->_isTransition && gm->isLevelReady() && gm->world;
            // A press the menu did not take (it was not ready after all) is tried again.
            if (_started && frameTime - _startedAt > 1.0) _started = false;
            if (!ready || _started) {
                if (_mode != Mode::HoldThroughout) Release(scene);
                return;
            }
            std::optional<glm::vec2> start = _locate ? _locate(StartButtonPath) : std::nullopt;
            Release(scene);
            Press(scene, start.value_or(ScreenCentre()));
            _started = true;
            _startedAt = frameTime;
            return;
        }
        case game::GameState::InGame:
            if (_mode == Mode::HoldThroughout) return;
            if (_mode == Mode::Human) {
                PlayAsHuman(scene, frameTime);
                return;
            }
            if (SafeToJump(scene, frameTime)) {
                if (!_holding) Press(scene, ScreenCentre());
            } else {
                Release(scene);
            }
            return;
        case game::GameState::WinStage:
        case game::GameState::DeadStage:
            OnEndScreen(scene, frameTime);
            return;
        case game::GameState::LevelMenu:
            return;
    }
}

}  // namespace app
