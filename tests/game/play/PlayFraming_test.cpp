// The camera frames the play from what the level holds, on every shape of screen: the queue,
// the whole arc of a leap, the landing line and the arriving wagons lie inside the safe area,
// below the top marks and counters, and fill the tighter axis of the window.
#include "game/play/PlayFraming.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/characters/CharMovement.h"
#include "game/core/GameWorld.h"
#include "game/core/Tags.h"
#include "game/ui/UiFind.h"

namespace game {
namespace {

struct Shape {
    int width, height;
    engine::Rect safe;  // width 0: the whole screen
};

class PlayFramingTest : public testing::GameWorld {
  protected:
    void TearDown() override {
        GameWorld::TearDown();
        engine::Screen::Reset();
    }
    glm::vec3 Project(glm::vec3 world) const {
        const engine::GameObject* tagged = scene->FindWithTag(Tags::MainCamera);
        return tagged->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
    }
    // Every point that must be seen lies in the play's window, one axis used edge to edge
    // and the other centred; the top of the leap is below the marks.
    void ExpectFramed() {
        auto* framing = scene->FindWithTag(Tags::MainVCAM)->GetComponent<PlayFraming>();
        ASSERT_NE(framing, nullptr);
        const std::vector<glm::vec3> points = PlayFraming::SightPoints(
            gm(), framing->trackAhead, framing->trackBehind, framing->personHeight);
        ASSERT_FALSE(points.empty());
        glm::vec2 min, max;
        framing->PlayWindow(min, max);
        const glm::vec2 screen = engine::Screen::size();
        min *= screen;
        max *= screen;
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec3 p : points) {
            const glm::vec3 at = Project(p);
            ASSERT_GT(at.z, 0.0f);
            lo = glm::min(lo, glm::vec2(at));
            hi = glm::max(hi, glm::vec2(at));
        }
        const float slack = 1.0f;  // pixels of rounding
        EXPECT_GE(lo.x, min.x - slack);
        EXPECT_GE(lo.y, min.y - slack);
        EXPECT_LE(hi.x, max.x + slack);
        EXPECT_LE(hi.y, max.y + slack);
        const glm::vec2 used = (hi - lo) / (max - min);
        EXPECT_GT(std::max(used.x, used.y), 0.99f) << used.x << " " << used.y;
        const glm::vec2 centre = (lo + hi) * 0.5f, window = (min + max) * 0.5f;
        EXPECT_NEAR(centre.x, window.x, (max.x - min.x) * 0.01f);
        EXPECT_NEAR(centre.y, window.y, (max.y - min.y) * 0.01f);

        // The leap's highest point, worked out here from the jump itself, head included.
        const engine::GameObject* marks = FindUiObject(ui().gameObject(), "EnemyDeathCount");
        ASSERT_NE(marks, nullptr);
        const engine::Transform& head = gm().playerChars.front()->transform();
        const glm::vec3 landing = head.parent()->TransformPoint(
            {CharMovement::LandingX, head.localPosition.y - CharMovement::LandingDrop, 0});
        const glm::vec3 from = head.position();
        glm::vec3 apex = (from + landing) * 0.5f;
        apex.y += CharMovement::JumpHeight + framing->personHeight - 0.5f;
        const glm::vec3 top = Project(apex);
        EXPECT_LT(top.y, engine::PixelRectOf(*marks).y);
        EXPECT_GT(top.x, 0.0f);
        EXPECT_LT(top.x, screen.x);
    }
};

TEST_F(PlayFramingTest, ThePlayFillsTheWindowBelowTheMarksOnEveryScreen) {
    const Shape shapes[] = {{720, 1280, {}},
                            {1080, 2400, {0, 60, 1080, 2240}},
                            {1170, 2532, {0, 102, 1170, 2289}},
                            {1280, 720, {}},
                            {1920, 1080, {}},
                            {844, 390, {47, 0, 750, 390}},
                            {768, 1024, {}},
                            {600, 600, {}}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        engine::Screen::Reset();
        engine::Screen::SetSize(shape.width, shape.height);
        if (shape.safe.width > 0) ASSERT_TRUE(engine::Screen::SetSafeArea(shape.safe));
        Load();
        Frames(1);
        ExpectFramed();
        scene.reset();
    }
}

TEST_F(PlayFramingTest, ALongerQueueAndATurnedScreenAreFramedAgain) {
    store->SetInt("level", 3);  // the longest queue of the templates
    Load();
    Frames(1);
    ASSERT_EQ(gm().playerChars.size(), 10u);
    ExpectFramed();
    // The phone turns in the middle of the level.
    engine::Screen::SetSize(1280, 720);
    Frames(1);
    ExpectFramed();
}

// The window is not worked out again while nothing it depends on changes, so every way it
// can change must still show: a mark's own RectTransform, its Transform, an ancestor's, and
// the margin kept inside the window.
TEST_F(PlayFramingTest, AMarkMovedDuringTheLevelIsFramedAgain) {
    const struct {
        const char* what;
        void (*change)(PlayFraming& framing, engine::GameObject& mark);
        bool movesMark;
    } changes[] = {
        {"anchored lower",
         [](PlayFraming&, engine::GameObject& m) {
             m.GetComponent<engine::RectTransform>()->anchoredPosition.y -= 200.0f;
         },
         true},
        {"taller", [](PlayFraming&, engine::GameObject& m) { m.transform().localScale.y = 3.0f; },
         true},
        {"its parent lower",
         [](PlayFraming&, engine::GameObject& m) {
             m.parent()->transform().localPosition.y -= 150.0f;
         },
         true},
        {"a wider margin", [](PlayFraming& f, engine::GameObject&) { f.margin = 120.0f; }, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        Load();
        Frames(2);
        engine::GameObject* mark = FindUiObject(ui().gameObject(), "EnemyDeathCount");
        ASSERT_NE(mark, nullptr);
        auto* framing = scene->FindWithTag(Tags::MainVCAM)->GetComponent<PlayFraming>();
        const float before = engine::PixelRectOf(*mark).y;
        change.change(*framing, *mark);
        if (change.movesMark) ASSERT_LT(engine::PixelRectOf(*mark).y, before - 50.0f);
        Frames(1);
        ExpectFramed();
        scene.reset();
    }
}

}  // namespace
}  // namespace game
