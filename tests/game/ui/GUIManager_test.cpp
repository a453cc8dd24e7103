/*
 * Drives the interface of a loaded scene through state requests, button clicks and direct calls,
 * and checks named objects, labels, stored settings and traced events at chosen frames. A frame is
 * 1/60 s, so many tests stop one frame before a change is due, check that it has not happened, and
 * step once more. State requests are dropped while a transition runs, which is why tests first
 * wait for the main menu or for play to settle. GUIManagerAccess opens the few members that the
 * public interface does not offer. Settings and the level live in `store`, which outlasts a scene
 * and so carries over a simulated restart.
 */
#include "game/ui/GUIManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioEngine.h"
#include "engine/motion/Tween.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameWorld.h"
#include "game/data/TransformExtensions.h"
#include "game/rewards/BestAdManager.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/GUIManagerAccess.h"
#include "game/ui/PopUpController.h"
#include "game/ui/UITransition.h"
#include "game/ui/UiFind.h"

namespace game {
namespace {

// Finds interface objects by name below the GUI manager's object, anew at each call, so the
// helpers hold no pointers into a scene that a test has torn down.
class GUIManagerTest : public testing::GameWorld {
  protected:
    engine::GameObject* Find(std::string_view name) const {
        return FindUiObject(ui().gameObject(), name);
    }
    template <class T>
    T& Get(std::string_view name) const {
        // The name must exist and its object must carry a T. The returned reference is good only
        // as long as that object lives.
        engine::GameObject* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<T>();
    }
    engine::Text& coinLabel() const { return Get<engine::Text>("CollectibleText"); }
    // Counts direct children of the interface object alone, since that is where the coins are
    // placed; each name match adds 1 to the sum.
    int FlyingCoins() const {
        int n = 0;
        for (const auto& c : ui().gameObject().children())
            n += c->name == "FlyingCoin";
        return n;
    }
};

TEST_F(GUIManagerTest, TheMainMenuSettlesWhenTheLevelMapHasFadedInAndRefusesChangesMeanwhile) {
    Load();  // two frames: the request came in the first
    EXPECT_EQ(ui().guiActiveState, UIState::Preload);
    EXPECT_TRUE(ui()._isTransition);
    // Both requests and StartGame must leave no trace: lastRequest still names the first request,
    // and the single ui_state event later shows that nothing was queued up.
    ui().SetUIState(UIState::MainMenu);  // dropped: the level map is still fading in
    ui().SetUIState(UIState::InGame);
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::MainMenu) << "no start before the menu settles";
    EXPECT_EQ(ui().lastRequest.uiState, UIState::MainMenu);
    UntilMainMenu();
    ASSERT_EQ(Events("ui_state").size(), 1u);
    // 0.25 s is 15 frames, and the fade begins in frame 1, which gives 16.
    EXPECT_EQ(Events("ui_state")[0]["frame"], 16) << "0.25 s after the first frame";
    for (const char* shown : {"LevelsSection", "ControllerSection", "CollectibleSection",
                              "MuteButton(Clone)", "HapticButton(Clone)"}) {
        engine::GameObject* o = Find(shown);
        // Falls back to the name without its "(Clone)" ending, so "MuteButton(Clone)" is looked up
        // again as "MuteButton". A name without a bracket is simply searched a second time,
        // because substr up to npos keeps all of it.
        if (!o) o = Find(std::string_view(shown).substr(0, std::string_view(shown).find('(')));
        ASSERT_NE(o, nullptr) << shown;
        EXPECT_TRUE(o->activeInHierarchy()) << shown;
    }

    // Play: with GameType None the interface settles at once; the map hides at 0.125 s and
    // the hint, after its own fade, at 0.25 s.
    gm().StartGame();
    EXPECT_EQ(ui().guiActiveState, UIState::InGame);
    EXPECT_FALSE(ui()._isTransition);
    EXPECT_FALSE(Find("MuteButton")->activeSelf());
    // 0.125 s is 7.5 frames: after 7 both sections must still show, and the eighth passes the
    // mark.
    Frames(7);
    EXPECT_TRUE(Find("LevelsSection")->activeSelf());
    EXPECT_TRUE(Find("ControllerSection")->activeSelf());
    Frames(1);
    EXPECT_FALSE(Find("LevelsSection")->activeSelf()) << "hidden at 0.125 s";
    EXPECT_FALSE(Find("ControllerSection")->activeSelf()) << "by the level map's skull fade";
    EXPECT_TRUE(Find("CollectibleSection")->activeSelf()) << "the counter stays for the run";
    // Brings the total to 15 frames, which is 0.25 s. Kill then finds no tween left under that id
    // and returns 0.
    Frames(7);
    EXPECT_EQ(engine::Tween::Kill("HoldToPlayAnimSeq"), 0) << "the hint's loops end at 0.25 s";
}

TEST_F(GUIManagerTest, PreloadAndLevelMenuAreRefusedAndChangeOnlyTheLevelRead) {
    Load();
    UntilMainMenu();
    // Stores a level that differs from the 1 put into the manager before each attempt. Finding 7
    // there after the exception proves that the level is read before the state is checked.
    store->SetInt(PlayerPreferences::LEVEL, 7);
    for (UIState bad : {UIState::Preload, UIState::LevelMenu, static_cast<UIState>(42)}) {
        GUIManagerAccess::currentLevel(ui()) = 1;
        try {
            ui().SetUIState(bad);
            // A request that returns normally must fail the test; without this line the catch
            // block would be skipped and nothing would be noticed.
            ADD_FAILURE() << "accepted " << static_cast<int>(bad);
        } catch (const std::out_of_range& e) {
            // The message has to name both the argument and the refused number, so that a log line
            // is enough to find the bad request.
            EXPECT_NE(std::string(e.what()).find("uiState"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(std::to_string(static_cast<int>(bad))),
                      std::string::npos);
        }
        EXPECT_EQ(GUIManagerAccess::currentLevel(ui()), 7) << "the level is read first";
    }
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    EXPECT_EQ(ui().lastRequest.uiState, UIState::MainMenu);
    // The map is still shown: a main menu again runs no entrance and settles nothing.
    ui().SetUIState(UIState::MainMenu);
    // No transition may begin, since no entrance would run to end it, and the interface would then
    // refuse later requests. The event count stays at 1 for the same reason.
    EXPECT_FALSE(ui()._isTransition);
    EXPECT_EQ(Events("ui_state").size(), 1u);
}

TEST_F(GUIManagerTest, TheNormalProgressSectionSettlesPlayAfterItsFade) {
    Load();
    UntilMainMenu();
    // Set before the request because the game type decides how play settles: with None it is
    // immediate, with Normal it waits for the progress section's fade.
    ui().GameType = GameType::Normal;
    store->SetInt(PlayerPreferences::LEVEL, 3);
    ui().SetUIState(UIState::InGame);
    EXPECT_TRUE(ui()._isTransition);
    EXPECT_NE(ui().guiActiveState, UIState::InGame);
    EXPECT_EQ(FindUiObject(*Find("CurrentLevelBox"), "Label")->GetComponent<engine::Text>()->text,
              "3");
    // 0.55 s is 33 frames: 32 leave the transition running and the next one ends it.
    Frames(32);
    EXPECT_TRUE(ui()._isTransition);
    Frames(1);
    EXPECT_EQ(ui().guiActiveState, UIState::InGame) << "0.55 s after play starts";
    EXPECT_FALSE(ui()._isTransition);
}

TEST_F(GUIManagerTest, TheTogglesStartOnAndTheirSettingsSurviveARestart) {
    Load();
    UntilMainMenu();
    EXPECT_TRUE(Find("MuteButton")->activeSelf());
    EXPECT_TRUE(FindUiObject(*Find("MuteButton"), "On")->activeSelf());
    EXPECT_FALSE(FindUiObject(*Find("MuteButton"), "Off")->activeSelf());
    EXPECT_TRUE(FindUiObject(*Find("HapticButton"), "On")->activeSelf());
    EXPECT_FLOAT_EQ(engine::AudioEngine::volume(), 1.0f);
    EXPECT_TRUE(store->Has(PlayerPreferences::SOUND_MUTED));
    // The fallback of -1 tells a stored 0 from a missing key, so this proves that the defaults are
    // really written on the first start.
    EXPECT_EQ(store->GetInt(PlayerPreferences::SOUND_MUTED, -1), 0);
    EXPECT_EQ(store->GetInt(PlayerPreferences::HAPTIC_MUTED, -1), 0);

    // The only haptic pulse is the mute button's, while haptics are on.
    engine::Haptics::ResetCount();
    ui().muteButton->Click();
    EXPECT_EQ(engine::Haptics::pulseCount(), 1);
    EXPECT_FLOAT_EQ(engine::AudioEngine::volume(), 0.0f);
    ui().hapticButton->Click();
    EXPECT_FALSE(gm().isHapticsEnabled);
    // These two clicks turn the sound on and off again without a pulse. The sound ends up muted
    // after three clicks in all, which is the state the restart must bring back.
    ui().muteButton->Click();
    ui().muteButton->Click();
    EXPECT_EQ(engine::Haptics::pulseCount(), 1) << "no pulse with haptics off";
    EXPECT_EQ(gm().gameState, GameState::MainMenu) << "a toggle starts no level";

    // Quit and start again on the same store.
    scene.reset();
    PlayerPreferences::DropInstance();
    // The volume belongs to the audio engine and not to the scene, so it would still be 0 here.
    // Raising it first means that the 0 found after Load comes from the stored setting.
    engine::AudioEngine::SetVolume(1.0f);
    Load();
    EXPECT_TRUE(FindUiObject(*Find("MuteButton"), "Off")->activeSelf());
    EXPECT_FALSE(FindUiObject(*Find("MuteButton"), "On")->activeSelf());
    EXPECT_TRUE(FindUiObject(*Find("HapticButton"), "Off")->activeSelf());
    EXPECT_FLOAT_EQ(engine::AudioEngine::volume(), 0.0f);
    EXPECT_FALSE(ui().isHapticOn);
    // Puts the shared volume back for tests that run later in the same process.
    engine::AudioEngine::SetVolume(1.0f);
}

TEST_F(GUIManagerTest, CoinsCountAfterTheirDelayAndFlyToTheCounter) {
    Load();
    UntilMainMenu();
    engine::Text& label = coinLabel();
    // The count starts from the number on the label, not from the stored balance: 10 plus 2 passes
    // 11 and ends at 12.
    label.text = "10";
    ui().AddCollectibleToUI(2, 0, 1, true, false, {100, 200, 0}, 0);
    EXPECT_EQ(FlyingCoins(), 0) << "no icons asked for";
    Frames(45);  // in the middle of the count (0.625 s delay, 0.625 s count)
    EXPECT_EQ(label.text, "11");
    ui().AddCollectibleToUI(5, 0, 1, true, false, {100, 200, 0}, 0);
    EXPECT_EQ(label.text, "12") << "a running count jumps to its end first";
    // 37 frames are 0.617 s, just inside the 0.625 s delay. The 40 frames after that reach 1.283
    // s, past the end of the count at 1.25 s.
    Frames(37);
    EXPECT_EQ(label.text, "12") << "waits 0.625 s";
    Frames(40);
    EXPECT_EQ(label.text, "17");

    // One coin gained in play: from 100 px above its point, at scale 0.75 at once, straight
    // to the counter's icon in 0.65 s, which then pops.
    engine::GameObject& icon = *Find("CollectibleIcon");
    // Taken before the coin starts and used as the far end of its path.
    const glm::vec2 target = engine::ScreenPositionOf(icon);
    ui().AddCollectibleToUI(1, 0, 1, false, false, {200, 300, 0}, 1, true);
    ASSERT_EQ(FlyingCoins(), 1);
    engine::GameObject* coin = nullptr;
    for (const auto& c : ui().gameObject().children())
        if (c->name == "FlyingCoin") coin = c.get();
    Frames(1);
    EXPECT_NEAR(coin->transform().localScale.x, 0.75f, 1e-4);
    glm::vec2 at = engine::ScreenPositionOf(*coin);
    // The start is (200, 300 + 100) = (200, 400). After one frame the coin must be nearer to it
    // than the counter is, so it cannot have jumped to its goal.
    EXPECT_LT(glm::distance(at, glm::vec2(200, 400)), glm::distance(target, glm::vec2(200, 400)));
    // 0.65 s is 39 frames. With the one before, this is frame 39, when the coin still exists and
    // the icon is at rest; frame 40 brings the pop and frame 41 removes the coin.
    Frames(38);
    EXPECT_EQ(FlyingCoins(), 1);
    EXPECT_NEAR(icon.transform().localScale.x, 1.0f, 1e-4) << "no pop before it arrives";
    Frames(1);
    EXPECT_GT(icon.transform().localScale.x, 1.0f) << "the counter pops on arrival";
    Frames(1);
    EXPECT_EQ(FlyingCoins(), 0) << "the coin is gone";

    // The end screen's burst: 40 coins spread, pause, then fly.
    ui().AddCollectibleToUI(40, -175, 1.25f, true, true, {}, 40, false);
    // All 40 coins exist from the call on, even though they spread and pause before flying. 90
    // frames, 1.5 s, must be enough for the whole burst.
    EXPECT_EQ(FlyingCoins(), 40);
    Frames(90);
    EXPECT_EQ(FlyingCoins(), 0);
}

// The counter writes coins as the shop does, in groups of three digits, and counts on
// from a grouped number.
TEST_F(GUIManagerTest, TheCoinCounterGroupsItsDigitsAsTheShopDoes) {
    store->SetInt(PlayerPreferences::COIN, 18000);
    Load();
    UntilMainMenu();
    EXPECT_EQ(coinLabel().text, "18,000") << "the stored balance at the start";
    // 18,000 plus 1,005 is 19,005. A count that stopped reading the label at its comma would start
    // from 18 and miss this.
    ui().AddCollectibleToUI(1005, 0, 1, true, false, {100, 200, 0}, 0);
    Frames(90);
    EXPECT_EQ(coinLabel().text, "19,005");
    ui().UpdateCoinText(1234567);
    EXPECT_EQ(coinLabel().text, "1,234,567");
    // The minus sign must not count as a digit when the groups are cut, so it stays directly in
    // front of the 1.
    ui().UpdateCoinText(-1200);
    EXPECT_EQ(coinLabel().text, "-1,200");
}

TEST_F(GUIManagerTest, TheCoinTextFollowsTheStoreOnlyWhileTheCounterShows) {
    Load();
    UntilMainMenu();
    ui().UpdateCoinText(250);
    EXPECT_EQ(coinLabel().text, "250");
    // With the section hidden, the update to 99 must leave the label alone, so the old 250 is
    // still there.
    Find("CollectibleSection")->SetActive(false);
    ui().UpdateCoinText(99);
    EXPECT_EQ(coinLabel().text, "250");
}

// The level map for four levels: which boxes are passed, which one pulses, which keys show.
TEST_F(GUIManagerTest, TheLevelMapShowsTheGroupOfFiveAroundTheLevel) {
    // One expected picture of the map. The current box is the level's place in its group of five,
    // so level 7 is box 2 of 6 to 10, and the progress is 20 for each box already passed: 20 for
    // level 7, 40 for level 8. Keys belong to boxes 2 and 4 and vanish once their box is passed,
    // so level 8 on box 3 shows key 4 alone.
    struct Case {
        int level;
        std::vector<std::string> labels;
        int current;
        std::vector<int> keys;
        bool skullPulses;
        float progress;
    };
    const Case cases[] = {
        {1, {"1", "2", "3", "4", "5"}, 1, {2, 4}, false, 0},
        {5, {"1", "2", "3", "4", "5"}, 5, {}, true, 80},
        {7, {"6", "7", "8", "9", "10"}, 2, {2, 4}, false, 20},
        {8, {"6", "7", "8", "9", "10"}, 3, {4}, false, 40},
    };
    Load();
    UntilMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level is changed in the store while the map is up. It takes effect when the map is
        // shown again, hence the trip through play and back.
        store->SetInt(PlayerPreferences::LEVEL, c.level);
        ui().SetUIState(UIState::InGame);  // play, then back to the main menu
        // Longer than the 0.25 s that the map and the hint take to leave, so the main menu starts
        // from a hidden map and runs its entrance.
        Frames(20);
        ui().SetUIState(UIState::MainMenu);
        // About 15 frames go to the entrance and the rest to the pulse, so the current box is
        // visibly larger than 1 when it is measured.
        Frames(30);  // half way through the pulse
        ASSERT_EQ(ui().guiActiveState, UIState::MainMenu);
        for (int i = 1; i <= 5; ++i) {
            engine::GameObject& box = *Find("LevelBox" + std::to_string(i));
            EXPECT_EQ(box.GetComponentInChildren<engine::Text>()->text, c.labels[i - 1]);
            const auto& sprite = box.GetComponent<engine::Image>()->sprite;
            const float s = box.transform().localScale.x;
            if (i < c.current) {
                EXPECT_EQ(sprite.path(), "Canvas/levelCompleted") << i;
                EXPECT_FLOAT_EQ(s, 0.85f) << i;
            } else if (i > c.current) {
                EXPECT_EQ(sprite.path(), "Canvas/levelNext") << i;
                EXPECT_FLOAT_EQ(s, 1.0f) << i << ": no pulse left from an earlier showing";
            } else {
                EXPECT_EQ(sprite.path(), "Canvas/levelCurrent");
                EXPECT_GT(s, 1.0f) << "the current box pulses";
            }
        }
        for (int k = 1; k <= 4; ++k) {
            // A key that is not due is made transparent and not switched off, so the check reads
            // its alpha instead of activeSelf.
            float alpha = Get<engine::Image>("Level" + std::to_string(k) + "KeyIcon").color.a;
            bool shown = std::find(c.keys.begin(), c.keys.end(), k) != c.keys.end();
            EXPECT_FLOAT_EQ(alpha, shown ? 1.0f : 0.0f) << "key " << k;
        }
        // The skull shrinks below its normal size only when the group's fifth box is the current
        // one.
        EXPECT_EQ(Find("Level5SkullIcon")->transform().localScale.x < 1.0f, c.skullPulses);
        EXPECT_FLOAT_EQ(Get<engine::Slider>("LevelProgress").value(), c.progress);
    }
}

TEST_F(GUIManagerTest, APopUpSavesTheStatesItFindsAndGivesThemBack) {
    Load();
    UntilMainMenu();
    std::vector<std::string> log;
    ui().PopUp(
        "SHOP", "Buy it?", "A hat", 250, [&] { log.push_back("yes1"); },
        [&] { log.push_back("no1"); });
    ASSERT_TRUE(ui().activePopUp);
    Frames(1);  // the window starts
    EXPECT_EQ(ui().guiActiveState, UIState::LevelMenu);
    EXPECT_EQ(gm().gameState, GameState::LevelMenu);
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::LevelMenu) << "no play while a pop-up is open";

    // Refilled while open: no second opening, and only the new actions run.
    Frames(20);
    // Kept to compare with after the refill: a second PopUp call must reuse this window and not
    // create another.
    engine::GameObject* window = ui().activePopUp.get();
    // The refill must not save the states again. It would store LevelMenu, the state of the open
    // pop-up, and closing could then not return to the main menu. The scale of 1 right after it
    // shows that no second opening animation begins.
    ui().PopUp(
        "SHOP", "Sure?", "A skin", 500, [&] { log.push_back("yes2"); },
        [&] { log.push_back("no2"); }, "OK", "LATER");
    EXPECT_EQ(ui().activePopUp.get(), window);
    EXPECT_FLOAT_EQ(window->transform().localScale.x, 1.0f);
    EXPECT_EQ(FindUiObject(*window, "Price")->GetComponent<engine::Text>()->text, "500");
    auto* pc = window->GetComponent<PopUpController>();
    pc->positiveButton->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"yes2"}));
    EXPECT_TRUE(ui().activePopUp) << "a positive click keeps the window";
    // Closing runs the current negative action, so the log gains "no2" and not the replaced "no1".
    // The states come back at once, while the window itself takes another frame to go.
    ui().PopUpClose();
    EXPECT_EQ(log, (std::vector<std::string>{"yes2", "no2"}));
    EXPECT_EQ(ui().guiActiveState, UIState::MainMenu);
    EXPECT_EQ(gm().gameState, GameState::MainMenu);
    Frames(1);
    EXPECT_FALSE(ui().activePopUp);
    ui().PopUpClose();  // nothing open: nothing happens
    gm().StartGame();
    EXPECT_EQ(gm().gameState, GameState::InGame) << "play is startable again";
}

TEST_F(GUIManagerTest, ATransitionCoversRunsItsActionOnceAndGoesAway) {
    Load();
    UntilMainMenu();
    int ran = 0;
    ui().UITransition([&] { ++ran; });
    engine::GameObject* overlay = Find("UITransition");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(FindUiObject(*overlay, "Header")->GetComponent<engine::Text>()->text,
              "LEVEL COMPLETED");
    EXPECT_EQ(FindUiObject(*overlay, "Middle")->GetComponent<engine::Text>()->text,
              "Traveling to Next Island...");
    EXPECT_GE(overlay->GetComponent<UITransition>()->uiImages.size(), 3u);
    // Watches the overlay without keeping it alive, so it can be asked after the overlay has
    // destroyed itself; the raw pointer is not used from there on.
    engine::Ref<engine::GameObject> ref(overlay);
    // 0.4 s is 24 frames: after 23 the action must not have run, and the next one runs it.
    Frames(23);
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1) << "0.4 s after it starts";
    // 2.5 s after the action is 150 frames. The overlay is still there at 149 and must be gone at
    // 151.
    Frames(149);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref) << "2.5 s after the covered step";
    EXPECT_EQ(ran, 1);
}

TEST_F(GUIManagerTest, TheDimPanelFadesToHalfAndIgnoresASecondCall) {
    Load();
    UntilMainMenu();
    int done = 0;
    // The first action adds 1 and the others add 10, so `done` tells which of them ran: it must
    // stay 1, while 11 would mean that a later call got through as well.
    GUIManagerAccess::DoDim(ui(), [&] { ++done; });
    GUIManagerAccess::DoDim(ui(), [&] { done += 10; });
    Frames(16);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(Get<engine::Image>("DIMBg").color.a, 0.5f);
    GUIManagerAccess::KillDim(ui());
    // Comes while the panel is still on its way out. Were it accepted, the panel would fade in
    // again and still be active after the 16 frames.
    GUIManagerAccess::DoDim(ui(), [&] { done += 10; });  // still fading out: ignored
    Frames(16);
    EXPECT_FALSE(Find("DIMBg")->activeSelf());
    EXPECT_EQ(done, 1);
}

TEST_F(GUIManagerTest, AdCompletionsEndTheLevelAndReportItsOutcome) {
    struct Case {
        bool rewarded;
        RewardedContext context;
        bool isWin;
        int coins;
        // 12 frames are 0.2 s. Multiplying 3 coins takes 108 frames, 1.8 s, while the same case
        // with no coins ends after the short wait.
        int frames;  // until the level ends
        const char* report;
    };
    const Case cases[] = {
        {true, RewardedContext::MultiplyCoin, true, 0, 12, "success"},
        {true, RewardedContext::MultiplyCoin, true, 3, 108, "success"},
        {true, RewardedContext::ClaimItem, true, 0, 12, "success, no unlock progress"},
        {true, RewardedContext::LoseBenefit, false, 0, 12, "fail"},
        {false, RewardedContext::None, true, 0, 12, "success"},
        {false, RewardedContext::None, false, 0, 12, "fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        Load();
        Play();
        gm().numCoins = c.coins;
        ui().SetUIState(UIState::SuccessLevel);
        ASSERT_TRUE(ui().endLevelUi);
        EXPECT_EQ(ui().guiActiveState, UIState::SuccessLevel);
        // Read afresh for each case, because the store carries level and progress over from the
        // case before; only the change between before and after is compared.
        const int level = prefs().GetLevel();
        const int progress = managers().adManager->currentUnlockProgress;
        if (c.rewarded)
            ui().RewardedAdCompleted(c.context, c.isWin);
        else
            ui().InterstitialAdCompleted(c.isWin);
        // Stops one frame early to show that the level has not ended yet; the single frame after
        // it must end it.
        Frames(c.frames - 1);
        EXPECT_EQ(prefs().GetLevel(), level) << "not yet";
        Frames(1);
        EXPECT_EQ(prefs().GetLevel(), c.isWin ? level + 1 : level);
        if (c.isWin) {
            // A win raises the unlock progress, except when the player has just claimed the item
            // through a rewarded ad. Both sides are booleans, so the claimed item is also checked
            // for no rise.
            EXPECT_EQ(managers().adManager->currentUnlockProgress > progress,
                      c.context != RewardedContext::ClaimItem || !c.rewarded);
        }
        Frames(1);
        EXPECT_FALSE(ui().endLevelUi) << "the main menu removed the end screen";
        // Ends the case like a quit, so the next Load builds a new scene and reads the preferences
        // anew.
        scene.reset();
        PlayerPreferences::DropInstance();
    }
}

TEST_F(GUIManagerTest, PopTextsAndFloatingTextsAddUpOnOneLabel) {
    Load();
    UntilMainMenu();
    engine::Text& pop = Get<engine::Text>("PopUpText");
    ui().PopText("Nice", false, "#FF8000");
    EXPECT_EQ(pop.text, "Nice");
    // The green part of the colour is hexadecimal 80, which is 128 of 255, about 0.502.
    EXPECT_NEAR(pop.color.g, 128.0f / 255.0f, 1e-4);
    Frames(30);
    // With no text given, one of SuccessTexts is picked, so the check accepts any entry of that
    // list.
    ui().PopText(std::nullopt, false, "not a colour");
    EXPECT_NE(std::find(ui().SuccessTexts.begin(), ui().SuccessTexts.end(), pop.text),
              ui().SuccessTexts.end());
    EXPECT_EQ(pop.color.r, 1.0f);
    // 59 frames after the second call are 89 after the first. The full alpha shows that the second
    // call restarted the one-second hold; otherwise the fade would have begun by now.
    Frames(59);
    EXPECT_FLOAT_EQ(pop.color.a, 1.0f) << "a full second from the latest call";
    Frames(32);
    EXPECT_LT(pop.color.a, 0.01f);

    engine::Text& floating = Get<engine::Text>("CollectedAmountText");
    ui().AddFloatingText(3, 0.25f, {0, 0, 0});
    EXPECT_EQ(floating.text, "+3");
    Frames(60);
    // Comes a second after the first, while the label still shows, so the amounts add up to 6
    // instead of the label starting again at 3.
    ui().AddFloatingText(3, 0.25f, {0, 0, 0});
    EXPECT_EQ(floating.text, "+6");
    // 104 frames are 1.73 s, just short of 1.75 s after the second call, so the label must still
    // be opaque; the 23 frames that follow take it out.
    Frames(104);
    EXPECT_GT(floating.color.a, 0.99f);
    Frames(1 + 22);
    EXPECT_LT(floating.color.a, 0.01f) << "gone 1.75 s after the second";
}

TEST_F(GUIManagerTest, TheRacePositionReadsAsAnOrdinal) {
    Load();
    UntilMainMenu();
    // Chosen before play starts, since the game type decides which section the interface shows;
    // the 40 frames after that let its entrance finish.
    ui().GameType = GameType::Race;
    gm().StartGame();
    Frames(40);
    engine::Text& label = Get<engine::Text>("RaceTypeLevelText");
    // 13 must read "th" although it ends in 3, and 0 and -1 must give a suffix too instead of
    // failing.
    const std::pair<int, const char*> cases[] = {{2, "nd"},  {1, "st"}, {3, "rd"}, {13, "th"},
                                                 {21, "th"}, {0, "th"}, {-1, "th"}};
    for (auto [pos, suffix] : cases) {
        ui().UpdateRacingPos(pos);
        EXPECT_EQ(label.text,
                  "<size=55>" + std::to_string(pos) + "</size><size=9> </size>" + suffix);
    }
    // The loop ended on -1, so this is a real change and may animate the label. After 30 frames it
    // is at rest, and a repeat of the same position must not set it moving again.
    ui().UpdateRacingPos(2);
    Frames(30);
    ui().UpdateRacingPos(2);
    EXPECT_FLOAT_EQ(label.transform().localScale.x, 1.0f) << "the same text changes nothing";
}

}  // namespace
}  // namespace game
