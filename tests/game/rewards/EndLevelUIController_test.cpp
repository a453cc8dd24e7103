/*
 * Plays the end-of-level screen through its public state: labels, zones of the multiplier slider,
 * countdowns, the filling reward and the way back to the game. A test reaches the screen by
 * winning, by losing or by opening it directly with a fill, and then counts frames, 60 to the
 * second. What the screen did is read from its objects, from the trace of events and from the
 * preferences. Since the screen is built some frames after the level ends and is removed when the
 * level is left, its objects can be read only in between.
 */
#include "game/rewards/EndLevelUIController.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameWorld.h"
#include "game/data/NumberText.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopManager.h"
#include "game/ui/UiFind.h"

namespace game {

// Stands in the game namespace and not in the unnamed one below, where it would be a different
// type from the one the controller's header can name. It lets a test put the slider at an exact
// fraction without running the arrow.
struct EndLevelUIControllerAccess {
    static void Step(EndLevelUIController& c, float fraction) { c.UpdateRewardSlider(fraction); }
};

namespace {

class EndLevelUIControllerTest : public testing::GameWorld {
  protected:
    // Valid only while the screen exists: after UntilBuilt has returned and until the level is
    // left.
    EndLevelUIController& end() const { return *ui().endLevelUi; }
    // A won level with these coins and multiplier, its screen built and settled.
    void Won(int coins, float multiplier = 1.0f) {
        Load();
        Play();
        // Coins and multiplier are set after Play and before RunWinStage, because the screen takes
        // its amounts from them.
        gm().numCoins = coins;
        gm().bonusMultiplier = multiplier;
        gm().RunWinStage();
        UntilBuilt();
    }
    void Lost() {
        Load();
        Play();
        // Three deaths bring up the fail screen.
        for (int i = 0; i < 3; ++i)
            gm().Die();
        UntilBuilt();
    }
    // Up to the frame that builds the screen, once the background has darkened.
    void UntilBuilt() {
        // The pointer is tested before end() follows it, since there is no screen object at first.
        // The limit of 120 frames turns a screen that never comes into a failed check below
        // instead of an endless loop.
        for (int i = 0; i < 120 && !(ui().endLevelUi && end().UIContainer->activeSelf()); ++i)
            Frames(1);
        ASSERT_TRUE(ui().endLevelUi);
        ASSERT_TRUE(end().UIContainer->activeSelf());
    }
    // A new game on a new store, for the next case of a table.
    void Fresh() {
        // The scene goes first, so that no object of the old game is left when its preferences are
        // dropped. The new store has to be in place before the next Load reads from it, and the
        // emptied trace lets event counts start from zero.
        scene.reset();
        PlayerPreferences::DropInstance();
        store = std::make_shared<engine::MemoryStore>();
        PlayerPreferences::UseStore(store);
        trace.clear();
    }
    // A success screen opened directly, with the filling reward of this item.
    void WithFill(float from, float to, std::optional<ShopItem> item) {
        Load();
        Play();
        ShopManager::GameAvailableItem hat;
        hat.itemUID = 4;
        hat.itemName = "Straw Hat";
        // The catalogue is replaced before the screen opens, so that the screen can find the name
        // and picture of hat 4 in it.
        shopManager().availableHatItems = {hat};
        shopManager().availableSkinItems.clear();  // the hat is the only item there is
        ui().SetUIState(UIState::SuccessLevel, false, 6, 1.0f, "SKIP LEVEL?", "RETRY", true, true,
                        from, to, item);
        UntilBuilt();
    }
    ShopManager& shopManager() const { return *managers().shopManager; }
    engine::Text& Label(const engine::Ref<engine::Text>& t) const { return *t.get(); }
    // A comparison counts as 1 or 0, so the sum is the number of sounds with this name since the
    // trace was last cleared.
    int Sfx(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events("sfx"))
            n += e["name"] == name;
        return n;
    }
    engine::GameObject* Find(std::string_view name) const {
        return FindUiObject(ui().gameObject(), name);
    }
};

TEST(EndLevelNumbersTest, NumbersAreWrittenInTheScreensForms) {
    // The bounds may come in either order, and a value equal to a bound counts as between. The
    // slider's zones rest on this: a shared bound lies in both neighbours.
    EXPECT_TRUE(EndLevelUIController::IsBetween(0.3f, 0.25f, 0.45f));
    EXPECT_TRUE(EndLevelUIController::IsBetween(0.3f, 0.45f, 0.25f));
    EXPECT_TRUE(EndLevelUIController::IsBetween(0.25f, 0.25f, 0.45f));
    EXPECT_FALSE(EndLevelUIController::IsBetween(0.2f, 0.25f, 0.45f));
    struct Case {
        std::string got, want;
    };
    // The sign is not counted as a digit, so -999 gets no comma and -1234 gets one. Halves differ
    // by form: the multiplier 2.25 goes up to 2.3, while 12.5 percent goes to the even 12. The
    // largest value written is 2 to the power of 62. The percent sign stands before the number, in
    // a smaller size.
    const Case cases[] = {
        {NumberText::N0(0), "0"},
        {NumberText::N0(12), "12"},
        {NumberText::N0(999), "999"},
        {NumberText::N0(1000), "1,000"},
        {NumberText::N0(10000), "10,000"},
        {NumberText::N0(-999), "-999"},
        {NumberText::N0(1234567), "1,234,567"},
        {NumberText::N0(-1234), "-1,234"},
        {NumberText::N0(999.4), "999"},
        {NumberText::N0(7.5), "8"},
        {NumberText::N0(1e30), "4,611,686,018,427,387,904"},  // clamped, never undefined
        {NumberText::X(1.0f), "x1"},
        {NumberText::X(1.5f), "x1.5"},
        {NumberText::X(7.5f), "x7.5"},
        {NumberText::X(2.25f), "x2.3"},
        {NumberText::Percent(0.2f), "<size=50>% </size>20"},
        {NumberText::Percent(0.125f), "<size=50>% </size>12"},  // a half goes to the even
        {NumberText::Percent(1.0f), "<size=50>% </size>100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST_F(EndLevelUIControllerTest, TheSuccessScreenShowsTheCoinsTheMultiplierAndTheZoneLabels) {
    struct Case {
        int coins;
        float multiplier;
        const char *rewarded, *other, *badge, *green, *yellow, *red;
    };
    // The zones pay 5, 3 and 2 times the level's multiplier, so at 1.5 they read x7.5, x4.5 and
    // x3. The other button shows the coins with the level's multiplier, 10 x 1.5 = 15, while the
    // rewarded one shows the bare 10 until the arrow takes its first step.
    const Case cases[] = {
        {12, 1.0f, "12", "12", "x1", "x5", "x3", "x2"},
        {10, 1.5f, "10", "15", "x1.5", "x7.5", "x4.5", "x3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge);
        Won(c.coins, c.multiplier);
        EXPECT_EQ(Label(end().titleText).text, "SUCCESS");
        EXPECT_EQ(Label(end().winRewardedButtonText).text, c.rewarded) << "before the first step";
        EXPECT_EQ(Label(end().winInterstitialButtonText).text, c.other);
        EXPECT_EQ(Label(end().winInterstitialMultipText).text, c.badge);
        EXPECT_EQ(Label(end().greenMultiplierText).text, c.green);
        EXPECT_EQ(Label(end().yellowMultiplierText2).text, c.yellow);
        EXPECT_EQ(Label(end().redMultiplierText1).text, c.red);
        EXPECT_TRUE(end().multiplierSliderParent->activeSelf());
        EXPECT_FALSE(end().fillingRewardParent->activeSelf());
        EXPECT_FALSE(end().loseRewardedButtonParent->activeSelf());
        EXPECT_FLOAT_EQ(end().shadowDimBg->color.a, 0.85f);
        // Four seconds, so that a second button brought in with a delay would be seen.
        Frames(240);
        EXPECT_FALSE(end().interstitialButton->gameObject().activeSelf())
            << "the rewarded button alone leads on";
        for (const auto& icon : end().rewardedVideoIcon)
            EXPECT_TRUE(icon->activeSelf()) << "the rewarded offer's video mark";
        Fresh();
    }
}

TEST_F(EndLevelUIControllerTest, EachZoneBoundGoesToTheLaterZoneAndDimsBoth) {
    Won(10, 1.5f);
    struct Case {
        float fraction;
        const char* zone;
        const char* amount;  // 10 coins, level multiplier 1.5
        bool redDim, yellowDim, greenDim;
    };
    // The bounds are 0.25, 0.45, 0.55 and 0.75. "Later" means later in the order red, yellow,
    // green and not further along the bar: 0.55 belongs to yellow and green, and green is taken.
    // The amount is 10 x 1.5 times the zone's 2, 3 or 5, which makes 30, 45 or 75.
    const Case cases[] = {
        {0.0f, "red", "30", true, false, false},    {0.1f, "red", "30", true, false, false},
        {0.25f, "yellow", "45", true, true, false}, {0.3f, "yellow", "45", false, true, false},
        {0.45f, "green", "75", false, true, true},  {0.5f, "green", "75", false, false, true},
        {0.55f, "green", "75", false, true, true},  {0.75f, "yellow", "45", true, true, false},
        {0.9f, "red", "30", true, false, false},    {1.0f, "red", "30", true, false, false},
    };
    // Compares the active image with the three zone images by address; "none" stands for no zone
    // or an image that is none of them.
    auto zone = [&]() -> std::string {
        const engine::Image* z = end().rewardSliderActiveArea();
        return z == end().sliderRed.get()      ? "red"
               : z == end().sliderYellow.get() ? "yellow"
               : z == end().sliderGreen.get()  ? "green"
                                               : "none";
    };
    engine::Tween::Kill(end().sliderArrow->transform());  // the test steps the slider itself
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EndLevelUIControllerAccess::Step(end(), c.fraction);
        Frames(1);
        EXPECT_EQ(zone(), c.zone);
        EXPECT_EQ(Label(end().winRewardedButtonText).text, c.amount);
        // A zone under the arrow drops to an alpha of 0.65 and has to return to 1 once the arrow
        // has left. The steps share one screen, so going from 0.25 to 0.3 also checks that red
        // recovers.
        EXPECT_FLOAT_EQ(end().sliderRed->color.a, c.redDim ? 0.65f : 1.0f);
        EXPECT_FLOAT_EQ(end().sliderYellow->color.a, c.yellowDim ? 0.65f : 1.0f);
        EXPECT_FLOAT_EQ(end().sliderGreen->color.a, c.greenDim ? 0.65f : 1.0f);
    }
}

TEST_F(EndLevelUIControllerTest, TheSwingBipsOnceAZoneAndFollowsTheArrowBothWays) {
    Won(12);
    engine::Transform& arrow = end().sliderArrow->transform();
    const glm::vec3 start = arrow.localPosition;
    // Emptied just before the swing, so that only its own sounds are counted. The way back begins
    // in the red zone where the way out ended, which is why it adds four and not five.
    trace.clear();
    Frames(39);  // one swing out
    EXPECT_NEAR(arrow.localPosition.x, -168.0f, 1.0f);
    EXPECT_NEAR(arrow.localPosition.y, -68.0f, 1.0f);
    EXPECT_EQ(Sfx("Bip"), 5) << "into red at the first step, then yellow, green, yellow, red";
    Frames(39);  // and back
    EXPECT_NEAR(arrow.localPosition.x, start.x, 1.0f);
    EXPECT_EQ(Sfx("Bip"), 9) << "the four changes back; none within a zone";
}

TEST_F(EndLevelUIControllerTest, TheGreenZoneTakenPaysFiveTimesAndFliesFortyCoins) {
    Won(12);
    const int before = prefs().coins();
    Frames(120);
    // Wait for the arrow over the middle, then press the button as a finger would.
    for (int i = 0; i < 40 && std::abs(end().sliderValue - 0.5f) > 0.03f; ++i)
        Frames(1);
    // Forty frames are more than one swing of 39, so the arrow passes the middle within the loop
    // above. Stopping within 0.03 of 0.5 keeps it inside green, which runs from 0.45 to 0.55.
    trace.clear();
    end().rewardedButton->Click();
    EXPECT_EQ(end().extraMultiplierAmount(), 5.0f);
    // The ad manager works out the payment from this copy on the level's UI, so it has to be set
    // by the time the offer completes.
    EXPECT_EQ(ui().extraMultiplierAmount, 5.0f);
    // Only the extra part is paid at the press: 12 x (5 - 1) = 48.
    EXPECT_EQ(prefs().coins() - before, 48);
    EXPECT_EQ(Sfx("GreenWin"), 1);
    ASSERT_EQ(Events("end_zone").size(), 1u);
    EXPECT_EQ(Events("end_zone")[0]["zone"], "green");
    // The coins are made directly under the UI's root object, so its own children are enough to
    // count.
    int flying = 0;
    for (const auto& child : ui().gameObject().children())
        flying += child->name == "FlyingCoin";
    EXPECT_EQ(flying, 40);
    // A copy of the position, not a reference, or the comparison below would always hold.
    const glm::vec3 frozen = end().sliderArrow->transform().localPosition;
    EXPECT_FALSE(end().rewardedButton->interactable);
    Frames(10);
    EXPECT_EQ(end().sliderArrow->transform().localPosition, frozen) << "the arrow stopped";

    // The next level's screen starts with nothing taken, so an offer made there before the
    // arrow's first step pays one share, not this level's five.
    Frames(110);
    // The 10 and 110 frames since the press go past the 108 after which a multiplied win with
    // coins ends its level.
    ASSERT_EQ(prefs().GetLevel(), 2);
    Play();
    gm().RunWinStage();
    UntilBuilt();
    EXPECT_EQ(ui().extraMultiplierAmount, 0.0f);
}

TEST_F(EndLevelUIControllerTest, TheLevelIsLeftLaterAfterAMultipliedRewardWithCoins) {
    struct Case {
        const char* what;
        int coins;
        int frames;  // from the press to the end of the level
    };
    // With no coins to pay there is nothing to wait for, and the level ends after 12 frames
    // instead of 108.
    const Case cases[] = {
        {"multiplied, with coins", 12, 108},
        {"multiplied, no coins", 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Won(c.coins);
        Frames(240);
        end().rewardedButton->Click();
        // Stops one frame short and then takes the last one, which pins the end of the level to an
        // exact frame.
        Frames(c.frames - 1);
        // The multiplied reward may already have been paid, so the list need not be empty; only a
        // payment from the level's end would be too early.
        EXPECT_TRUE(Events("coins_paid").empty() ||
                    Events("coins_paid").back()["source"] != "EndSession");
        Frames(1);
        ASSERT_FALSE(Events("coins_paid").empty());
        EXPECT_EQ(Events("coins_paid").back()["source"], "EndSession");
        EXPECT_EQ(prefs().GetLevel(), 2);
        EXPECT_EQ(gm().gameState, GameState::MainMenu);
        // The game is back in the main menu one frame before the screen is gone.
        Frames(1);
        EXPECT_FALSE(ui().endLevelUi) << "the main menu removed the screen";
        Fresh();
    }
}

TEST_F(EndLevelUIControllerTest, TheFailCountdownPressesRetryUnlessAClickStoppedIt) {
    Lost();
    EXPECT_EQ(Label(end().titleText).text, "TRY AGAIN");
    EXPECT_EQ(Label(end().loseRewardedButtonText).text, "RETRY");
    EXPECT_EQ(Label(end().loseInterstitialButtonText).text, "RETRY");
    EXPECT_FALSE(end().multiplierSliderParent->activeSelf());
    EXPECT_TRUE(end().loseFx->activeSelf());
    EXPECT_FALSE(end().winFx->activeSelf());
    // Ten seconds are 600 frames. The checks at 598 and 601 leave a little room on both sides for
    // the exact frame on which the countdown runs out.
    Frames(598);
    EXPECT_TRUE(Events("end_button").empty());
    EXPECT_GT(end().loseRewardedButtonDecaySlider->value(), 0.0f);
    Frames(3);
    ASSERT_EQ(Events("end_button").size(), 1u) << "10 s after the screen was built";
    EXPECT_EQ(Events("end_button")[0]["by"], "countdown");
    EXPECT_EQ(Events("offer_completed")[0]["context"], "LoseBenefit");
    // One frame more than the 12 that leaving takes when no coins are paid.
    Frames(13);
    EXPECT_EQ(prefs().GetLevel(), 1);
    EXPECT_EQ(store->GetInt("lose_count"), 1);
    // The first setup came with the level that was lost, the second with the retry; the level
    // number stays at 1.
    EXPECT_EQ(Events("level_setup").size(), 2u) << "the level is played again";

    // A second loss, left through "RETRY" halfway: the countdown never fires.
    Fresh();
    Lost();
    // 480 frames are 8 of the 10 seconds, so the countdown is still running at the press.
    Frames(300 + 180);
    EXPECT_FALSE(end().interstitialButton->gameObject().activeSelf()) << "one RETRY only";
    end().rewardedButton->Click();
    const float stopped = end().loseRewardedButtonDecaySlider->value();
    EXPECT_GT(stopped, 0.0f);
    // Only a few frames, because the retry leaves the level soon after and the slider must still
    // be there to read.
    Frames(6);
    EXPECT_EQ(end().loseRewardedButtonDecaySlider->value(), stopped);
    // Long enough for a whole countdown to run out again; a second "end_button" event would mean
    // that the click had not stopped it.
    Frames(600);
    ASSERT_EQ(Events("end_button").size(), 1u);
    EXPECT_EQ(Events("end_button")[0]["by"], "player");
    EXPECT_EQ(Events("offer_shown")[0]["context"], "LoseBenefit");
}

TEST_F(EndLevelUIControllerTest, AFillBelowOneOnlyCountsUpAndTheSliderRuns) {
    // The second value lies just below 1: its label reads 100, yet the item is not won. The
    // decision rests on the fill itself and not on the rounded number.
    const float ends[] = {0.4f, 0.999f};
    for (float to : ends) {
        SCOPED_TRACE(to);
        WithFill(0.2f, to, ShopItem(4, ItemType::Hat));
        EXPECT_EQ(Sfx("GoingUp"), 1);
        EXPECT_TRUE(end().fillingRewardParent->activeSelf());
        EXPECT_TRUE(end().multiplierSliderParent->activeSelf());
        // Sees the count-up through to its end.
        Frames(151);
        // The comparison is exact because both sides come from the same constant, 0.4f.
        const std::string want = to == 0.4f ? "40" : "100";  // 99.9 rounds to 100 on the label
        EXPECT_EQ(Label(end().fillPercentageText).text, "<size=50>% </size>" + want);
        EXPECT_FLOAT_EQ(end().fillWhite->fillAmount, to);
        EXPECT_FALSE(end().fillItemUnlocked());
        EXPECT_FALSE(end().fillRewardedButtonParent->activeSelf());
        EXPECT_EQ(Sfx("FillComplete"), 0);
        Fresh();
    }
}

TEST_F(EndLevelUIControllerTest, AFillReachingOneWinsTheItemAndItsCountdownClaimsIt) {
    WithFill(0.8f, 1.0f, ShopItem(4, ItemType::Hat));
    // The win is settled when the screen is built, before the count-up has shown it; the drum roll
    // and the missing slider follow from that.
    EXPECT_TRUE(end().fillItemUnlocked());
    EXPECT_EQ(Sfx("DrumRoll"), 1);
    EXPECT_FALSE(end().multiplierSliderParent->activeSelf()) << "no slider for a won item";
    // The claim button stays hidden until the bar is full and appears together with the completed
    // sound and effect.
    EXPECT_FALSE(end().rewardedButton->gameObject().activeSelf());
    Frames(151);
    EXPECT_EQ(Label(end().fillPercentageText).text, "<size=50>% </size>100\nStraw Hat");
    EXPECT_EQ(Sfx("FillComplete"), 1);
    EXPECT_TRUE(end().fillRewardedButtonParent->activeSelf());
    EXPECT_TRUE(end().rewardedButton->gameObject().activeSelf());
    EXPECT_TRUE(end().fillCompletedFx->activeSelf());
    // Covers the ten-second countdown, whose press completes the claim as a player's press would.
    Frames(600);
    ASSERT_EQ(Events("end_button").size(), 1u);
    EXPECT_EQ(Events("end_button")[0]["by"], "countdown");
    EXPECT_TRUE(shopManager().availableHatItems[0].itemUnlocked) << "claimed";
    // The hat was the only item in the catalogue, so nothing remains to be chosen after the claim.
    EXPECT_FALSE(managers().adManager->currentUnlockItem) << "no locked item left";
    Frames(13);
    EXPECT_EQ(prefs().GetLevel(), 2);
    // A step of 20 counted for this win after the claim would show up here as 20.
    EXPECT_EQ(store->GetInt("unlock_item_progress", -1), 0) << "the claiming win adds nothing";
}

TEST_F(EndLevelUIControllerTest, AFillWithoutAnItemLeavesTheIconsAndTheNameEmpty) {
    WithFill(0.8f, 1.0f, std::nullopt);
    const auto sprite = end().fillWhite->sprite;
    Frames(151);
    EXPECT_EQ(end().fillWhite->sprite, sprite) << "the template's picture stays";
    // The line break is written even without a name, so the label ends with it.
    EXPECT_EQ(Label(end().fillPercentageText).text, "<size=50>% </size>100\n");
}

}  // namespace
}  // namespace game
