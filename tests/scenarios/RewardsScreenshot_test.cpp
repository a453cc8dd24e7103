// The end screen as the window draws it, probed by colour: the success screen with the
// multiplier's arrow mid-swing, and the fail screen with its countdown running.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/UiFind.h"
#include "scenarios/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

class RewardsScreenshotScenario : public testing::ScreenshotWorld {
  protected:
    static bool Near(glm::ivec3 c, glm::vec3 want, int slack = 30) {
        return testing_support::ScreenshotRig::Near(c, want, slack);
    }
    EndLevelUIController& screen() const { return *ui().endLevelUi; }
};

TEST_F(RewardsScreenshotScenario, TheSuccessScreenWithTheArrowMidSwing) {
    Load();
    Play();
    gm().numCoins = 12;
    gm().RunWinStage();
    Frames(60 + 30 + 270);  // the outcome, the darkening, both buttons' pop-ins
    ASSERT_TRUE(ui().endLevelUi);
    for (int i = 0; i < 40 && std::abs(screen().sliderValue - 0.5f) > 0.03f; ++i)
        Frames(1);
    // The zones' outlined labels cover most of each zone: left out of this picture, so the
    // probes read the zones themselves.
    for (const auto& zone : FindUiObject(ui().gameObject(), "MultiplierSlider")->children())
        if (auto* label = zone->GetComponent<engine::Text>()) label->color.a = 0.0f;
    Shoot("RewardsSuccess");
    // Mid-swing the arrow is over the middle, and the amount is the green zone's.
    const glm::vec2 arrow = Centre("SliderArrow"), slider = Centre("MultiplierSlider");
    EXPECT_LT(std::abs(arrow.x - slider.x), 40.0f);
    EXPECT_EQ(screen().winRewardedButtonText->text, "60");
    // The band's far ends are red, the middle green, seen outside the arrow's reach.
    const glm::vec2 band = Centre("SliderFrame");
    // (The zone under the arrow is drawn at 65 %, over the card's blue.)
    const glm::vec2 red = band + glm::vec2(-210, -26), green = band + glm::vec2(0, -2);
    const glm::vec2 yellow = band + glm::vec2(-105, -12);
    EXPECT_TRUE(At(red).x > 140 && At(red).y < 110) << Str(At(red));
    EXPECT_TRUE(At(yellow).x > 150 && At(yellow).y > 100 && At(yellow).z < 100) << Str(At(yellow));
    EXPECT_TRUE(At(green).y > 120 && At(green).y > At(green).x + 40) << Str(At(green));
    // The green button with the coins it would pay, the ribbon's red behind the title.
    const glm::vec2 button = Centre("RewardedButton") + glm::vec2(-192, 0);  // left of "CLAIM"
    EXPECT_TRUE(At(button).y > 150 && At(button).x < 150 && At(button).z < 120) << Str(At(button));
    const glm::vec2 ribbon = Centre("TitleRibbon") + glm::vec2(-180, -30);
    EXPECT_TRUE(At(ribbon).x > 150 && At(ribbon).y < 90) << Str(At(ribbon));
    EXPECT_EQ(screen().titleText->text, "SUCCESS");
    // The dimmed world around it: dark, whatever the level behind.
    const glm::ivec3 corner = At({8, 8});
    EXPECT_LT(corner.x + corner.y + corner.z, 150) << Str(corner);

    // Taken in the green: the extra coins fly over the screen to the counter.
    screen().rewardedButton->Click();
    Frames(50);
    Shoot("RewardsCoinsFlying");
    int gold = 0;
    for (int y = 0; y < 1280; y += 4)
        for (int x = 0; x < 720; x += 4)
            gold += Near(At({x, y}), {1.0f, 0.78f, 0.18f}, 40);
    EXPECT_GT(gold, 150) << "coin faces over the screen";
}

TEST_F(RewardsScreenshotScenario, TheFailScreenWithItsCountdown) {
    ToFailScreen();
    Shoot("RewardsFail");
    EXPECT_EQ(screen().titleText->text, "TRY AGAIN");
    // The heart's grey-blue face, and no slider on this screen.
    const glm::vec2 heart = Centre("LoseFx") + glm::vec2(-60, 30);
    EXPECT_TRUE(At(heart).z > 120 && At(heart).z > At(heart).x) << Str(At(heart));
    EXPECT_FALSE(FindUiObject(ui().gameObject(), "MultiplierSlider")->activeInHierarchy());
    const glm::vec2 button = Centre("RewardedButton") + glm::vec2(-170, 0);
    EXPECT_TRUE(At(button).y > 150 && At(button).x < 150) << Str(At(button));
    // The countdown bar has run down part of the way: its yellow reaches the left only.
    auto* bar = FindUiObject(ui().gameObject(), "DecayBar")->GetComponent<engine::Slider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(bar->value(), 0.9f);
    EXPECT_GT(bar->value(), 0.5f);
    const engine::Rect track = engine::PixelRectOf(bar->gameObject());
    const glm::vec2 left{track.center().x - track.width * 0.45f, track.center().y};
    const glm::vec2 right{track.center().x + track.width * 0.45f, track.center().y};
    EXPECT_TRUE(At(left).x > 200 && At(left).y > 180) << Str(At(left));
    EXPECT_FALSE(At(right).x > 200 && At(right).y > 180) << Str(At(right));
}

}  // namespace
}  // namespace game
#endif
