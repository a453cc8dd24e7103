/*
 * Takes the real game scene through whole levels and checks set-up, the start of play, the queue's
 * jumps, deaths and loss, the win and its coins, the rivals' starts and the handling of faulty
 * level templates. Tests put what they need in the store before Load, enter play with Play, then
 * step frames of 1/60 s. Results are read from the manager, the interface's last request, the
 * recorded trace and the analytics reports. The last group works on a temporary copy of the
 * resources with level files of its own.
 */
#include "game/core/GameplayManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/FileNotFoundError.h"
#include "engine/assets/Resources.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CharMovement.h"
#include "game/characters/Enemy.h"
#include "game/core/AnimationManager.h"
#include "game/core/GameWorld.h"
#include "game/data/TransformExtensions.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopManager.h"

namespace game {
namespace {

using testing::GameWorld;

class GameplayManagerTest : public GameWorld {
  protected:
    // Holds one child mark per allowed death; a mark turns red when its death is counted.
    engine::GameObject& marks() const { return *gm().deathCountUi(); }
    engine::GameObject& counterHolder() const {
        return gm().howManyTextObj()->transform().parent()->gameObject();
    }
    std::string counter() const { return gm().howManyTextObj()->text; }
    // Reads the text on the screen, which counts up some time after the stored coins have changed.
    // Compare it only after enough frames have run.
    std::string coinLabel() const {
        return TransformExtensions::FindObjectWithName(ui().transform(), "CollectibleText")
            ->GetComponent<engine::Text>()
            ->text;
    }
    // The names of the effects played so far, oldest first.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (const auto& e : Events("sfx"))
            names.push_back(e["name"]);
        return names;
    }
    // Kills the first waiting person as a trap wagon would.
    void KillOne(size_t index = 0) {
        // The dead keep their places in playerChars, so a test that kills several people passes 0,
        // 1, 2 and so on. An index past the end throws through at().
        gm().playerChars.at(index)->GetComponent<CharMovement>()->Die(false, 20.0f, false);
    }
};

TEST_F(GameplayManagerTest, FirstLevelIsSetUpOneFrameAfterTheManagersStart) {
    Load();
    auto setups = Events("level_setup");
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0]["frame"], 2) << "managers start in frame 1";
    EXPECT_EQ(setups[0]["template"], 1);
    EXPECT_EQ(gm().level(), 1);
    ASSERT_TRUE(gm().world);
    EXPECT_EQ(gm().world->name, "Level1");
    EXPECT_EQ(gm().playerChars.size(), 6u);
    EXPECT_TRUE(gm().playerChars[0]->GetComponent<CharMovement>()->isFirst);
    EXPECT_EQ(gm().loseCondition(), 3);
    EXPECT_EQ(counter(), "6");
    EXPECT_EQ(marks().children().size(), 3u);
    EXPECT_FALSE(marks().activeSelf());
    EXPECT_FALSE(counterHolder().activeSelf());
    EXPECT_TRUE(gm().gameDelay());
    EXPECT_EQ(gm().gameState, GameState::MainMenu);
    ASSERT_NE(gm().confettiVfx(), nullptr);
    EXPECT_EQ(gm().confettiVfx()->name(), "ConfettiBlastRainbow");
    for (const char* key : {"X", "Confetti", "Player", "fPrefab"})
        EXPECT_TRUE(gm().prefabs.at(key)) << key;
}

// Each refusal is tested with a single condition spoiled and then restored, so nothing else can be
// the cause. The report count of 1 after the accepted start also proves that the refused calls
// reported nothing.
TEST_F(GameplayManagerTest, StartGameWaitsForASettledMainMenuAndRunsOnce) {
    Load();
    gm().StartGame();  // the level map is still fading in
    EXPECT_EQ(gm().gameState, GameState::MainMenu);
    UntilMainMenu();

    ui()._isTransition = true;
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::MainMenu) << "refused during a screen transition";
    ui()._isTransition = false;

    ui().guiActiveState = UIState::SuccessLevel;
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::MainMenu) << "refused off the main menu";
    ui().guiActiveState = UIState::MainMenu;

    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::InGame);
    EXPECT_TRUE(marks().activeSelf());
    EXPECT_TRUE(counterHolder().activeSelf());
    ASSERT_EQ(reports->reports.size(), 1u);
    EXPECT_EQ(reports->reports[0], engine::AnalyticsReport::LevelStarted("1"));
    const auto& asked = ui().lastRequest;
    EXPECT_EQ(asked.uiState, UIState::InGame);
    EXPECT_EQ(asked.collectedCoinAmount, 1);
    EXPECT_EQ(asked.rewardedLoseText, "SKIP LEVEL?");
    EXPECT_EQ(asked.interstitialLoseText, "RETRY");
    EXPECT_TRUE(asked.usingFillObject);
    EXPECT_FLOAT_EQ(asked.fillPercentEnd, 0.2f);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);

    // The number of screen changes is noted first, so that a repeated start which asked for the
    // screen again would show up as one more event.
    const size_t settled = Events("ui_state").size();
    gm().StartGame();  // a second time during play
    EXPECT_EQ(reports->reports.size(), 1u);
    EXPECT_EQ(Events("ui_state").size(), settled);
}

TEST_F(GameplayManagerTest, HeldScreenSendsOnePersonEverySevenFramesAfterTheInputDelay) {
    Load();
    Play();
    const long long started = frame();
    Hold();
    std::vector<long long> jumpFrames;
    std::vector<std::string> counters;
    size_t seen = 0;
    // 90 frames go well past the last jump at 48, so a jump too many from the empty queue would be
    // caught.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        auto jumps = Events("jump");
        if (jumps.size() > seen) {
            seen = jumps.size();
            jumpFrames.push_back(frame() - started);
            counters.push_back(counter());
        }
    }
    // 0.2 s of delay is 12 frames; the first jump comes in the frame after it ran out.
    EXPECT_EQ(jumpFrames, (std::vector<long long>{13, 20, 27, 34, 41, 48}));
    EXPECT_EQ(counters, (std::vector<std::string>{"5", "4", "3", "2", "1", "Done!"}));
    EXPECT_TRUE(gm().playerChars.empty());
    // Every jump moves the rest of the queue up, the new first one marked as such.
    auto steps = Events("step_forward");
    EXPECT_EQ(steps.size(), 5u + 4 + 3 + 2 + 1);
    // The steps of one jump are recorded from the front of the queue, so entry 0 is the new first
    // person and entry 1 the one behind.
    EXPECT_EQ(steps[0]["first"], true);
    EXPECT_EQ(steps[1]["first"], false);
}

TEST_F(GameplayManagerTest, PeopleMoveUpOnePlaceAfterAJump) {
    Load();
    Play();
    // A copy of the list, because the jumper leaves the live one. In the copy, index i still means
    // the same person after the jump.
    std::vector<engine::Ref<engine::GameObject>> queue = gm().playerChars;
    std::vector<glm::vec3> before;
    for (auto& p : queue)
        before.push_back(p->transform().localPosition);
    // Uses up the input delay of 0.2 s, so that the hold below makes its jump in the very next
    // frame.
    Frames(12);
    Hold();
    Frames(1);
    Release();
    ASSERT_EQ(Events("jump").size(), 1u);
    Frames(10);  // the steps (0.075 s) are over
    // Starts at 1, as person 0 has jumped away. Each of the others must now stand where the one
    // ahead of it stood before.
    for (size_t i = 1; i < queue.size(); ++i) {
        glm::vec3 now = queue[i]->transform().localPosition;
        EXPECT_NEAR(now.x, before[i - 1].x, 1e-4f) << "person " << i;
        EXPECT_NEAR(now.y, before[i - 1].y, 1e-4f) << "person " << i;
    }
}

TEST_F(GameplayManagerTest, HoldingOutsidePlayMakesNoJump) {
    for (GameState state :
         {GameState::MainMenu, GameState::DeadStage, GameState::WinStage, GameState::LevelMenu}) {
        // A test body gets one SetUp from the framework, so each state after that needs its own
        // rebuilt world. The last one is torn down by the framework.
        TearDown();
        SetUp();
        Load();
        Play();
        // The input delay must be over before the state is changed; otherwise the delay, and not
        // the state, could be what holds the jump back.
        Frames(13);
        gm().SetGameState(state);
        Hold();
        Frames(30);
        EXPECT_TRUE(Events("jump").empty()) << ToString(state);
    }
}

TEST_F(GameplayManagerTest, MarksCountTheDeathsAndTheLastAllowedOneLosesTheLevel) {
    Load();
    Play();
    const size_t waiting = gm().playerChars.size();
    auto* vcam = scene->FindWithTag("MainVCAM")->GetComponent<engine::VirtualCamera>();
    // Gives the camera somebody to follow, so that the check after the loss cannot pass merely
    // because nothing was ever set.
    vcam->follow = &gm().playerChars.back()->transform();
    auto colours = [&] {
        std::vector<bool> red;
        for (auto& mark : marks().children())
            red.push_back(mark->GetComponent<engine::Image>()->color == engine::Color::Red());
        return red;
    };
    KillOne(0);
    EXPECT_EQ(gm().loseCondition(), 2);
    // One frame in, the mark is still near its starting scale of 2; after the 30 frames in all it
    // must be back at exactly 1.
    Frames(1);
    EXPECT_GT(marks().children()[0]->transform().localScale.x, 1.5f) << "the mark pops from 2x";
    Frames(29);
    EXPECT_EQ(colours(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(marks().children()[0]->transform().localScale, glm::vec3(1.0f));
    KillOne(1);
    Frames(30);
    EXPECT_EQ(colours(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(gm().gameState, GameState::InGame);
    // No frame runs between this death and the checks, so the loss has to happen inside the call
    // itself.
    KillOne(2);
    EXPECT_EQ(gm().loseCondition(), 0);
    EXPECT_EQ(gm().gameState, GameState::DeadStage);
    EXPECT_EQ(Events("lose").size(), 1u);
    EXPECT_EQ(Effects().back(), "LevelFail");
    KillOne(3);  // after the loss: changes nothing
    EXPECT_EQ(gm().loseCondition(), 0);

    auto deaths = Events("death");
    ASSERT_EQ(deaths.size(), waiting) << "three in play, then the rest collapse at the loss";
    for (size_t i = 0; i < deaths.size(); ++i) {
        // The first three deaths came from the test and used up the allowance. The others follow
        // from the loss and are not counted, which is why loseCondition stays at 0 and does not go
        // negative.
        EXPECT_EQ(deaths[i]["cause"], i < 3 ? "trap" : "lost") << i;
        EXPECT_EQ(deaths[i]["counted"], i < 3) << i;
    }
    EXPECT_FALSE(vcam->follow) << "the main camera stops following at the loss";

    // The fail screen is asked for one second after the loss.
    Frames(59);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    EXPECT_EQ(colours(), (std::vector<bool>{true, true, true}));
    Frames(1);
    EXPECT_EQ(ui().guiActiveState, UIState::FailLevel);
    EXPECT_EQ(Events("ui_state").back()["to"], "FailLevel");
    EXPECT_TRUE(ui().lastRequest.usingFillObject);
}

TEST_F(GameplayManagerTest, WinPlaysConfettiAndAsksForTheSuccessScreenWithTheCoins) {
    Load();
    Play();
    // A known item is set here so that the success screen's request can be checked for carrying
    // it.
    RootManager::adManager->currentUnlockItem = ShopItem(3, ItemType::Skin);
    gm().GainCoin({100, 200, 0});
    gm().GainCoin({100, 200, 0});
    gm().RunWinStage();
    gm().RunWinStage();  // a later landing changes nothing
    EXPECT_EQ(Effects(), (std::vector<std::string>{"LevelSuccess"})) << "played once";
    KillOne();  // nor does a death after the win
    EXPECT_EQ(gm().gameState, GameState::WinStage);
    EXPECT_EQ(Events("win").size(), 1u);
    EXPECT_TRUE(gm().confettiVfx()->isPlaying());
    // The death after the win took nothing from the three allowed.
    EXPECT_EQ(gm().loseCondition(), 3);

    gm().bonusMultiplier = 2.0f;  // read when the screen is asked for
    // As with the loss, the screen comes exactly 60 frames later. The multiplier changed during
    // the wait must still reach the request.
    Frames(59);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    Frames(1);
    EXPECT_EQ(ui().guiActiveState, UIState::SuccessLevel);
    const auto& r = ui().lastRequest;
    EXPECT_EQ(r.uiState, UIState::SuccessLevel);
    EXPECT_EQ(r.collectedCoinAmount, 2);
    EXPECT_FLOAT_EQ(r.multiplierAmount, 2.0f);
    EXPECT_FALSE(r.usingFillObject);
    EXPECT_FLOAT_EQ(r.fillPercentEnd, 0.0f);
    ASSERT_TRUE(r.fillObject);
    EXPECT_EQ(*r.fillObject, ShopItem(3, ItemType::Skin));
}

TEST_F(GameplayManagerTest, GainCoinCountsStoresAndRaisesTheCounter) {
    store->SetInt("coin", 10);
    Load();
    Play();
    // Read before the coin is gained, so that the test checks a rise by one and does not depend on
    // what the label showed at first.
    const std::string labelBefore = coinLabel();
    gm().GainCoin({120, 340, 5});
    EXPECT_EQ(gm().numCoins, 1);
    EXPECT_EQ(prefs().coins(), 11);
    EXPECT_EQ(store->GetInt("coin"), 11);
    // The two spans make 1.25 s, or 75 frames; five more leave room for rounding.
    Frames(80);  // the counter waits 0.625 s, then counts for 0.625 s
    EXPECT_EQ(coinLabel(), std::to_string(std::stoi(labelBefore) + 1));
}

// Each coin is stored the moment it is gained, so the end of the session may pay only what the
// multiplier adds, in whole coins and never less than zero. For 2.5 x 3 that is 7.5 less the 3
// already stored, 4.5, paid as 4; for 1.9 x 1 the extra of 0.9 pays nothing, and 0.5 x 3 takes
// nothing back.
TEST_F(GameplayManagerTest, EndSessionAddsOnlyTheMultipliersExtraAndClearsTheLevel) {
    struct Case {
        float multiplier;
        int coins;
        int bonus;
    };
    for (Case c : {Case{1.0f, 3, 0}, Case{2.5f, 3, 4}, Case{0.5f, 3, 0}, Case{3.0f, 0, 0},
                   Case{1.9f, 1, 0}, Case{1.9f, 10, 9}}) {
        // Each case needs a fresh world, because the session before it has ended and its coins are
        // in the store.
        TearDown();
        SetUp();
        Load();
        Play();
        for (int i = 0; i < c.coins; ++i)
            gm().GainCoin({});
        gm().RunWinStage();
        gm().bonusMultiplier = c.multiplier;
        // Taken after the coins were gained, so the difference measured below is the bonus alone.
        const int before = prefs().coins();
        // Kept because EndSession empties gm().world, while the object itself lives on until the
        // frame ends.
        engine::GameObject* level = gm().world.get();
        gm().EndSession();
        EXPECT_EQ(prefs().coins() - before, c.bonus) << c.multiplier << " x " << c.coins;
        EXPECT_EQ(gm().numCoins, 0);
        EXPECT_EQ(gm().bonusMultiplier, 1.0f);
        EXPECT_EQ(gm().gameState, GameState::MainMenu);
        EXPECT_FALSE(gm().isLevelReady());
        EXPECT_FALSE(gm().world);
        EXPECT_FALSE(gm().confettiVfx()->isPlaying());
        // The reference is made while the object still exists and empties itself when it is
        // destroyed. The plain pointer could not be tested after the frame.
        engine::Ref<engine::GameObject> gone(level);
        Frames(1);
        EXPECT_FALSE(gone) << "the level is destroyed at the end of the frame";
    }
}

TEST_F(GameplayManagerTest, ALevelsCoinMultiplierIsItsBonusUntilTheLevelEnds) {
    store->SetInt("level", 4);  // x3
    Load();
    Play();
    EXPECT_EQ(gm().bonusMultiplier, 3.0f);
    gm().GainCoin({0, 0, 0});
    gm().GainCoin({0, 0, 0});
    gm().RunWinStage();
    gm().EndSession();
    // Two coins were stored when gained, and the end of the session adds 2 x 3 - 2 = 4.
    EXPECT_EQ(store->GetInt("coin"), 6) << "two coins, paid three times";
    EXPECT_EQ(gm().bonusMultiplier, 1.0f);
    gm().SetupGame(1);
    EXPECT_EQ(gm().bonusMultiplier, 1.0f) << "the first level pays its coins once";
}

TEST_F(GameplayManagerTest, RivalsStartFourToSevenSecondsApart) {
    store->SetInt("level", 3);  // the third template has two rivals
    Load();
    ASSERT_EQ(gm().enemyChars.size(), 2u);
    Play();
    auto* first = gm().enemyChars[0]->GetComponent<Enemy>();
    auto* second = gm().enemyChars[1]->GetComponent<Enemy>();
    const double t0 = scene->clock().time;
    std::vector<double> starts;
    // Two gaps of at most 7 s fit into these 15 s. The loop ends as soon as both starts are noted.
    for (int i = 0; i < 60 * 15 && starts.size() < 2; ++i) {
        Frames(1);
        // The rivals start in list order, so the second is not watched until the first has
        // started.
        Enemy* next = starts.empty() ? first : second;
        if (next->climbStarted()) starts.push_back(scene->clock().time - t0);
    }
    ASSERT_EQ(starts.size(), 2u);
    // The second gap is counted from the first rival's start, not from the start of play, as each
    // wait begins when the one before it is over.
    for (double gap : {starts[0], starts[1] - starts[0]}) {
        double whole = std::round(gap);
        EXPECT_GE(whole, 4.0);
        EXPECT_LE(whole, 7.0);
        // A start is noticed at the end of its frame, so the measured gap may be off by about a
        // frame; one and a half are allowed.
        EXPECT_NEAR(gap, whole, 1.5 / 60) << "a whole number of seconds, to the frame";
    }
    EXPECT_FLOAT_EQ(first->runSpeed(), 1.0f);
}

TEST_F(GameplayManagerTest, ARivalDestroyedBeforeItsStartIsSkipped) {
    store->SetInt("level", 3);
    Load();
    Play();
    // A copy of the reference, which empties when the rival is destroyed and so can be checked at
    // the end.
    engine::Ref<engine::GameObject> rival = gm().enemyChars[0];
    scene->Destroy(rival.get());
    // Covers both waits at their longest, 7 s each. The rival behind the destroyed one must still
    // get its start.
    Frames(60 * 15);
    EXPECT_FALSE(rival);
    EXPECT_TRUE(gm().enemyChars[1]->GetComponent<Enemy>()->climbStarted());
}

TEST_F(GameplayManagerTest, LosingMakesTheRivalsDance) {
    store->SetInt("level", 3);  // two deaths allowed
    Load();
    Play();
    KillOne(0);
    KillOne(1);
    ASSERT_EQ(gm().gameState, GameState::DeadStage);
    for (auto& rival : gm().enemyChars)
        EXPECT_TRUE(rival->GetComponent<Enemy>()->isDancing());
}

TEST_F(GameplayManagerTest, MissingTemplateStopsTheSetUpAndPlayCannotStart) {
    Load();
    Play();
    Frames(10);  // the level map has faded out, so the main menu's entrance runs again
    gm().RunWinStage();
    gm().EndSession();
    ui().SetUIState(UIState::MainMenu);  // as the end screen does when it is left
    Frames(1);
    std::vector<std::string> errors;
    // The sink is replaced just around the set-up, so that the one expected error is not mixed
    // with others. It has to be put back before the test returns, because the lambda writes to a
    // local vector.
    auto old = engine::Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    gm().SetupGame(99);
    engine::Log::SetSink(old);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "level template 99 is not set up: ...no file found - please check the "
              "configuration (missing template \"Prefabs/Levels/Level99\")");
    EXPECT_FALSE(gm().world);
    EXPECT_FALSE(gm().isLevelReady());
    // With the menu settled, the failed set-up is the one reason left for StartGame to refuse.
    UntilMainMenu();
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::MainMenu) << "nothing to play after a failed set-up";
}

TEST_F(GameplayManagerTest, ABehaviourCreatedMidLevelFindsAllSevenManagers) {
    Load();
    // Added while a level is already in place, long after the managers registered themselves.
    auto* late = gm().world->AddChild(std::make_unique<engine::GameObject>("late"))
                     ->AddComponent<CharMovement>();
    // The new behaviour picks up its manager fields when it starts, which takes a frame.
    Frames(1);
    EXPECT_EQ(late->levelManager, RootManager::levelManager);
    EXPECT_EQ(late->uiManager, RootManager::uiManager);
    EXPECT_EQ(late->audioManager, RootManager::audioManager);
    EXPECT_EQ(late->animManager, RootManager::animManager);
    EXPECT_EQ(late->gameplayManager, RootManager::gameplayManager);
    EXPECT_EQ(late->shopManager, RootManager::shopManager);
    EXPECT_EQ(late->adManager, RootManager::adManager);
    EXPECT_TRUE(RootManager::Missing().empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The real resources with two broken level templates beside them.
class BadLevelTest : public GameplayManagerTest {
  protected:
    // Runs once before the first test of the group, so the resources are copied a single time. The
    // process id keeps test runs going on at the same time apart, and a folder left under the same
    // name is cleared first.
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / ("railleap-badlevels-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(engine::Resources::DefaultRoot(), root, fs::copy_options::recursive);
        // The smallest train a level may have: one wagon.
        const std::string train =
            R"({"name": "Train", "components": [{"type": "Train", "cars": [{}]}]})";
        // Level 8 has no LevelSettings at all. The stream is a temporary that closes at the end of
        // the statement, so the file is complete before any test loads it.
        std::ofstream(root / "Prefabs/Levels/Level8.json")
            << R"({"name": "Level8", "children": [{"name": "P", "tag": "Player"}, )" << train
            << "]}";
        // Level 9 has the settings, but allows no death.
        std::ofstream(root / "Prefabs/Levels/Level9.json")
            << R"({"name": "Level9", "components": [{"type": "LevelSettings", "deathCount": 0}],
                  "children": [{"name": "P", "tag": "Player",
                                "components": [{"type": "CharMovement"}]}, )"
            << train << "]}";
        // Level 10 pairs a multiplier below 1 with a valid death count, to show that one bad value
        // does not discard the other.
        std::ofstream(root / "Prefabs/Levels/Level10.json")
            << R"({"name": "Level10", "components": [{"type": "LevelSettings", "deathCount": 2,
                                                      "coinMultiplier": 0.5}],
                  "children": [{"name": "P", "tag": "Player"}, )"
            << train << "]}";
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root); }
    void SetUp() override {
        // The base comes first, as it sets up the store and the trace. The root must be switched
        // before a test calls Load, which reads the scene and its templates from it.
        GameplayManagerTest::SetUp();
        ASSERT_TRUE(engine::Resources::SetRoot(root));
        previous = engine::Log::SetSink([this](std::string_view m) { errors.emplace_back(m); });
    }
    void TearDown() override {
        // The sink refers to this fixture and must be gone before the fixture is. The scene is
        // then torn down, and last the normal root comes back for the tests of other groups.
        engine::Log::SetSink(previous);
        GameplayManagerTest::TearDown();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    }
    // Static, because the functions that create and remove the folder run without a fixture
    // object.
    static inline std::filesystem::path root;
    engine::Log::Sink previous;
    std::vector<std::string> errors;
};

TEST_F(BadLevelTest, LevelWithoutAllowedDeathsIsReportedAndAllowsOne) {
    struct Case {
        int level;
        std::string message;
    };
    for (const Case& c : {Case{8, "Prefabs/Levels/Level8: the root has no LevelSettings"},
                          Case{9,
                               "Prefabs/Levels/Level9: LevelSettings.deathCount must be at "
                               "least 1, not 0"}}) {
        TearDown();
        SetUp();
        Load();
        // Drops whatever Load logged, so that the count below covers this set-up alone.
        errors.clear();
        gm().SetupGame(c.level);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_EQ(gm().loseCondition(), 1);
        // The first level loaded by Load left three marks, and destroyed objects stay among the
        // children until the frame ends. The one new mark stands for the single death allowed in
        // place of the missing or zero count.
        EXPECT_EQ(gm().deathCountUi()->children().size(), 3u + 1u)
            << "one new mark beside the old ones that go at the end of the frame";
    }
    // With the one allowed death, the first death loses.
    Frames(1);
    // Plays on in the world of the last case, level 9, after a frame that clears the old marks
    // away.
    Play();
    gm().TryLose();
    EXPECT_EQ(gm().gameState, GameState::DeadStage);
}

TEST_F(BadLevelTest, ACoinMultiplierBelowOneIsReportedAndPaysTheCoinsOnce) {
    Load();
    errors.clear();
    // The file's 0.5 is replaced by 1, while the death count of 2 from the same component is kept.
    gm().SetupGame(10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Prefabs/Levels/Level10: LevelSettings.coinMultiplier must be from 1"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(gm().bonusMultiplier, 1.0f);
    EXPECT_EQ(gm().loseCondition(), 2) << "the rest of the settings hold";
}

// Without the death mark the first set-up fails before placing the level: one line names
// the mark, no level object is in the scene, and play cannot start.
TEST_F(BadLevelTest, AMissingDeathMarkLeavesNoHalfBuiltLevel) {
    namespace fs = std::filesystem;
    const fs::path mark = root / "Prefabs/UI/X.json", aside = root / "X.json.aside";
    fs::rename(mark, aside);
    // Puts the file back when the test ends, also when a failed ASSERT returns early. The folder
    // is shared by the whole group, so the other tests would miss the mark otherwise.
    struct Restore {
        fs::path from, to;
        ~Restore() { fs::rename(from, to); }
    } restore{aside, mark};

    // The mark must be out of the way before this, as the first level is set up within Load.
    Load();
    std::vector<std::string> setups;
    // Other errors may be logged during Load; the failed set-up itself must be reported exactly
    // once.
    for (const auto& e : errors)
        if (e.find("is not set up") != std::string::npos) setups.push_back(e);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0],
              "level template 1 is not set up: ...no file found - please check the "
              "configuration (missing template \"Prefabs/UI/X\")");
    EXPECT_FALSE(gm().world);
    EXPECT_FALSE(gm().isLevelReady());
    // Searched by name in the scene itself, since an empty gm().world would not reveal a level
    // object left behind.
    EXPECT_EQ(scene->Find("Level1"), nullptr);
    EXPECT_TRUE(Events("level_setup").empty());
    UntilMainMenu();
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::MainMenu);
}

}  // namespace
}  // namespace game
