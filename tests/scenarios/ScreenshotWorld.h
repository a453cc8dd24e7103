#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/RectTransform.h"
#include "game/core/GameWorld.h"
#include "game/rewards/EndLevelUIController.h"
#include "game/ui/UiFind.h"
#include "support/ScreenshotWorld.h"

namespace game::testing {

// The real game scene with a hidden window that draws its frames for colour probes.
class ScreenshotWorld : public testing_support::ScreenshotWorld<GameWorld> {
  protected:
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
};

}  // namespace game::testing
