/*
 * Checks small scene components one at a time by building objects in code, ticking the scene and
 * comparing the outcome with values worked out by hand. Fields are set after AddComponent but
 * before the first tick, because that tick starts the components. The frame limiter needs no
 * scene, so its arithmetic is called directly. The other tests share a fixture whose scene is new
 * for each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/mechanics/CoinAnimationController.h"
#include "game/mechanics/CoinPositioner.h"
#include "game/mechanics/FaceCamera.h"
#include "game/mechanics/FrameRateLimiter.h"
#include "game/mechanics/Rotate.h"
#include "game/mechanics/stacktest.h"

namespace game {
namespace {

using engine::GameObject;

class BehaviourWorld : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Tick(1.0 / 60.0);
    }
    engine::Scene scene;
};

// The padding is 1000 / MaxFrames less the frame time in milliseconds, truncated and never below
// 0: 59.9 gives 16.69, so 16. At 60 and above there is no padding, even for a frame time of 0.
// Values below 4 are raised to 4 and written back to MaxFrames, which is why the field is checked
// afterwards.
TEST(FrameRateLimiter, PadsFramesBelowSixtyToTheirTarget) {
    struct Case {
        float maxFrames, deltaTime;
        int padding;
        float maxFramesAfter;
    };
    const Case cases[] = {
        {2, 0.0f, 250, 4},                               // raised to 4, then padded to 250 ms
        {-1, 0.0f, 250, 4},       {30, 0.010f, 23, 30},  // 33.3 - 10, truncated
        {30, 0.050f, 0, 30},                             // already longer than the target
        {4, 0.2495f, 0, 4},  // half a millisecond short: truncated to nothing
        {59.9f, 0.0f, 16, 59.9f}, {60, 0.0f, 0, 60},    {9999, 0.0f, 0, 9999},
    };
    for (const Case& c : cases) {
        FrameRateLimiter limiter;
        limiter.MaxFrames = c.maxFrames;
        EXPECT_EQ(limiter.PaddingMilliseconds(c.deltaTime), c.padding) << c.maxFrames;
        EXPECT_EQ(limiter.MaxFrames, c.maxFramesAfter);
    }
}

// A stackCount of n gives n + 1 copies, so -1 gives none and 2 gives three, at heights 0, 0.15 and
// 0.30. Each is the only child of the one before, and prevObj ends on the deepest, or on the
// holder when there are no copies.
TEST_F(BehaviourWorld, StacktestNestsEachCopyInTheOneBefore) {
    auto block = std::make_shared<GameObject>("Block");
    for (int count : {-1, 0, 2}) {
        GameObject* holder = scene.CreateGameObject("Stack");
        holder->transform().localPosition = {3, 1, 0};  // copies sit on the world axis anyway
        auto* stack = holder->AddComponent<stacktest>();
        stack->stackCount = count;
        stack->copyObj = engine::Asset<GameObject>("Test/Block", block);
        Frames(1);
        const GameObject* at = holder;
        for (int i = 0; i <= count; ++i) {
            ASSERT_EQ(at->children().size(), 1u) << "stackCount " << count << " level " << i;
            at = at->children()[0].get();
            EXPECT_EQ(at->name, "Block");
            glm::vec3 p = at->transform().position();
            EXPECT_NEAR(p.x, 0.0f, 1e-5f);
            EXPECT_NEAR(p.y, 0.15f * float(i), 1e-5f);
            EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        }
        EXPECT_TRUE(at->children().empty());
        if (count < 0)
            EXPECT_FALSE(stack->prevObj.get() != &holder->transform());
        else
            EXPECT_EQ(stack->prevObj.get(), &at->transform());
        scene.Destroy(holder);
        Frames(1);
    }
}

TEST_F(BehaviourWorld, RotateTurnsAboutItsOwnAxesAtItsSpeed) {
    struct Case {
        float speed;
        glm::vec3 euler;
        glm::vec3 forwardAfterOneSecond;
    };
    // Degrees a second are speed times euler: -2 x 45 about y is -90 in one second, which turns
    // forward from +z to -x.
    const Case cases[] = {
        {0.0f, {0, 90, 0}, {0, 0, 1}},
        {1.0f, {0, 90, 0}, {1, 0, 0}},
        {-2.0f, {0, 45, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = scene.CreateGameObject("Spinner");
        auto* r = go->AddComponent<Rotate>();
        r->speed = c.speed;
        r->eulerAngles = c.euler;
        glm::quat before = go->transform().localRotation;
        Frames(60);  // the first frame starts it and turns it too
        glm::vec3 f = go->transform().forward();
        EXPECT_NEAR(f.x, c.forwardAfterOneSecond.x, 1e-3f) << c.speed;
        EXPECT_NEAR(f.z, c.forwardAfterOneSecond.z, 1e-3f) << c.speed;
        if (c.speed == 0.0f) {
            EXPECT_EQ(go->transform().localRotation, before);
        }
        scene.Destroy(go);
        Frames(1);
    }
}

TEST_F(BehaviourWorld, FaceCameraTurnsItsBackToTheCamera) {
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform().localPosition = {0, 5, -10};
    GameObject* sign = scene.CreateGameObject("Sign");
    sign->transform().localPosition = {2, 0, 3};
    sign->AddComponent<FaceCamera>();
    Frames(2);
    // From camera to sign is (2, -5, 13). A dot product of 1 fixes the direction but not the roll,
    // so up is checked separately.
    glm::vec3 away = glm::normalize(glm::vec3(2, 0, 3) - glm::vec3(0, 5, -10));
    glm::vec3 f = sign->transform().forward();
    EXPECT_NEAR(glm::dot(f, away), 1.0f, 1e-4f);
    EXPECT_GT(sign->transform().up().y, 0.0f);  // stays upright
}

TEST_F(BehaviourWorld, CoinSitsLeftOfTheLabelsFirstCharacter) {
    engine::Screen::SetSize(720, 1280);  // one canvas unit a pixel
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* label = scene.CreateGameObject("Label", canvas);
    label->AddComponent<engine::RectTransform>()->sizeDelta = {400, 100};
    engine::SetScreenPosition(*label, {300, 500});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 40;
    // The size tag sets the first line at 30, not the fontSize of 40, and the second line is
    // longer, so measuring the wrong size or line would move the coin.
    text->text = "<size=30>1,250</size>\nsecond line is longer";
    GameObject* coin = scene.CreateGameObject("Coin", canvas);
    coin->AddComponent<engine::RectTransform>()->sizeDelta = {40, 40};
    auto* positioner = coin->AddComponent<CoinPositioner>();
    positioner->snapToThis = text;
    Frames(1);
    // The first line is centred on the label's point, so its first letter's box starts half
    // the line's width left of it.
    float left = 0.0f;
    if (engine::Font* font = engine::Font::Default()) {
        left = -font->MeasureWidth("1,250", 30.0f) * 0.5f;
        EXPECT_LT(left, 0.0f);
    }
    glm::vec2 at = engine::ScreenPositionOf(*coin);
    EXPECT_NEAR(at.x, 300 + left * 0.5f - 110, 0.5f);
    EXPECT_NEAR(at.y, 500.0f, 1e-3f);
    // A label destroyed since leaves the coin where it is.
    scene.Destroy(label);
    Frames(1);
    positioner->UpdatePos();
    EXPECT_EQ(engine::ScreenPositionOf(*coin), at);
}

TEST_F(BehaviourWorld, CoinsStartTheirLoopAtDifferentPoints) {
    // The fixed seed repeats the same two start points on every run, so the inequality can't fail
    // by chance.
    engine::Random::Seed(11);
    auto* a = scene.CreateGameObject("CoinA")->AddComponent<CoinAnimationController>();
    auto* b = scene.CreateGameObject("CoinB")->AddComponent<CoinAnimationController>();
    Frames(1);
    float pa = a->normalizedTime(), pb = b->normalizedTime();
    EXPECT_NE(pa, pb);
    Frames(60);  // one second is half a cycle
    // fmod wraps past the end of the cycle: a start of 0.7 plus 0.5 gives 0.2.
    EXPECT_NEAR(std::fmod(pa + 0.5f, 1.0f), a->normalizedTime(), 1e-3f);
}

}  // namespace
}  // namespace game
