/*
 * Checks how labels, images, sliders, text fields and rows turn their settings into pixels and
 * values, and how HTML colours and screen sizes are read. The fixture builds a fresh scene with
 * one canvas for each of its tests and swaps in metrics with round numbers, so expected positions
 * can be worked out by hand. A test then places elements under the canvas, changes their public
 * fields and asks for a layout, a pixel rectangle or a draw list. Tweens and the row layout need
 * scene ticks before their results can be read. Screen and text metrics are process-wide, so the
 * fixture resets both around a test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiTween.h"

namespace engine {
namespace {

// Round numbers: every letter half the size wide, 0.8 up and 0.2 down, lines 1.25 apart.
class EvenMetrics : public TextMetrics {
  public:
    float Advance(uint32_t, float s) override { return 0.5f * s; }
    // Without kerning a line is as wide as its letters times half the size: five letters at 80
    // make 200.
    float Kerning(uint32_t, uint32_t, float) override { return 0.0f; }
    float Ascender(float s) override { return 0.8f * s; }
    // Measured from the baseline, so below it is negative. A letter's box runs from 0.8 up to 0.2
    // down, one full size tall, and is shorter than the 1.25 line it sits in.
    float Descender(float s) override { return -0.2f * s; }
    float LineHeight(float s) override { return 1.25f * s; }
};

class UiElementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A reset screen is 720 x 1280, where one canvas unit is one pixel and the centre is (360,
        // 640). The expected numbers in these tests start from that.
        Screen::Reset();
        TextMetrics::Set(&metrics);
        scene = std::make_unique<Scene>();
        root = scene->CreateGameObject("Canvas");
        root->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The scene goes first, while the metrics its labels measured with are still set. The
        // global pointer must then be cleared, since it points into this fixture, which is about
        // to be destroyed.
        scene.reset();
        TextMetrics::Set(nullptr);
        Screen::Reset();
    }
    // Anchors and pivot keep their defaults, which put the element's centre on its parent's
    // centre, shifted by the offset. Tests that need other anchors set them afterwards.
    GameObject* Element(GameObject* parent, const char* name, glm::vec2 size, glm::vec2 at = {}) {
        GameObject* go = scene->CreateGameObject(name, parent);
        auto* r = go->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->anchoredPosition = at;
        return go;
    }
    EvenMetrics metrics;
    std::unique_ptr<Scene> scene;
    GameObject* root = nullptr;
};

TEST_F(UiElementsTest, LabelsLayOutFromTheMetricsWithSizeTagsAlignmentAndLines) {
    GameObject* go = Element(root, "Label", {400, 200});  // centred: x 160..560, y 540..740
    auto* text = go->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "ab";
    text->alignment = TextAlignment::UpperLeft;
    const TextLayout& l = text->Layout();
    ASSERT_EQ(l.characters.size(), 2u);
    EXPECT_EQ(l.characters[0].topLeft, glm::vec2(160, 740));
    // Two letters of 10 end at 160 + 20 = 180, and the letter box is 16 + 4 = 20 tall.
    EXPECT_EQ(l.characters[1].bottomRight, glm::vec2(180, 740 - 20));
    // The bounds take in the whole 25-unit line, not just the 20-unit letters, so their lower edge
    // is 740 - 25 = 715.
    EXPECT_EQ(l.bounds, (Rect{160, 715, 20, 25}));

    struct Case {
        TextAlignment alignment;
        glm::vec2 corner;  // the bounds' lower left
    };
    // The text block is 20 x 25. Centred on (360, 640) its corner is (360 - 10, 640 - 12.5); at
    // the lower right it is (560 - 20, 540).
    for (Case c : {Case{TextAlignment::MiddleCenter, {350, 627.5f}},
                   Case{TextAlignment::LowerRight, {540, 540}}}) {
        text->alignment = c.alignment;
        EXPECT_EQ(text->Layout().bounds.min(), c.corner) << static_cast<int>(c.alignment);
    }

    // A size tag changes the letters inside it; other tags and broken ones show as written.
    text->alignment = TextAlignment::LowerLeft;
    // Five characters remain: A, b and the three of the unknown tag. The size tags themselves
    // leave none, and b is back at the label's own 20.
    text->text = "<size=40>A</size>b<i>";
    ASSERT_EQ(text->Layout().characters.size(), 5u);
    EXPECT_EQ(text->lastLayout().characters[0].size, 40.0f);
    EXPECT_EQ(text->lastLayout().characters[1].size, 20.0f);
    EXPECT_EQ(text->lastLayout().characters[2].codepoint, uint32_t('<'));
    for (const char* literal : {"<size=x>a", "<size=-3>a", "<size=4a", "</size>a"}) {
        text->text = literal;
        // A tag that cannot be read counts letter by letter. In "<size=x>a" the a is at index 8,
        // so nine characters show.
        size_t shown = std::string_view(literal).find('a') + 1;
        // A closing tag with nothing open is still taken as a tag and dropped, which leaves the a
        // alone.
        if (std::string_view(literal) == "</size>a") shown = 1;
        EXPECT_EQ(text->Layout().characters.size(), shown) << literal;
    }
    text->richText = false;
    text->text = "<size=40>A";
    EXPECT_EQ(text->Layout().characters.size(), 10u) << "plain text shows its tags";

    // Two lines, and broken UTF-8 read one replacement character a byte.
    text->richText = true;
    // The newline ends a line but adds no character, so the count is a, b, the two-byte letter and
    // one replacement for the stray byte.
    text->text = "ab\n\xC3\xA9\xFF";
    const TextLayout& two = text->Layout();
    EXPECT_EQ(two.lines, 2);
    ASSERT_EQ(two.characters.size(), 4u);
    EXPECT_EQ(two.characters[2].codepoint, 0xE9u);
    EXPECT_EQ(two.characters[3].codepoint, 0xFFFDu);
    EXPECT_FLOAT_EQ(two.bounds.height, 25.0f + 25.0f);

    // On a 1080-pixel screen a canvas unit is 1.5 pixels, letters included.
    Screen::SetSize(1080, 1920);
    // The size in a tag is in canvas units like fontSize, so it is scaled as well: 10 x 1.5 = 15.
    text->text = "<size=10>a";
    EXPECT_FLOAT_EQ(text->Layout().characters[0].size, 15.0f);
}

TEST_F(UiElementsTest, ABestFitLabelShrinksToItsRectangleAndNeverGrows) {
    GameObject* go = Element(root, "Count", {100, 200});
    auto* text = go->AddComponent<Text>();
    text->fontSize = 80;  // a letter is 40 wide: five of them overflow 100 units
    text->alignment = TextAlignment::MiddleRight;
    text->text = "10000";
    EXPECT_FLOAT_EQ(text->Layout().bounds.width, 200.0f) << "without best fit it overflows";
    text->bestFit = true;
    // The text is 200 wide in a box of 100, so its size is halved from 80 to 40.
    const TextLayout& fit = text->Layout();
    EXPECT_NEAR(fit.bounds.width, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fit.characters[0].size, 40.0f);
    // At 80 this letter is 40 wide and 100 tall, which fits both ways, so nothing is scaled.
    text->text = "7";
    EXPECT_FLOAT_EQ(text->Layout().characters[0].size, 80.0f) << "a short label keeps its size";
    // The fit also scales sizes set by tags. Width alone would ask for 100 / 160 = 0.625 and
    // height for 200 / 400 = 0.5; the smaller factor must win, or the text would still overflow.
    text->text = "<size=320>1</size>";  // 400 tall in a 200-unit box: the height decides
    EXPECT_NEAR(text->Layout().bounds.height, 200.0f, 1e-3f);
}

TEST_F(UiElementsTest, TheTransformMovesAndScalesAnElementAndWhatIsUnderIt) {
    GameObject* panel = Element(root, "Panel", {200, 100});
    GameObject* child = Element(panel, "Child", {50, 50});
    child->GetComponent<RectTransform>()->anchorMin = {1, 1};
    child->GetComponent<RectTransform>()->anchorMax = {1, 1};
    // The panel spans (260, 590) to (460, 690). The child's centre sits on the panel's top-right
    // corner, so its own corner is (460 - 25, 690 - 25).
    EXPECT_EQ(PixelRectOf(*child), (Rect{435, 665, 50, 50}));
    panel->transform().localScale = glm::vec3(2.0f);
    panel->transform().localPosition = {10, 0, 0};
    // The scale works about the pivot, here the centre, which has moved to (370, 640): 200 to each
    // side and 100 up and down.
    EXPECT_EQ(PixelRectOf(*panel), (Rect{170, 540, 400, 200}));
    // The child's offset from the panel's centre doubles from (100, 50) to (200, 100), so its
    // centre is (570, 740) and its size 100 x 100.
    EXPECT_EQ(PixelRectOf(*child), (Rect{520, 690, 100, 100}));

    // Setting a position has to undo the parent's scale and shift, so reading it back must give
    // the same point, on the screen's lower left as well as near its top right.
    for (glm::vec2 p : {glm::vec2(100, 100), glm::vec2(700, 1200)}) {
        SetScreenPosition(*child, p);
        EXPECT_NEAR(glm::distance(ScreenPositionOf(*child), p), 0.0f, 1e-3);
    }
    panel->transform().localScale = glm::vec3(0.0f);
    SetScreenPosition(*child, {1, 1});  // a parent shrunk to nothing places nothing
    EXPECT_TRUE(std::isfinite(child->transform().localPosition.x));

    // Drawn back to front in hierarchy order; inactive and disabled elements are left out.
    panel->AddComponent<Image>();
    child->AddComponent<Text>();
    GameObject* hidden = Element(root, "Hidden", {10, 10});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    GameObject* off = Element(root, "Off", {10, 10});
    off->AddComponent<Image>()->SetEnabled(false);
    std::vector<UiDrawItem> items;
    // The panel's scale is still zero here, so an element without any size on screen is listed all
    // the same.
    root->GetComponent<Canvas>()->CollectDrawItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].image, panel->GetComponent<Image>());
    EXPECT_EQ(items[1].text, child->GetComponent<Text>());
}

TEST_F(UiElementsTest, SlidersImagesAndFieldsKeepTheirValuesInRange) {
    GameObject* bar = Element(root, "Bar", {300, 20});
    GameObject* fill = Element(bar, "Fill", {0, 0});
    auto* fillRect = fill->GetComponent<RectTransform>();
    // With no size of its own, the fill covers just the span between its anchors. The slider moves
    // the right anchor, so a fraction of 1 gives the bar's full 300.
    fillRect->anchorMin = {0, 0};
    auto* slider = bar->AddComponent<Slider>();
    slider->maxValue = 100;
    slider->fillRect = fillRect;
    const std::pair<float, float> cases[] = {{40, 0.4f}, {-5, 0}, {250, 1}, {100, 1}};
    for (auto [value, fraction] : cases) {
        slider->SetValue(value);
        EXPECT_FLOAT_EQ(fillRect->anchorMax.x, fraction) << value;
    }
    EXPECT_FLOAT_EQ(PixelRectOf(*fill).width, 300.0f);
    // With both ends at 5 the value clamps to 5, and the fraction would be 0 / 0 without a special
    // case.
    slider->minValue = slider->maxValue = 5;
    slider->SetValue(9);
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_EQ(slider->normalizedValue(), 0.0f) << "an empty range divides by nothing";

    auto* image = bar->AddComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fillAmount, 1.0f);
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    UiTween::Fade(*image, 0.0f, 0.5f);
    UiTween::Fill(*image, 0.25f, 0.5f);
    // The range is widened before the tween, because between 5 and 5 a value of 8 would be clamped
    // back to 5.
    slider->minValue = 0;
    slider->maxValue = 10;
    UiTween::Value(*slider, 8, 0.5f);
    // Forty ticks are about 0.67 seconds, enough for the half-second tweens to reach their ends.
    for (int i = 0; i < 40; ++i)
        scene->Tick(1.0 / 60);
    EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 0.0f})) << "a fade changes only alpha";
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);

    auto* label = bar->AddComponent<Text>();
    auto* field = bar->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 3;
    // The limit of three keeps four bytes, as the accented letter takes two. Counting bytes would
    // drop the last l.
    field->SetText("h\xC3\xA9llo");
    EXPECT_EQ(field->text(), "h\xC3\xA9l") << "cut after three characters, not bytes";
    EXPECT_EQ(label->text, field->text());
}

TEST_F(UiElementsTest, ARowLinesUpItsActiveChildrenAroundItsCentre) {
    GameObject* row = Element(root, "Row", {400, 60});
    row->AddComponent<HorizontalLayout>()->spacing = 10;
    for (const char* name : {"A", "B", "Hidden", "C"})
        Element(row, name, {40, 40});
    // Hidden is the third child, between B and C. It must take neither width nor spacing, or C
    // would land further right.
    row->children()[2]->SetActive(false);
    scene->Tick(1.0 / 60);
    // The row starts at 360 - 70 = 290, so the first centre is 310 and the next ones follow 50
    // apart. The 0 only fills the hidden child's index and is not compared.
    const float xs[] = {310, 360, 0, 410};  // 3 x 40 + 2 x 10 = 140 wide, centred on 360
    for (int i : {0, 1, 3})
        EXPECT_FLOAT_EQ(PixelRectOf(*row->children()[size_t(i)]).center().x, xs[i]) << i;
}

TEST(TextMetricsTest, LabelsMeasureWithTheRenderersFont) {
    Font* font = Font::Default();
    if (!font) GTEST_SKIP() << "no interface font on this machine";
    Screen::Reset();
    Scene scene;
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* go = scene.CreateGameObject("Label", root);
    go->AddComponent<RectTransform>()->sizeDelta = {600, 100};
    auto* text = go->AddComponent<Text>();
    text->text = "HOLD & SAVE PEOPLE";
    text->fontSize = 40;
    const TextLayout& l = text->Layout();
    // This test sets no metrics of its own, so the label must measure as the default font does,
    // kerning included.
    EXPECT_NEAR(l.bounds.width, font->MeasureWidth(text->text, 40), 0.5f);
    EXPECT_NEAR(l.bounds.center().x, 360.0f, 0.5f) << "centred in its rectangle";
}

TEST(HtmlColorTest, ReadsHexAndNamesAndNothingElse) {
    // Three or four digits are short forms with one digit a channel, and the fourth or the last
    // pair is alpha. Without it alpha is 1; 80 in hex is 128 of 255.
    const std::pair<const char*, Color> good[] = {
        {"#FFFFFF", {1, 1, 1, 1}}, {"#f00", {1, 0, 0, 1}}, {"#00FF0080", {0, 1, 0, 128 / 255.0f}},
        {"#0000", {0, 0, 0, 0}},   {"red", {1, 0, 0, 1}},  {"black", {0, 0, 0, 1}}};
    for (auto [text, color] : good) {
        auto c = ParseHtmlColor(text);
        ASSERT_TRUE(c) << text;
        EXPECT_NEAR(c->g, color.g, 1e-6) << text;
        EXPECT_NEAR(c->a, color.a, 1e-6) << text;
    }
    // Names are matched by case, hex needs its #, and counts of 0, 2, 5 or 9 digits are refused.
    for (const char* bad : {"", "#", "#12", "#12345", "#GGGGGG", "FFFFFF", "Red", "#FFFFFFFFF"})
        EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
}

// What the game asks of the display is what the window host reads: the width it renders at
// stays the one asked for when the window later sizes the screen to its picture.
TEST(ScreenTest, TheResolutionAskedForOutlivesTheWindowsPictureSize) {
    Screen::Reset();
    ASSERT_TRUE(Screen::SetResolution(540, 960, true, 60));
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::resolutionWidth, 540);
    EXPECT_EQ(Screen::width, 1080);
    EXPECT_FALSE(Screen::SetResolution(0, 960, true, 60));
    EXPECT_EQ(Screen::resolutionWidth, 540) << "a refused size changes nothing";
    // Reset brings the asked-for width back to 720 and keeps this test's sizes from reaching later
    // ones.
    Screen::Reset();
    EXPECT_EQ(Screen::resolutionWidth, 720);
}

}  // namespace
}  // namespace engine
