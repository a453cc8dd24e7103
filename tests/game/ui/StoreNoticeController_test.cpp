#include "game/ui/StoreNoticeController.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameWorld.h"
#include "game/ui/UiFind.h"

namespace game {
namespace {

class StoreNoticeControllerTest : public testing::GameWorld {
  protected:
    StoreNoticeController& notice() const {
        auto* c = FindUi<StoreNoticeController>(&ui().gameObject(), "StoreNotice");
        EXPECT_TRUE(c);
        return *c;
    }
    float TextAlpha() const { return notice().label->color.a; }
    float PanelAlpha() const { return notice().background->color.a; }
};

// Nothing shows on a sound store; each notice the store gives shows for its time, fades
// out, and the next follows it.
TEST_F(StoreNoticeControllerTest, NoticesShowOneAfterAnotherAndFade) {
    Load();
    Frames(30);
    EXPECT_FALSE(notice().showing());
    EXPECT_EQ(TextAlpha(), 0.0f);
    EXPECT_EQ(PanelAlpha(), 0.0f);

    store->AddNotice(engine::StoreNotice::NotSaved);
    store->AddNotice(engine::StoreNotice::EntrySetAside);
    store->AddNotice(engine::StoreNotice::NotSaved);  // once per kind until taken
    Frames(1);
    ASSERT_EQ(Events("store_notice").size(), 2u);
    EXPECT_EQ(Events("store_notice")[0]["notice"], "NotSaved");
    EXPECT_EQ(notice().label->text, "YOUR PROGRESS COULD NOT BE SAVED");
    EXPECT_EQ(TextAlpha(), 1.0f);
    EXPECT_NEAR(PanelAlpha(), 0.85f, 1e-6f);

    Frames(60 * 4 - 15);  // within the last half second: fading
    EXPECT_GT(TextAlpha(), 0.0f);
    EXPECT_LT(TextAlpha(), 1.0f);
    Frames(20);
    EXPECT_EQ(notice().label->text, "PART OF THE SAVED PROGRESS WAS\nDAMAGED AND KEPT ASIDE");
    EXPECT_EQ(TextAlpha(), 1.0f);
    Frames(60 * 4 + 5);
    EXPECT_FALSE(notice().showing());
    EXPECT_EQ(TextAlpha(), 0.0f);
    EXPECT_EQ(PanelAlpha(), 0.0f);
}

}  // namespace
}  // namespace game
