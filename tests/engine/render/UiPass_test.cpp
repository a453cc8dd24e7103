#include "engine/render/UiPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Scene.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMetrics.h"
#include "support/ScreenshotRig.h"

#if RAILLEAP_NATIVE_TESTS  // draws with a GL driver
namespace {

using engine::Font;
using engine::UiPass;

class UiPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testing_support::OpenDrawing({256, 256}, window, renderer, error)) << error;
        font = Font::Load(Font::DefaultPath(), error);
        ASSERT_TRUE(font) << error;
    }

    // One frame: the empty scene, then the interface drawn by `draw` in one pass.
    std::vector<uint8_t> Frame(const std::function<void(UiPass&)>& draw) {
        renderer->Render(scene);
        UiPass& ui = renderer->ui();
        ui.Begin({256, 256});
        draw(ui);
        ui.End();
        return renderer->ReadPixels();
    }

    engine::Scene scene;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SceneRenderer> renderer;
    std::unique_ptr<Font> font;
};

size_t Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

// Glyphs come to the GPU as they are added, frame after frame; a frame that asks for more
// glyphs than the atlas holds still shows every one of them as it is: the labels drawn
// before and after the atlas filled look as they do in a frame of their own.
TEST_F(UiPassTest, EveryGlyphOfAFrameReadsRightWhenTheAtlasFillsWithinIt) {
    const engine::Color white{1, 1, 1, 1};
    auto labels = [&](UiPass& ui) {
        ui.DrawText(*font, "Rail", {10, 170}, 60, white);
        ui.DrawText(*font, "Leap", {10, 60}, 60, white);
    };
    // "il" and "Leap" reach the texture in the second frame, added to what it has.
    Frame([&](UiPass& ui) { ui.DrawText(*font, "Ra", {10, 170}, 60, white); });
    const std::vector<uint8_t> alone = Frame(labels);
    ASSERT_GT(Differing(alone, Frame([](UiPass&) {})), 500u) << "the labels show";

    const uint64_t clears = font->atlasMark().clears;
    auto crowded = Frame([&](UiPass& ui) {
        ui.DrawText(*font, "Rail", {10, 170}, 60, white);
        // Big letters out of sight, more than the atlas holds.
        for (int size : {256, 240, 224})
            for (char c = 'A'; c <= 'z'; ++c)
                ui.DrawText(*font, std::string(1, c), {-2000, -2000}, float(size), white);
        ui.DrawText(*font, "Leap", {10, 60}, 60, white);
    });
    EXPECT_GT(font->atlasMark().clears, clears) << "the atlas filled within the frame";
    EXPECT_EQ(Differing(crowded, alone), 0u);
    // And the next frame, from the cleared atlas, is right too.
    EXPECT_EQ(Differing(Frame(labels), alone), 0u);
}

// Laid-out text is drawn at the places its layout gave each letter: the same picture as
// drawing each run of one size on one line from its first letter's baseline, with no tag or
// line break shown.
TEST_F(UiPassTest, LaidOutTextDrawsWhereItsLayoutPlacedEachLetter) {
    Font* shared = Font::Default();
    ASSERT_NE(shared, nullptr);
    engine::TextLayout layout;
    layout.Build("<size=40>Ra</size>il\nLeap", engine::Rect{20, 20, 200, 200}, 60, 1,
                 engine::TextAlignment::UpperLeft, true, engine::TextMetrics::Current());
    ASSERT_EQ(layout.characters.size(), 8u);
    const engine::Color white{1, 1, 1, 1};
    const glm::vec2 offset{3.5f, -2.0f};
    auto laidOut =
        Frame([&](UiPass& ui) { ui.DrawGlyphs(*shared, layout.characters, offset, white); });
    auto runs = Frame([&](UiPass& ui) {
        const auto& c = layout.characters;
        ui.DrawText(*shared, "Ra", c[0].baseline + offset, 40, white);
        ui.DrawText(*shared, "il", c[2].baseline + offset, 60, white);
        ui.DrawText(*shared, "Leap", c[4].baseline + offset, 60, white);
    });
    EXPECT_GT(Differing(laidOut, Frame([](UiPass&) {})), 500u);
    EXPECT_EQ(Differing(laidOut, runs), 0u);
}

}  // namespace

namespace {

// The developer's notice (a level template refused, say) stands at the foot of the
// picture, white lines on a dark band, for its seconds and then goes.
TEST_F(UiPassTest, ANoticeStandsAtTheFootForItsSecondsThenGoes) {
    engine::DebugOverlay overlay;
    const auto empty = Frame([](UiPass&) {});
    overlay.Notice(
        "Prefabs/Levels/Level7.json: object \"Level7\", field "
        "\"LevelSettings.deathCount\": expected a whole number; the level keeps its "
        "previous template",
        1.0);
    ASSERT_TRUE(overlay.noticeShowing());
    const auto shown = Frame([&](UiPass& ui) { overlay.DrawNotice(ui, 256, 0.5); });
    // The pixels come top row first: the foot is darker than the empty frame, with light
    // letters on it, and the top is as it was.
    auto row = [&](const std::vector<uint8_t>& p, int fromBottom) {
        const size_t at = static_cast<size_t>(255 - fromBottom) * 256 * 4;
        return std::vector<uint8_t>(p.begin() + static_cast<long>(at),
                                    p.begin() + static_cast<long>(at + 256 * 4));
    };
    int light = 0, darker = 0;
    for (int y = 0; y < 40; ++y) {
        const auto r = row(shown, y), e = row(empty, y);
        for (size_t i = 0; i < r.size(); i += 4) {
            light += r[i] > 200 && r[i + 1] > 200 && r[i + 2] > 200;
            darker += r[i] + r[i + 1] + r[i + 2] < e[i] + e[i + 1] + e[i + 2];
        }
    }
    EXPECT_GT(darker, 256 * 20) << "the band";
    EXPECT_GT(light, 50) << "the letters";
    EXPECT_EQ(row(shown, 250), row(empty, 250));
    // The long message breaks into several lines, so the band is taller than one line.
    EXPECT_NE(row(shown, 60), row(empty, 60));
    const auto later = Frame([&](UiPass& ui) { overlay.DrawNotice(ui, 256, 0.6); });
    EXPECT_FALSE(overlay.noticeShowing());
    const auto gone = Frame([&](UiPass& ui) { overlay.DrawNotice(ui, 256, 0.1); });
    EXPECT_EQ(Differing(gone, empty), 0u);
    EXPECT_NE(Differing(later, empty), 0u) << "still shown in its last frame";
}

}  // namespace

// A picture mostly transparent (a ring of dots on a bar, as the end screen's rays and
// zones are) is drawn only where it shows; the pixels are those of the rectangle drawn
// whole, at sizes that shrink, keep and stretch the picture, over a background it blends
// with. (A horizontal fill of the whole width draws the rectangle whole.)
TEST_F(UiPassTest, APictureDrawnOnlyWhereItShowsLooksAsDrawnWhole) {
    auto picture = std::make_shared<engine::Sprite>();
    picture->width = picture->height = 96;
    picture->pixels.assign(96 * 96 * 4, 0);
    auto paint = [&](int x, int y, uint8_t alpha) {
        uint8_t* p = &picture->pixels[(size_t(y) * 96 + size_t(x)) * 4];
        p[0] = uint8_t(x * 2), p[1] = uint8_t(y * 2), p[2] = 200, p[3] = alpha;
    };
    for (int x = 0; x < 96; ++x)
        for (int y = 70; y < 80; ++y)
            paint(x, y, 255);  // a bar near the bottom rows (the picture's top row comes first)
    for (int k = 0; k < 12; ++k)
        paint(48 + int(30 * std::cos(k * 0.52f)), 30 + int(20 * std::sin(k * 0.52f)), 90);
    const engine::Color tint{1, 1, 1, 0.8f};
    for (glm::vec2 size : {glm::vec2(40, 30), glm::vec2(96, 96), glm::vec2(250, 180)}) {
        SCOPED_TRACE(size.x);
        auto draw = [&](engine::FillMethod fill) {
            return Frame([&](UiPass& ui) {
                ui.DrawRect({0, 0}, {256, 256}, {0.2f, 0.5f, 0.3f, 1});
                ui.DrawRect({3.5f, 2.25f}, glm::vec2(3.5f, 2.25f) + size, tint, picture, fill);
            });
        };
        const std::vector<uint8_t> whole = draw(engine::FillMethod::Horizontal);
        const std::vector<uint8_t> shown = draw(engine::FillMethod::None);
        ASSERT_GT(Differing(whole, Frame([](UiPass&) {})), 100u) << "the picture shows";
        size_t off = 0;  // by more than the rounding of a coordinate can move a level
        for (size_t i = 0; i < whole.size(); ++i)
            off += std::abs(int(whole[i]) - int(shown[i])) > 1;
        EXPECT_EQ(off, 0u);
    }
}
#endif
