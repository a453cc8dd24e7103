// The game as drawn on three other screens: a desktop window, a phone turned sideways with
// its side insets, and a tall phone with a notch and a bar. Colours are read where the
// camera and the interface put things: the leap at its highest is drawn below the marks,
// the coin counter inside the safe area and nothing of it in the notch.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/characters/CharMovement.h"
#include "game/core/GameWorld.h"
#include "game/core/Tags.h"
#include "game/ui/UiFind.h"
#include "support/ScreenshotRig.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

using testing_support::ScreenshotRig;

struct Shape {
    const char* name;
    glm::ivec2 size;
    engine::Rect safe;  // width 0: the whole screen
    glm::vec2 outside;  // a pixel outside the safe area, level with the coin counter
};

const glm::vec3 kGold{1.0f, 0.78f, 0.18f};  // the coin's face

class ShapesScreenshot : public testing::GameWorld {
  protected:
    void TearDown() override {
        rig.Close();
        GameWorld::TearDown();
    }
    glm::vec2 Centre(std::string_view name) const {
        const engine::GameObject* o = FindUiObject(ui().gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return o ? engine::PixelRectOf(*o).center() : glm::vec2(0);
    }
    // The share of the pixels within `half` of p that read as the people's violet outfit.
    float OutfitAround(glm::vec2 p, int half) const {
        int hits = 0, all = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx, ++all) {
                const glm::ivec3 c = rig.At(p + glm::vec2(dx, dy));
                if (c.z > 150 && c.x > 80 && c.y < c.x - 30 && c.x < c.z - 40) ++hits;
            }
        return float(hits) / float(all);
    }

    ScreenshotRig rig;
};

TEST_F(ShapesScreenshot, TheLeapAndTheCounterAreWhereEachScreenPutsThem) {
    const Shape shapes[] = {
        {"1280x720", {1280, 720}, {}, {}},
        {"844x390 side insets", {844, 390}, {47, 0, 750, 390}, {820, 0}},
        {"1080x2400 notch and bar", {1080, 2400}, {0, 60, 1080, 2240}, {0, 2360}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        std::string error;
        ASSERT_TRUE(rig.Open(error, shape.size)) << error;
        if (shape.safe.width > 0) ASSERT_TRUE(engine::Screen::SetSafeArea(shape.safe));
        Load();
        Play();
        Frames(30);
        // One leap, shot at the top of its arc.
        engine::GameObject* person = gm().playerChars.front().get();
        const glm::vec2 centre = engine::Screen::size() * 0.5f;
        scene->input().FeedPointerDown(centre);
        Frames(1);
        scene->input().FeedPointerUp(centre);
        Frames(int(CharMovement::JumpTime * 60.0f / 2.0f));
        rig.Shoot(*scene, (std::string("Shape") + std::to_string(shape.size.x)).c_str());

        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 body = person->transform().position() + glm::vec3(0.0f, 0.2f, 0.0f);
        const glm::vec2 at(camera->WorldToScreenPoint(body));
        const float scale = ui().gameObject().GetComponent<engine::Canvas>()->scaleFactor();
        EXPECT_GT(OutfitAround(at, int(20 * scale) + 2), 0.05f) << "no person in the air there";
        const engine::Rect marks =
            engine::PixelRectOf(*FindUiObject(ui().gameObject(), "EnemyDeathCount"));
        EXPECT_LT(at.y, marks.y) << "the leap reaches the marks";

        // The coin counter's face is gold a little off its centre, inside the safe area.
        const glm::vec2 coin = Centre("CollectibleIcon") + glm::vec2(-19.0f * scale, 0.0f);
        EXPECT_TRUE(ScreenshotRig::Near(rig.At(coin), kGold, 40))
            << ScreenshotRig::Str(rig.At(coin));
        if (shape.safe.width > 0) {
            const glm::vec2 off{shape.outside.x > 0 ? shape.outside.x : coin.x,
                                shape.outside.y > 0 ? shape.outside.y : coin.y};
            EXPECT_FALSE(ScreenshotRig::Near(rig.At(off), kGold, 40))
                << "the counter reaches past the safe area";
        }
        rig.Close();
        scene.reset();
    }
}

}  // namespace
}  // namespace game
#endif
