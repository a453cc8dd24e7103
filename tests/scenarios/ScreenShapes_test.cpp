// Every screen a player may have, in every state of the interface: each button a player can
// press lies inside the safe area, nothing is drawn over it, and every label fits its box
// and stays clear of the notch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/rewards/BestAdManager.h"
#include "game/shop/ShopGrid.h"
#include "game/shop/ShopWorld.h"
#include "game/ui/UiFind.h"
#include "game/ui/WideArrangement.h"

namespace game {
namespace {

struct Shape {
    const char* name;
    int width, height;
    engine::Rect safe;  // width 0: the whole screen
};

const Shape kShapes[] = {
    {"720x1280", 720, 1280, {}},
    {"1080x2400 notch and bar", 1080, 2400, {0, 60, 1080, 2240}},
    {"1170x2532 insets", 1170, 2532, {0, 102, 1170, 2289}},
    {"1280x720", 1280, 720, {}},
    {"1920x1080", 1920, 1080, {}},
    {"844x390 side insets", 844, 390, {47, 0, 750, 390}},
    {"768x1024", 768, 1024, {}},
    {"600x600", 600, 600, {}},
    {"720x1280 with a 150 px notch", 720, 1280, {0, 0, 720, 1130}},
};

constexpr float kSlack = 0.5f;  // pixels of rounding

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// The share of b's area that a covers, past a pixel of rounding on either axis.
float Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    if (w <= 1.0f || h <= 1.0f || !(b.width > 0.0f) || !(b.height > 0.0f)) return 0.0f;
    return w * h / (b.width * b.height);
}

// Whether a player sees the item at all.
bool Seen(const engine::UiDrawItem& item) {
    if (item.text) return !item.text->text.empty() && item.text->color.a >= 0.05f;
    return item.image->color.a >= 0.05f;
}

bool Under(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)) + ")";
}

class ScreenShapes : public testing::ShopWorld {
  protected:
    void TearDown() override {
        ShopWorld::TearDown();
        engine::Screen::Reset();
    }

    void Use(const Shape& shape) {
        engine::Screen::Reset();
        engine::Screen::SetSize(shape.width, shape.height);
        if (shape.safe.width > 0) ASSERT_TRUE(engine::Screen::SetSafeArea(shape.safe));
    }

    // What a player sees and can press now, checked against the safe area and each other.
    // Nothing drawn after item i, but its own parts and backdrops over the whole safe area
    // (a dimmer), covers more than `share` of `rect`.
    static void ExpectUncovered(const std::vector<engine::UiDrawItem>& items, size_t i,
                                const engine::Rect& rect, const engine::Rect& safe,
                                float share = 0.0f) {
        auto objectOf = [&](size_t k) -> const engine::GameObject& {
            return items[k].image ? items[k].image->gameObject() : items[k].text->gameObject();
        };
        const engine::GameObject& object = objectOf(i);
        for (size_t j = i + 1; j < items.size(); ++j) {
            const engine::GameObject& over = objectOf(j);
            if (Under(over, object) || Inside(safe, items[j].rect) || !Seen(items[j])) continue;
            EXPECT_LE(Overlap(items[j].rect, rect), share)
                << object.name << " at " << Describe(rect) << " lies under " << over.name << " at "
                << Describe(items[j].rect);
        }
    }

    // Only what lies under `within`, when given, counts as the state's own.
    void ExpectLaidOut(const std::string& state, bool somethingToPress = true,
                       const engine::GameObject* within = nullptr) {
        SCOPED_TRACE(state);
        const engine::Canvas* canvas = ui().gameObject().GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        std::vector<engine::UiDrawItem> items;
        canvas->CollectDrawItems(items);
        const engine::Rect safe = engine::Screen::safeArea();
        auto objectOf = [&](size_t i) -> const engine::GameObject& {
            return items[i].image ? items[i].image->gameObject() : items[i].text->gameObject();
        };
        auto pressable = [&](size_t i) -> const engine::Button* {
            const engine::Button* b = objectOf(i).GetComponent<engine::Button>();
            return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
        };
        // A backdrop over the whole screen (a dimmer, the shop's) is no element of the layout;
        // the topmost one hides from the player what lies under it.
        size_t from = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (Inside(safe, items[i].rect) && (pressable(i) || Seen(items[i]))) from = i + 1;
        int buttons = 0;
        for (size_t i = from; i < items.size(); ++i) {
            const engine::GameObject& object = objectOf(i);
            if (within && !Under(object, *within)) continue;
            const engine::Rect rect = items[i].rect;
            if (const engine::Text* text = items[i].text) {
                if (text->text.empty() || text->color.a < 0.05f) continue;
                const engine::Rect bounds = items[i].text->Layout().bounds;
                EXPECT_TRUE(Inside(bounds, safe))
                    << object.name << " \"" << text->text << "\" at " << Describe(bounds)
                    << " leaves the safe area " << Describe(safe);
                // Letters hang a little past a tight box; what counts is the width.
                EXPECT_LE(bounds.width, rect.width + 1.0f)
                    << object.name << " \"" << text->text << "\" does not fit its box";
                // A letter is hidden once a third of its cell is; a badge on a box's corner
                // that touches a digit's cell is not.
                for (const engine::LaidOutChar& c : text->lastLayout().characters) {
                    const engine::Rect cell{c.bottomLeft.x, c.bottomLeft.y,
                                            c.topRight.x - c.bottomLeft.x,
                                            c.topRight.y - c.bottomLeft.y};
                    ExpectUncovered(items, i, cell, safe, 1.0f / 3.0f);
                }
                continue;
            }
            const engine::Button* button = pressable(i);
            if (!button) continue;
            ++buttons;
            EXPECT_TRUE(Inside(rect, safe)) << object.name << " at " << Describe(rect)
                                            << " leaves the safe area " << Describe(safe);
            EXPECT_EQ(canvas->ButtonAt(rect.center()), button)
                << object.name << " does not take a press at its centre";
            ExpectUncovered(items, i, rect, safe);
        }
        if (somethingToPress) EXPECT_GT(buttons, 0) << "something to press";
    }
};

TEST_F(ScreenShapes, EveryStateFitsEveryScreen) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Use(shape);
        Load();
        UntilMainMenu();
        Frames(60);
        ExpectLaidOut("main menu");
        // A press in the middle of the screen, as a click at the window's centre, starts play.
        const engine::GameObject* start = FindUiObject(ui().gameObject(), "StartButton");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(ui().gameObject().GetComponent<engine::Canvas>()->ButtonAt(
                      engine::Screen::size() * 0.5f),
                  start->GetComponent<engine::Button>());

        OpenShop();
        Frames(60);
        ExpectLaidOut("shop, hats");
        screen().skinsTab()->Click();
        Frames(30);
        ExpectLaidOut("shop, skins");
        screen().CloseShop();
        Frames(60);

        // A window over the menu: what is checked is the window itself.
        ui().PopUp("NEW HAT", "Buy it?", "A straw hat", 250, [] {});
        Frames(40);
        ASSERT_TRUE(ui().activePopUp);
        ExpectLaidOut("pop-up", true, ui().activePopUp.get());
        ui().PopUpClose();
        Frames(40);

        Play();
        Frames(60);
        ExpectLaidOut("in play", false);
        ui().SetUIState(UIState::FailLevel, false, 1, 1.0f, "SKIP LEVEL?", "RETRY", true, true,
                        0.0f, 0.2f, std::nullopt);
        Frames(5 * 60);
        ExpectLaidOut("fail screen");

        scene.reset();
        Load();
        Play();
        Frames(60);
        ui().SetUIState(UIState::SuccessLevel, false, 4, 1.0f, "SKIP LEVEL?", "RETRY", true, false,
                        0.0f, 0.0f, managers().adManager->currentUnlockItem);
        Frames(5 * 60);
        ExpectLaidOut("success screen");
        // The phone turns with the screen open.
        engine::Screen::SetSize(shape.height, shape.width);
        Frames(2);
        ExpectLaidOut("success screen, turned");

        scene.reset();
    }
}

// The shop laid out for the screen it is on, again as the phone turns with the shop open: on
// the portrait reference exactly as authored, on a landscape screen in wide rows drawn larger.
TEST_F(ScreenShapes, TheShopTakesItsWideArrangementWhenThePhoneTurns) {
    Load();
    UntilMainMenu();
    OpenShop();
    Frames(2);
    const engine::GameObject* panel = FindUiObject(screen().gameObject(), "Panel");
    ASSERT_NE(panel, nullptr);
    auto* grid = screen().itemGridContainer->gameObject().GetComponent<ShopGrid>();
    auto* arrangement = screen().gameObject().GetComponentInChildren<WideArrangement>();
    ASSERT_TRUE(grid && arrangement);
    EXPECT_FALSE(arrangement->isWide());
    EXPECT_EQ(engine::PixelRectOf(*panel), (engine::Rect{15, 70, 690, 1120}));
    EXPECT_EQ(grid->perRow(), 3);
    const float portraitCell =
        engine::PixelRectOf(*Cell(0)->bgOutline->gameObject().parent()).height;

    engine::Screen::SetSize(1280, 720);
    Frames(1);
    EXPECT_TRUE(arrangement->isWide());
    EXPECT_EQ(grid->perRow(), 5);
    const engine::Rect wide = engine::PixelRectOf(*panel);
    EXPECT_GT(wide.height, 0.8f * 720.0f) << "the shop fills the screen's height";
    EXPECT_LE(wide.y + wide.height, 720.0f);
    // A cell is drawn larger than the portrait layout would draw it fitted to this height.
    const float cell = engine::PixelRectOf(*Cell(0)->bgOutline->gameObject().parent()).height;
    EXPECT_GT(cell, portraitCell * 0.5625f * 1.3f);

    engine::Screen::SetSize(720, 1280);
    Frames(1);
    EXPECT_FALSE(arrangement->isWide());
    EXPECT_EQ(grid->perRow(), 3);
    EXPECT_EQ(engine::PixelRectOf(*panel), (engine::Rect{15, 70, 690, 1120}));
}

}  // namespace
}  // namespace game
