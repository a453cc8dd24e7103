// The window's own input: a held Space key holds the screen at its centre, as one finger.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "support/ScreenshotRig.h"

namespace engine {
namespace {

class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testing_support::OpenDrawing({400, 300}, window, renderer, error)) << error;
        window->SetPictureSize({1280, 720});
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Pumps the window's events into the input and latches them, as a frame does.
    void Frame() {
        window->PumpEvents(input);
        input.BeginFrame();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> renderer;
    Input input;
};

TEST_F(WindowInputTest, AHeldSpaceHoldsTheScreenAtItsCentreAsOneFinger) {
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(input.held());
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(640, 360));
    EXPECT_TRUE(input.GetKeyDown("Space"));

    // The mouse does not press a second time while Space holds.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Frame();
    EXPECT_TRUE(input.held());
    EXPECT_FALSE(input.pointerWentDown());
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Frame();
    EXPECT_TRUE(input.held()) << "the mouse's release lets go of nothing";

    Key(SDL_KEYUP, SDLK_SPACE);
    Frame();
    EXPECT_FALSE(input.held());
    EXPECT_TRUE(input.pointerWentUp());

    // Another key holds nothing; Space while the mouse holds adds nothing either.
    Key(SDL_KEYDOWN, SDLK_g);
    Frame();
    EXPECT_FALSE(input.held());
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 150);
    Frame();
    ASSERT_TRUE(input.held());
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Key(SDL_KEYUP, SDLK_SPACE);
    Frame();
    EXPECT_TRUE(input.held()) << "Space let go of the mouse's hold";
}

}  // namespace
}  // namespace engine
