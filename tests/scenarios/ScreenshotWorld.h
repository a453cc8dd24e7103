#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/RectTransform.h"
#include "game/core/GameWorld.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/UiFind.h"
#include "support/ScreenshotRig.h"

namespace game::testing {

// The real game scene with a hidden window that draws its frames for colour probes.
class ScreenshotWorld : public GameWorld {
  protected:
    void SetUp() override {
        GameWorld::SetUp();
        std::string error;
        ASSERT_TRUE(rig.Open(error)) << error;
    }
    void TearDown() override {
        rig.Close();
        GameWorld::TearDown();
    }
    void Shoot(const char* name) { rig.Shoot(*scene, name); }
    glm::ivec3 At(glm::vec2 p) const { return rig.At(p); }
    static std::string Str(glm::ivec3 c) { return testing_support::ScreenshotRig::Str(c); }
    // The centre of a UI object under the canvas, in pixels from the bottom left.
    glm::vec2 Centre(std::string_view name) const {
        engine::GameObject* o = FindUiObject(ui().gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return o ? engine::PixelRectOf(*o).center() : glm::vec2(0);
    }

    // From a fresh scene to the fail screen with its contents shown: three deaths in play,
    // the second before the screen, its darkening, the buttons' pop-ins.
    void ToFailScreen() {
        Load();
        Play();
        for (int i = 0; i < 3; ++i)
            gm().Die();
        Frames(60 + 30 + 240);
        ASSERT_TRUE(ui().endLevelUi);
    }

    testing_support::ScreenshotRig rig;
};

}  // namespace game::testing
