// The shop as the window draws it, probed by colour: each tab, and the queue in the items
// bought there, as soon as they are bought.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/ShopWorld.h"
#include "game/ui/UiFind.h"
#include "support/ScreenshotWorld.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace game {
namespace {

class ShopScreenshot : public testing_support::ScreenshotWorld<testing::ShopWorld> {
  protected:
    // The centre of a cell's picture, moved by a fraction of its size.
    glm::vec2 IconAt(int uid, glm::vec2 fraction) const {
        const engine::Rect r = engine::PixelRectOf(Cell(uid)->itemIcon->gameObject());
        return r.center() + fraction * glm::vec2(r.width, r.height) * 0.5f;
    }
};

TEST_F(ShopScreenshot, EachTabShowsItsItemsAndTheirStates) {
    store->SetText("items", "0-0,0-1,6-0");
    store->SetInt("coin", 10000);
    Load();
    UntilMainMenu();
    ShopUIController& ui = OpenShop();
    Frames(30);
    Shoot("ShopHats");
    const glm::vec3 capRed{0.92f, 0.22f, 0.24f}, lockGrey{0.8f, 0.8f, 0.8f};
    EXPECT_TRUE(Near(At(IconAt(0, {0.0f, 0.2f})), capRed)) << Str(At(IconAt(0, {0.0f, 0.2f})));
    EXPECT_TRUE(Near(At(IconAt(2, {0.3f, -0.3f})), lockGrey)) << "a locked hat shows the lock";
    EXPECT_TRUE(Near(At(IconAt(6, {0.18f, -0.42f})), {0.92f, 0.6f, 0.08f}, 40))
        << "the owned crown shows itself: " << Str(At(IconAt(6, {0.18f, -0.42f})));
    // The crown's outline is the legendary orange, a locked cell's the locked grey.
    auto edge = [&](int uid) {
        const engine::Rect r = engine::PixelRectOf(Cell(uid)->bgOutline->gameObject());
        return At({r.x + 4.0f, r.y + r.height * 0.5f});
    };
    EXPECT_TRUE(Near(edge(6), {1.0f, 0.625f, 0.0f})) << Str(edge(6));
    EXPECT_TRUE(Near(edge(2), lockGrey)) << Str(edge(2));
    // The shown tab is opaque white, the other lets the panel through.
    auto tab = [&](engine::Button* b) {
        return At(engine::PixelRectOf(b->gameObject()).center() + glm::vec2(-100, 0));
    };
    EXPECT_TRUE(Near(tab(ui.hatsTab()), {1, 1, 1}, 8)) << Str(tab(ui.hatsTab()));
    EXPECT_TRUE(Near(tab(ui.skinsTab()), {0.58f, 0.6f, 0.71f}, 30)) << Str(tab(ui.skinsTab()));

    ui.skinsTab()->Click();
    Frames(10);
    Shoot("ShopSkins");
    EXPECT_TRUE(Near(At(IconAt(0, {0.0f, -0.1f})), {0.62f, 0.36f, 0.95f}))
        << "the violet shirt: " << Str(At(IconAt(0, {0.0f, -0.1f})));
    EXPECT_TRUE(Near(At(IconAt(6, {0.3f, -0.3f})), lockGrey)) << "the gold skin is locked";
    EXPECT_TRUE(Near(tab(ui.skinsTab()), {1, 1, 1}, 8));
    EXPECT_FALSE(Near(tab(ui.hatsTab()), {1, 1, 1}, 8));
}

// The shop's own character stands in its frame beside the cells, dressed in what is worn,
// and changes as soon as something is bought or picked; it leaves with the shop.
TEST_F(ShopScreenshot, TheShopsCharacterShowsWhatIsWornInItsFrame) {
    store->SetInt("coin", 20000);
    Load();
    UntilMainMenu();
    OpenShop();
    Frames(2);
    engine::GameObject* frame = FindUiObject(screen().gameObject(), "Preview");
    ASSERT_NE(frame, nullptr);
    const engine::Rect r = engine::PixelRectOf(*frame);
    // Pixels of a colour within the frame's upper (hat) or lower (outfit) part.
    auto count = [&](bool upper, auto&& is) {
        int n = 0;
        for (float y = r.y; y < r.y + r.height; y += 2)
            for (float x = r.x; x < r.x + r.width; x += 2)
                if ((y > r.y + r.height * 0.6f) == upper) n += is(At({x, y}));
        return n;
    };
    auto violet = [](glm::ivec3 c) { return c.x > c.y + 40 && c.z > c.x + 20; };
    auto capRed = [](glm::ivec3 c) { return c.x > 180 && c.y < 90 && c.z < 90; };
    auto black = [](glm::ivec3 c) { return c.x + c.y + c.z < 160 && std::abs(c.x - c.z) < 30; };
    auto gold = [](glm::ivec3 c) { return c.x > 170 && c.y > 110 && c.z < 90; };
    Shoot("ShopPreview");
    EXPECT_GT(count(false, violet), 150) << "the violet outfit";
    const int cap = count(true, capRed);
    EXPECT_GT(cap, 60) << "the red cap";
    EXPECT_LT(count(true, black), 20);

    Click(5);  // the top hat
    Frames(1);
    Shoot("ShopPreviewTopHat");
    EXPECT_GT(count(true, black), 60) << "the black top hat";
    EXPECT_LT(count(true, capRed), cap / 2) << "only its band is red";
    screen().skinsTab()->Click();
    Frames(1);
    Click(6);  // the gold skin
    Frames(1);
    Shoot("ShopPreviewGold");
    EXPECT_GT(count(false, gold), 150) << "the gold outfit";
    EXPECT_LT(count(false, violet), 10);

    screen().CloseShop();
    Frames(2);
    for (const auto& part : wardrobe().gameObject().children())
        EXPECT_FALSE(part->activeSelf()) << "the character left with the shop";
}

TEST_F(ShopScreenshot, TheQueueOnScreenWearsTheHatAndSkinBoughtInTheShop) {
    store->SetInt("coin", 20000);
    Load();
    UntilMainMenu();
    OpenShop();
    Click(5);  // the top hat
    screen().skinsTab()->Click();
    Frames(1);
    Click(6);  // the gold skin
    ASSERT_EQ(prefs().coins(), 20000 - 6000 - 10000);
    screen().CloseShop();

    // The queue waiting behind the shop wears them at once.
    Frames(30);
    Shoot("ShopQueue");
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(people().empty());
    // The hold hint's finger, over the island on the main menu, may hide a hat.
    const engine::GameObject* finger = FindUiObject(ui().gameObject(), "Finger");
    ASSERT_NE(finger, nullptr);
    const engine::Rect hint = engine::PixelRectOf(*finger);
    int hats = 0, golden = 0, hidden = 0;
    for (CharEquipment* person : people()) {
        std::optional<ShopItem> hat = person->GetEquippedItemFor(ItemType::Hat);
        ASSERT_TRUE(hat && hat->gameObject);
        const glm::vec3 crown = hat->gameObject->transform().position() + glm::vec3(0, 0.3f, 0);
        const glm::vec2 at(camera->WorldToScreenPoint(crown));
        const glm::ivec3 c = At(at);
        if (hint.Contains(at))
            ++hidden;
        else if (c.x < 70 && c.y < 70 && c.z < 70)
            ++hats;  // the black top hat
        const glm::vec3 chest = person->transform().position() + glm::vec3(0, 0.05f, 0.16f);
        const glm::ivec3 s = At(glm::vec2(camera->WorldToScreenPoint(chest)));
        if (s.x > 180 && s.y > 130 && s.z < 110) ++golden;
    }
    // People further back may stand behind the hats of those in front.
    EXPECT_GE(hats, int(people().size()) - hidden - 1);
    EXPECT_GE(golden, 1);
}

}  // namespace
}  // namespace game
#endif
