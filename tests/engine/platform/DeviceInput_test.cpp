// Device events into a scene's input, with no window: synthetic SDL events as a window, a
// phone's touch screen or a keyboard would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/DeviceInput.h"
#include "engine/platform/EventPump.h"

namespace engine {
namespace {

// Makes SDL events by hand, feeds them to a DeviceInput or through SDL's queue to an EventPump,
// and checks what Input then reads. The table of cases is played frame by frame: a frame's events
// are handled first, BeginFrame latches them, and the expectations are read from the latched
// state. One device and one input last for a whole case, so a hold can span frames. The other
// tests check how window points map to picture points, and that requests such as reload and quit
// come back from the pump.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL puts SDL_TOUCH_MOUSEID here on mouse events it makes from a touch; the default 0 stands
    // for a real mouse.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Motion has its own member in SDL's event union, so Mouse, which fills the button member, cannot
// build it.
SDL_Event Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// A finger at a fraction of the window.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    // SDL gives touch positions as fractions of the window, so (0.25, 1/3) of a 400 x 300 window
    // is its (100, 100).
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A key held down sends further SDL_KEYDOWN events with repeat set; the Space case uses one to
// show that a repeat is not a second press.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// The size is read for SDL_WINDOWEVENT_SIZE_CHANGED; the other window events here leave both
// numbers 0.
SDL_Event WindowEvent(SDL_WindowEventID what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// A 1280 x 720 picture fitted into a 400 x 300 window: 0.3125 window pixels a picture pixel,
// with bars of 37.5 above and below. The window's (100, 100) is the picture's (320, 520), its
// (200, 150) the centre.
constexpr glm::ivec2 kPicture{1280, 720}, kWindow{400, 300};
// Picture y counts up from the bottom and window y down from the top. For (100, 100): x is 100 /
// 0.3125 = 320; y is 100 - 37.5 = 62.5 window pixels below the picture's top, which is 200 picture
// pixels, so 720 - 200 = 520.
constexpr glm::vec2 kCentre{640, 360}, kAt100{320, 520};

// What a frame's latched input must read after its events.
struct Frame {
    // Handled in this order before the frame is latched; empty for a frame in which nothing
    // happens.
    std::vector<SDL_Event> events;
    bool held, wentDown, wentUp;
    std::optional<glm::vec2> at = std::nullopt;
    const char* key = nullptr;  // a key that must read as pressed this frame
};
// The frames build on one another: what one leaves held is still held when the next begins.
struct Case {
    const char* what;
    std::vector<Frame> frames;
};

// Where two sources meet, the first to press keeps the hold: the later one neither moves the
// pointer nor ends the hold by its release. Frames that give no position leave it unchecked.
const Case kCases[] = {
    {"a tap within one frame counts as held for that frame",
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), Mouse(SDL_MOUSEBUTTONUP, 100, 100)},
       true,
       true,
       true,
       kAt100},
      {{}, false, false, false}}},
    {"a hold lasts from the press to the release",
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)}, true, true, false, kAt100},
      {{Move(200, 150)}, true, false, false, kCentre},
      {{Mouse(SDL_MOUSEBUTTONUP, 200, 150)}, false, false, true, kCentre}}},
    {"Space holds the picture's centre and is a key",
     {{{Key(SDL_KEYDOWN, SDLK_SPACE)}, true, true, false, kCentre, "Space"},
      {{Key(SDL_KEYDOWN, SDLK_SPACE, true)}, true, false, false, kCentre},
      {{Key(SDL_KEYUP, SDLK_SPACE)}, false, false, true, kCentre}}},
    {"another key is a key and holds nothing",
     {{{Key(SDL_KEYDOWN, SDLK_g)}, false, false, false, std::nullopt, "G"}}},
    {"the mouse presses nothing while Space holds",
     {{{Key(SDL_KEYDOWN, SDLK_SPACE)}, true, true, false},
      {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)}, true, false, false, kCentre},
      {{Mouse(SDL_MOUSEBUTTONUP, 10, 10)}, true, false, false, kCentre}}},
    {"Space lets go of nothing while the mouse holds",
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)}, true, true, false},
      {{Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYUP, SDLK_SPACE)}, true, false, false, kAt100}}},
    {"one finger holds; a second is ignored until the first lifts",
     {{{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)}, true, true, false, kCentre},
      {{Finger(SDL_FINGERDOWN, 2, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 2, 0.3f, 0.3f),
        Finger(SDL_FINGERUP, 2, 0.3f, 0.3f)},
       true,
       false,
       false,
       kCentre},
      {{Finger(SDL_FINGERMOTION, 1, 0.25f, 1.0f / 3.0f)}, true, false, false, kAt100},
      {{Finger(SDL_FINGERUP, 1, 0.25f, 1.0f / 3.0f)}, false, false, true, kAt100}}},
    {"a finger while the mouse holds neither presses nor lets go",
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)}, true, true, false},
      {{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), Finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
       true,
       false,
       false,
       kAt100}}},
    {"the mouse events SDL makes from a touch are left to the finger's own",
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID)}, false, false, false}}},
    {"losing the focus ends a hold where the pointer is",
     {{{Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)}, true, true, false},
      {{WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, false, false, true, kAt100},
      {{Mouse(SDL_MOUSEBUTTONUP, 100, 100)}, false, false, false}}},
    {"a resized window maps the events after it to its new size",
     // 800 x 600: 0.625 a pixel, bars of 75, so (200, 200) is where (100, 100) was.
     {{{WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), Mouse(SDL_MOUSEBUTTONDOWN, 200, 200)},
       true,
       true,
       false,
       kAt100}}},
};

TEST(DeviceInputTest, EventsReadAsAFrameOfInput) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, since several cases end with something still held.
        DeviceInput device;
        device.SetPictureSize(kPicture);
        device.SetWindowSize(kWindow);
        Input input;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Frame& f = c.frames[i];
            for (const SDL_Event& e : f.events)
                device.Handle(e, input);
            // Must come after the events and before the reads, as it turns what Handle gathered
            // into this frame's state.
            input.BeginFrame();
            EXPECT_EQ(input.held(), f.held);
            EXPECT_EQ(input.pointerWentDown(), f.wentDown);
            EXPECT_EQ(input.pointerWentUp(), f.wentUp);
            if (f.at) {
                // Compared within a tolerance because a finger's 1/3 has no exact float.
                EXPECT_NEAR(input.pointerPosition().x, f.at->x, 1e-3f);
                EXPECT_NEAR(input.pointerPosition().y, f.at->y, 1e-3f);
            }
            if (f.key) {
                EXPECT_TRUE(input.GetKeyDown(f.key)) << f.key;
            }
        }
    }
}

TEST(DeviceInputTest, TheWindowsCornersAreThePicturesAndTheBarsLieOutsideIt) {
    DeviceInput device;
    device.SetPictureSize(kPicture);
    device.SetWindowSize(kWindow);
    // The picture is 720 * 0.3125 = 225 window pixels high, so it covers rows 37.5 to 262.5. These
    // numbers are exact in binary, which lets the corners be compared exactly.
    EXPECT_EQ(device.ToPicture({0.0f, 37.5f}), glm::vec2(0, 720));
    EXPECT_EQ(device.ToPicture({400.0f, 262.5f}), glm::vec2(1280, 0));
    // Row 10 is 27.5 window pixels above the picture, or 88 of its own, so y comes to 808: points
    // in the bars are not clamped to the edge.
    EXPECT_GT(device.ToPicture({200.0f, 10.0f}).y, 720.0f) << "the bar above the picture";
    // A size of zero gives a scale of zero, and dividing by that would yield infinity or NaN.
    device.SetWindowSize({0, 0});  // a window being laid out
    const glm::vec2 p = device.ToPicture({0.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// The pump reads SDL's own queue with no window open, as a host that draws nothing would.
TEST(EventPumpTest, TheQueuesEventsReachTheInputAndTheWindowsRequestsComeBack) {
    EventPump pump;
    pump.device().SetPictureSize(kPicture);
    pump.device().SetWindowSize(kWindow);
    Input input;
    // SDL_PushEvent copies the event into the queue and returns 1 when it was added, 0 when a
    // filter dropped it, and a negative number on an error.
    for (SDL_Event e : {Key(SDL_KEYDOWN, SDLK_F3), Key(SDL_KEYDOWN, SDLK_F5),
                        WindowEvent(SDL_WINDOWEVENT_EXPOSED), Key(SDL_KEYDOWN, SDLK_SPACE),
                        Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)})
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // The pump hands the events to the input but does not latch them, so BeginFrame must still
    // follow.
    WindowEvents asked = pump.Pump(input);
    input.BeginFrame();
    EXPECT_TRUE(asked.toggleOverlay);
    EXPECT_TRUE(asked.reload);
    EXPECT_TRUE(asked.exposed);
    EXPECT_FALSE(asked.quit);
    EXPECT_TRUE(input.held());
    EXPECT_EQ(input.pointerPosition(), kCentre) << "Space held before the mouse";
    EXPECT_FALSE(input.GetKeyDown("F3")) << "the window's own keys are not the game's";
    EXPECT_FALSE(input.GetKeyDown("F5"));

    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    // No BeginFrame here: the requests are in the returned value, not in the input.
    asked = pump.Pump(input);
    EXPECT_TRUE(asked.quit);
    EXPECT_FALSE(asked.toggleOverlay) << "each pump says what came since the last";
    // Nothing was pushed since, so the quit must not be reported a second time.
    EXPECT_FALSE(pump.Pump(input).quit);
}

}  // namespace
}  // namespace engine
