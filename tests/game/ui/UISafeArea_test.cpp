/*
 * Checks that fitters turn the screen's safe area into anchor fractions on their canvas's SafeArea
 * child, in bare scenes advanced by Tick. Fitters share a static helper list, the last safe area
 * seen and the change callbacks, and the screen is global as well, so both are reset around each
 * test. A test changes the screen, ticks once and then reads the anchors or counts callbacks.
 */
#include "game/ui/UISafeArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

class UISafeAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::Reset();
        UISafeArea::ResetShared();
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        // The scene goes first, so its fitters are destroyed before the shared state that lists
        // them is reset.
        scene.reset();
        UISafeArea::ResetShared();
        engine::Screen::Reset();
    }
    // A canvas with the fitter, and its "SafeArea" child unless told otherwise.
    engine::RectTransform* CanvasWithFitter(bool withSafeArea = true) {
        engine::GameObject* root = scene->CreateGameObject("Canvas");
        root->AddComponent<engine::Canvas>();
        engine::RectTransform* area = nullptr;
        if (withSafeArea) {
            area = scene->CreateGameObject("SafeArea", root)->AddComponent<engine::RectTransform>();
            area->sizeDelta = {0, 0};
        }
        // Added after the child, so the SafeArea is already in place whenever the fitter looks for
        // it.
        root->AddComponent<UISafeArea>();
        return area;
    }
    static float Round4(float v) { return std::round(v * 10000.0f) / 10000.0f; }
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(UISafeAreaTest, TheSafeRectangleFollowsTheScreensSafeArea) {
    engine::RectTransform* area = CanvasWithFitter();
    EXPECT_EQ(area->anchorMin, glm::vec2(0, 0)) << "the whole screen is safe";
    EXPECT_EQ(area->anchorMax, glm::vec2(1, 1));

    engine::Screen::SetSize(1080, 2400);
    // Bottom edge 100 / 2400 = 0.0417, top edge (100 + 2100) / 2400 = 0.9167; the full width gives
    // 0 and 1.
    ASSERT_TRUE(engine::Screen::SetSafeArea({0, 100, 1080, 2100}));
    scene->Tick(1.0 / 60);
    EXPECT_EQ(Round4(area->anchorMin.x), 0.0f);
    EXPECT_EQ(Round4(area->anchorMin.y), 0.0417f);
    EXPECT_EQ(Round4(area->anchorMax.x), 1.0f);
    EXPECT_EQ(Round4(area->anchorMax.y), 0.9167f);
    // 100 + 2400 = 2500 exceeds the height of 2400, so the rectangle is refused.
    EXPECT_FALSE(engine::Screen::SetSafeArea({0, 100, 1080, 2400})) << "beyond the screen";
}

TEST_F(UISafeAreaTest, TheFirstFitterWatchesForAllAndOneChangeFitsEvery) {
    engine::RectTransform* first = CanvasWithFitter();
    engine::RectTransform* second = CanvasWithFitter();
    CanvasWithFitter(false);  // registers, fits nothing
    ASSERT_EQ(UISafeArea::helpers.size(), 3u);
    int raised = 0;
    UISafeArea::OnResolutionOrOrientationChanged.push_back([&] { ++raised; });

    // On a height of 1280 this gives 64 / 1280 = 0.05 and (64 + 1152) / 1280 = 0.95. A safe area
    // change refits but raises no event.
    engine::Screen::SetSafeArea({0, 64, 720, 1152});
    scene->Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(first->anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(second->anchorMax.y, 0.95f);
    EXPECT_EQ(raised, 0);

    // A resolution change alone raises the event once and fits nothing: the safe area
    // scales with the screen, which the rectangles' fractions already follow.
    first->anchorMin.y = 0.5f;
    engine::Screen::ResetSafeArea();
    // Set in advance to the new full screen, so the tick sees a new resolution but no new safe
    // area. A refit would overwrite the 0.5 placed in the anchor.
    UISafeArea::lastSafeArea = engine::Rect{0, 0, 1440, 2560};
    engine::Screen::SetSize(1440, 2560);
    scene->Tick(1.0 / 60);
    scene->Tick(1.0 / 60);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(first->anchorMin.y, 0.5f);

    // Orientation counts only on phones.
    engine::Screen::orientation = engine::ScreenOrientation::LandscapeRight;
    scene->Tick(1.0 / 60);
    EXPECT_EQ(raised, 1);
    // The turn ignored a moment ago is still pending, so enabling the phone platform is enough for
    // the next tick to report it.
    engine::Screen::isMobilePlatform = true;
    scene->Tick(1.0 / 60);
    EXPECT_EQ(raised, 2);

    // The watcher's role passes on when the first goes.
    scene->Destroy(&first->gameObject().parent()->GetComponent<UISafeArea>()->gameObject());
    scene->Tick(1.0 / 60);
    EXPECT_EQ(UISafeArea::helpers.size(), 2u);
    engine::Screen::SetSafeArea({0, 128, 1440, 2304});
    scene->Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(second->anchorMin.y, 0.05f);
}

}  // namespace
}  // namespace game
