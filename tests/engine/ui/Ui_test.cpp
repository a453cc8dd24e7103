/*
 * Tests the UI layer on a live scene: how rectangles resolve to pixels, how a canvas picks its
 * scale, which button takes a pointer, and how button handlers and data-bound calls run. A fixture
 * builds a scene with one root canvas, and each test hangs rectangles or buttons under it. Presses
 * reach a button by three routes: straight on the button, through the canvas at a point, or fed to
 * the scene's input and delivered by a tick. Handlers append to a log of strings, so the checks
 * cover order as well as occurrence. Screen size, the method registry and the log sink are shared
 * beyond a single test, so tests that change the size or sink put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CallTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// A canvas on a scene, with a helper to add rectangles and buttons under any parent.
class UiTest : public ::testing::Test {
  protected:
    // The size is set before the scene exists, so the canvas starts at exactly one pixel a unit
    // and the expected rectangles can be read as plain units.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        scene = std::make_unique<Scene>();
        root = scene->CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    // The scene goes first, taking its objects with it; the size is then restored because several
    // tests change it.
    void TearDown() override {
        scene.reset();
        Screen::SetSize(720, 1280);
    }
    // sizeDelta is added to the span between the anchors: with equal anchors it is the size
    // itself, with spread ones a growth or, if negative, an inset. The pivot keeps its default, so
    // a test that needs another sets it afterwards.
    RectTransform* Element(GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                           glm::vec2 anchorMax, glm::vec2 sizeDelta, glm::vec2 at = {0, 0}) {
        GameObject* go = scene->CreateGameObject(name, parent);
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = sizeDelta;
        r->anchoredPosition = at;
        return r;
    }
    // The handlers hold the log by reference but the name by copy, so the log must outlive the
    // last press or click of the button.
    Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 sizeDelta, std::vector<std::string>& log) {
        RectTransform* r = Element(parent, name, anchorMin, anchorMax, sizeDelta);
        auto* b = r->gameObject().AddComponent<Button>();
        b->AddPressHandler([&log, name] { log.push_back(name + ".press"); });
        b->AddClickHandler([&log, name] { log.push_back(name + ".click"); });
        return b;
    }
    // Owns the objects; root and canvas below point into it and dangle once it is reset.
    std::unique_ptr<Scene> scene;
    GameObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndTheCanvasScale) {
    RectTransform* full = Element(root, "Full", {0, 0}, {1, 1}, {0, 0});
    EXPECT_EQ(full->PixelRect(), (Rect{0, 0, 720, 1280}));
    // A 200 x 100 box whose top-right corner sits 10 units in from the top right.
    RectTransform* corner =
        Element(&full->gameObject(), "Corner", {1, 1}, {1, 1}, {200, 100}, {-10, -10});
    corner->pivot = {1, 1};
    // The anchor is the parent's corner (720, 1280), moved by -10 to (710, 1270). The pivot puts
    // the box's own top-right corner there, so its origin is (710 - 200, 1270 - 100). Y grows
    // upwards.
    EXPECT_EQ(corner->PixelRect(), (Rect{510, 1170, 200, 100}));
    // A strip across the bottom fifth, inset by 20 units each side.
    RectTransform* strip = Element(root, "Strip", {0, 0}, {1, 0.2f}, {-40, 0});
    // The anchors span 720 x 256, as 0.2 of 1280 is 256; -40 leaves a width of 680, split evenly
    // about the middle.
    EXPECT_EQ(strip->PixelRect(), (Rect{20, 0, 680, 256}));

    // On a 1080-pixel-wide screen a canvas unit is 1.5 pixels.
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    EXPECT_EQ(canvas->size(), glm::vec2(720, 1280));
    // The layout in units is unchanged, so each number is the earlier one times 1.5: 510 becomes
    // 765 and 1170 becomes 1755. No tick is needed after the resize.
    EXPECT_EQ(corner->PixelRect(), (Rect{765, 1755, 300, 150}));
    EXPECT_EQ(strip->PixelRect(), (Rect{30, 0, 1020, 384}));

    GameObject* loose = scene->CreateGameObject("Loose");
    EXPECT_EQ(loose->AddComponent<RectTransform>()->PixelRect(), Rect{}) << "outside a canvas";
    EXPECT_FALSE(Screen::SetSize(0, 100));
}

// The reference screen fits whole on every screen: a unit is the smaller of the two ratios,
// and the canvas is at least the reference on both axes; a screen wider than tall may use a
// shorter reference.
TEST_F(UiTest, TheCanvasScalesByTheSmallerRatioToTheReference) {
    struct Case {
        int width, height;
        float wideHeight, scale;
        glm::vec2 size;
    };
    // For 1280 x 720 the ratios are 1.78 and 0.5625; the smaller wins and the width becomes 1280 /
    // 0.5625 = 2275.56 units. With a wide height of 900 the second ratio is 720 / 900 = 0.8,
    // giving 1600 x 900. The square screen is not wider than tall, so it ignores the 900.
    const Case cases[] = {
        {720, 1280, 0, 1.0f, {720, 1280}},         {1080, 2400, 0, 1.5f, {720, 1600}},
        {1280, 720, 0, 0.5625f, {2275.56f, 1280}}, {768, 1024, 0, 0.8f, {960, 1280}},
        {600, 600, 0, 0.46875f, {1280, 1280}},     {1280, 720, 900, 0.8f, {1600, 900}},
        {720, 1280, 900, 1.0f, {720, 1280}},       {600, 600, 900, 0.46875f, {1280, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        canvas->wideReferenceHeight = c.wideHeight;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
    }
    // A zero reference takes its axis out of the choice. Were the width still 720, 640 / 720 =
    // 0.89 would be the smaller ratio and win over 1280 / 1280.
    canvas->referenceWidth = 0;
    canvas->wideReferenceHeight = 0;
    Screen::SetSize(640, 1280);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "by the height alone";
    canvas->referenceHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f) << "with no reference, a unit a pixel";
}

TEST_F(UiTest, TheTopmostInteractableButtonTakesThePressAndAReleaseOverItClicks) {
    std::vector<std::string> log;
    Button* back = MakeButton(root, "Back", {0, 0}, {1, 1}, {0, 0}, log);
    Button* front = MakeButton(root, "Front", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, log);
    Button* child = MakeButton(&back->gameObject(), "Child", {0, 0}, {0, 0}, {100, 100}, log);
    // With its pivot at its own corner the child covers 0 to 100 on both axes, so (50, 50) falls
    // well inside it.
    child->gameObject().GetComponent<RectTransform>()->pivot = {0, 0};

    EXPECT_EQ(canvas->ButtonAt({360, 640}), front) << "the later sibling is on top";
    EXPECT_EQ(canvas->ButtonAt({50, 50}), child) << "a child is on top of its parent";
    EXPECT_EQ(canvas->ButtonAt({600, 100}), back);
    front->interactable = false;
    EXPECT_EQ(canvas->ButtonAt({360, 640}), back) << "a button that takes nothing is passed over";
    front->interactable = true;
    front->gameObject().SetActive(false);
    EXPECT_EQ(canvas->ButtonAt({360, 640}), back);
    front->gameObject().SetActive(true);

    // Through the input, as a finger gives it.
    scene->input().FeedPointerDown({360, 640});
    // Feeding only records the pointer; the tick is what carries it to the canvas and the button.
    scene->Tick(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Front.press"}));
    EXPECT_TRUE(scene->input().held()) << "the press leaves the screen held";
    scene->input().FeedPointerUp({360, 640});
    scene->Tick(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Front.press", "Front.click"}));

    // Released elsewhere: no click.
    log.clear();
    canvas->PointerDown({360, 640});
    // The release lands on Back, which gets no click either, because the press did not begin
    // there.
    canvas->PointerUp({600, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"Front.press"}));

    // A tap within one frame presses and clicks.
    log.clear();
    scene->input().FeedPointerDown({50, 50});
    scene->input().FeedPointerUp({50, 50});
    scene->Tick(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"Child.press", "Child.click"}));
}

TEST_F(UiTest, HandlersCanBeRemovedAndMayDestroyTheirButton) {
    std::vector<std::string> log;
    Button* b = MakeButton(root, "B", {0, 0}, {1, 1}, {0, 0}, log);
    Button::HandlerId extra = b->AddClickHandler([&] { log.push_back("extra"); });
    b->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"B.click", "extra"}));
    EXPECT_TRUE(b->RemoveHandler(extra));
    EXPECT_FALSE(b->RemoveHandler(extra));
    log.clear();
    b->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"B.click"}));

    b->interactable = false;
    log.clear();
    b->Click();
    b->Press();
    EXPECT_TRUE(log.empty()) << "a button that is not interactable runs nothing";
    b->interactable = true;

    Ref<Button> gone(b);
    // The handler destroys the button whose handlers are being run, so Press must survive that
    // with another handler still listed. Whether the later one runs is left open; the reference is
    // checked only after a tick.
    b->AddPressHandler([&] { scene->Destroy(&b->gameObject()); });
    b->AddPressHandler([&] { log.push_back("after"); });
    b->Press();
    scene->Tick(1.0 / 60);
    EXPECT_FALSE(gone);
}

// A component whose method data can bind to.
class Counter : public Behaviour {
  public:
    int count = 0;
    void Bump() { ++count; }
};

TEST_F(UiTest, BoundCallsReachRegisteredMethodsAndNothingElse) {
    // A static local registers once per process, even when the test is repeated. The cast in the
    // lambda is unchecked, so it relies on being handed a Counter.
    static const bool registered = [] {
        ComponentRegistry::Register<Counter>("UiTestCounter");
        return MethodRegistry::Register("UiTestCounter", "Bump",
                                        [](Component& c) { static_cast<Counter&>(c).Bump(); });
    }();
    ASSERT_TRUE(registered);
    GameObject* target = scene->CreateGameObject("Target");
    auto* counter = target->AddComponent<Counter>();
    EXPECT_TRUE((CallTarget{target, "UiTestCounter.Bump"}).Invoke());
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE((CallTarget{target, "UiTestCounter.Nothing"}).Invoke());
    EXPECT_FALSE((CallTarget{root, "UiTestCounter.Bump"}).Invoke()) << "no such component there";
    EXPECT_FALSE((CallTarget{nullptr, "UiTestCounter.Bump"}).Invoke());
    EXPECT_EQ(counter->count, 1);

    // A button in data bound to a method nobody registered says so when it wakes.
    std::vector<std::string> errors;
    Log::Sink previous = Log::SetSink([&](std::string_view m) { errors.emplace_back(m); });
    // The unknown method is reported during loading, with no click needed, so the sink must
    // already be in place.
    SceneLoader::LoadText(*scene, R"({"roots": [{"name": "Menu", "components": [{"type": "Canvas"}],
        "children": [{"name": "Go", "components": [{"type": "RectTransform"},
          {"type": "Button", "onClick": [{"target": "Menu", "method": "Nobody.Nothing"}]}]}]}]})",
                          "menu.json");
    // Restored before the assertion, which returns on failure and would otherwise leave a sink
    // pointing at the dead local vector.
    Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Menu/Go"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Nobody.Nothing"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine
