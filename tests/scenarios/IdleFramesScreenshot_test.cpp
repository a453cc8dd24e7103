// The game's own screens as the window runs them: which frames it would leave undrawn, each
// such frame drawn anyway here and compared with the last one drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/UnchangedFrames.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "game/shop/ShopManager.h"
#include "scenarios/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

class IdleFramesScreenshot : public testing::ScreenshotWorld {
  protected:
    // Ticks one frame as the window does and says whether it is drawn. A skipped frame is
    // drawn all the same, and must be the picture of the last drawn one.
    bool Frame() {
        scene->Tick(kFrame);
        rig.renderer().Advance(*scene, kFrame);
        const glm::ivec2 size{testing_support::ScreenshotRig::kWidth,
                              testing_support::ScreenshotRig::kHeight};
        const bool draw = unchanged.MustDraw(*scene, size, size);
        Shoot("IdleFrame");
        if (draw) {
            drawn = rig.pixels();
        } else {
            EXPECT_TRUE(rig.pixels() == drawn)
                << "a skipped frame at " << scene->clock().time << " s differs from the last drawn";
        }
        return draw;
    }
    // Of `n` frames, how many are drawn.
    int Drawn(int n) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += Frame();
        return count;
    }

    app::UnchangedFrames unchanged;
    std::vector<uint8_t> drawn;
};

// Every screen of the game keeps something moving in view: the queue's people breathe, the
// wagons pass, the coin turns, the menu's hint pulses, the fail screen's countdown runs; the
// shop and the end screens show the world through their backdrops. So each draws every frame,
// and any frame left undrawn would be proved identical above.
TEST_F(IdleFramesScreenshot, TheGamesScreensKeepDrawingWhatMoves) {
    const std::vector<std::pair<const char*, std::function<void()>>> screens = {
        {"the main menu after 20 s", [&] { Load(), UntilMainMenu(), Frames(20 * 60); }},
        {"the shop left open",
         [&] {
             Load(), UntilMainMenu();
             RootManager::Of(*scene).shopManager->shopButton->Click();
             Frames(5 * 60);
         }},
        {"the fail screen", [&] { ToFailScreen(); }},
    };
    for (const auto& [name, reach] : screens) {
        SCOPED_TRACE(name);
        reach();
        unchanged = {};
        EXPECT_EQ(Drawn(30), 30);
    }
}

}  // namespace
}  // namespace game
#endif
