// What a new player sees in the first minutes, as the window draws it: the count of the
// people left over the island, the dead turning grey, and the end screens' buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Material.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/characters/CharMovement.h"
#include "game/characters/ScreenProjection.h"
#include "game/core/GameWorld.h"
#include "game/data/TransformExtensions.h"
#include "game/rewards/EndLevelUIController.h"
#include "support/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

class FirstMinutesScreenshot : public testing_support::ScreenshotWorld<testing::GameWorld> {
  protected:
    glm::vec2 OnScreen(const engine::GameObject& o, glm::vec3 offset = {}) const {
        return glm::vec2(WorldToScreenPoint(*scene, o.transform().position() + offset));
    }
    engine::GameObject* InWorld(const char* name) const {
        return TransformExtensions::FindObjectWithName(gm().world->transform(), name);
    }

    // Pixels of the outfit's violet within 70 pixels of a point.
    int VioletAround(glm::vec2 at) const {
        int n = 0;
        for (int dy = -70; dy <= 70; dy += 2)
            for (int dx = -70; dx <= 70; dx += 2) {
                const glm::ivec3 c = At(at + glm::vec2(dx, dy));
                n += c.x > c.y + 40 && c.z > c.x + 20;
            }
        return n;
    }
};

// Grass is green above all; the counter's badge is a dark blue-violet.
bool Grass(glm::ivec3 c) {
    return c.y > c.x + 30 && c.y > c.z + 30;
}
bool Badge(glm::ivec3 c) {
    return c.x + c.y + c.z < 220 && c.z >= c.y;
}

TEST_F(FirstMinutesScreenshot, TheCountOfThePeopleLeftStandsOverTheIsland) {
    Load();
    Play();
    Frames(30);
    engine::GameObject* counter = InWorld("Counter");
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(gm().howManyTextObj(), nullptr);
    EXPECT_EQ(gm().howManyTextObj()->text, "6");
    Shoot("CountAtStart");
    const glm::vec2 at = OnScreen(*counter);
    // Well inside the picture, below the death marks and the coins.
    EXPECT_GT(at.x, 100.0f);
    EXPECT_LT(at.x, 620.0f);
    EXPECT_GT(at.y, 100.0f);
    EXPECT_LT(at.y, 1080.0f);
    EXPECT_TRUE(Badge(At(at + glm::vec2(0, 30)))) << Str(At(at + glm::vec2(0, 30)));
    // The number is light on the badge; the island lies around it.
    bool light = false;
    for (int dx = -20; dx <= 20; dx += 2)
        light |= At(at + glm::vec2(dx, 0)).x > 200 && At(at + glm::vec2(dx, 0)).z > 200;
    EXPECT_TRUE(light) << "no light pixel of the number at " << at.x << "," << at.y;
    for (glm::vec2 off : {glm::vec2(0, 110), glm::vec2(0, -110)})
        EXPECT_TRUE(Grass(At(at + off))) << Str(At(at + off));

    // A jump counts down and pops the holder; with everyone gone it reads "Done!".
    Hold();
    Frames(3);
    EXPECT_EQ(gm().howManyTextObj()->text, "5");
    EXPECT_GT(counter->transform().localScale.x, 1.0f);
    Frames(60);
    EXPECT_EQ(gm().howManyTextObj()->text, "Done!");
    Shoot("CountDone");
    // The badge is wide enough for the word.
    const glm::vec2 wide = OnScreen(*counter) + glm::vec2(-80, 25);
    EXPECT_TRUE(Badge(At(wide))) << Str(At(wide));
}

TEST_F(FirstMinutesScreenshot, TheDeadTurnGreyBodyAndHat) {
    Load();
    Play();
    engine::GameObject* person = gm().playerChars.back().get();
    ASSERT_NE(person, nullptr);
    auto* body = person->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    const glm::vec2 at = OnScreen(*person);
    Frames(20);
    Shoot("Alive");
    const int alive = VioletAround(at);
    gm().Die();  // the level is lost: everyone waiting collapses grey
    Frames(16);
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(body->material()->GetColor("_Color"), grey);
    EXPECT_EQ(body->material()->GetColor("_ColorDimCurve"), grey);
    EXPECT_EQ(body->material()->GetColor("_OutlineColor"), (engine::Color{0, 0, 0, 1}));
    engine::GameObject* hat =
        TransformExtensions::FindObjectWithName(person->transform(), "HatPlace");
    ASSERT_NE(hat, nullptr);
    auto hats = hat->GetComponentsInChildren<engine::Renderer>(true);
    ASSERT_FALSE(hats.empty());
    for (engine::Renderer* r : hats)
        EXPECT_EQ(r->material()->GetColor("_Color"), grey);
    // Seen on screen: the violet outfit has gone.
    Frames(2);
    Shoot("GreyDeath");
    EXPECT_GT(alive, 100);
    EXPECT_LT(VioletAround(at), alive / 10);
}

TEST_F(FirstMinutesScreenshot, TheFailScreenShowsOneRetryAndTheSuccessScreenOneButton) {
    Load();
    Play();
    gm().Die();
    Frames(60 + 30 + 60 * 5);  // the outcome, the darkening, well past both pop-ins
    ASSERT_TRUE(ui().endLevelUi);
    EndLevelUIController& fail = *ui().endLevelUi;
    Shoot("FailScreen");
    EXPECT_TRUE(fail.rewardedButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(fail.interstitialButton->gameObject().activeInHierarchy())
        << "a second \"RETRY\" has appeared";
    // The rewarded "RETRY" leads on by itself when its bar runs out.
    Frames(60 * 6);
    EXPECT_FALSE(Events("end_button").empty());
    Frames(60);
    UntilMainMenu();

    Play();
    gm().RunWinStage();
    Frames(60 + 30 + 60 * 5);
    ASSERT_TRUE(ui().endLevelUi);
    Shoot("SuccessScreen");
    EXPECT_TRUE(ui().endLevelUi->rewardedButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui().endLevelUi->interstitialButton->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace game
#endif
