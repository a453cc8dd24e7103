#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Font;

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontTest, MeasuresAsFreeTypeLaysOut) {
    std::string error;
    auto font = Font::Load(kRegular, error);
    ASSERT_TRUE(font) << error;
    // FreeType's pixel sizes: this label's advances add up to 440 pixels at 40, and kerning
    // (the "AV" of SAVE) takes a few off.
    float width = font->MeasureWidth("HOLD & SAVE PEOPLE", 40);
    EXPECT_GT(width, 430);
    EXPECT_LE(width, 440);
    EXPECT_NEAR(font->MeasureWidth("HOLD & SAVE PEOPLE", 20), width / 2, 3);
    EXPECT_GT(font->LineHeight(40), 40);
    EXPECT_GT(font->Ascender(40), 0);
    EXPECT_LT(font->Descender(40), 0);
    EXPECT_EQ(font->MeasureWidth("", 40), 0);
    // Sizes out of range are clamped rather than asked of FreeType.
    EXPECT_EQ(font->MeasureWidth("x", -5), font->MeasureWidth("x", 1));
    EXPECT_EQ(font->MeasureWidth("x", 1e9f), font->MeasureWidth("x", Font::kMaxPixelSize));
}

// What changed in the atlas since a mark is the new glyphs' region, not the whole atlas; a
// full atlas keeps every glyph already given out until it is cleared on purpose.
TEST(FontTest, TheAtlasTellsWhatChangedAndIsClearedOnlyWhenAsked) {
    std::string error;
    auto font = Font::Load(kRegular, error);
    ASSERT_TRUE(font) << error;
    auto holds = [](const Font::AtlasRect& r, const Font::Glyph& g) {
        return g.x >= r.x && g.y >= r.y && g.x + g.width <= r.x + r.width &&
               g.y + g.height <= r.y + r.height;
    };
    Font::AtlasMark mark = font->atlasMark();
    EXPECT_TRUE(font->ChangedSince(mark).empty());
    Font::Glyph q = font->GetGlyph('Q', 40);
    ASSERT_GT(q.width, 10);
    Font::AtlasRect changed = font->ChangedSince(mark);
    EXPECT_TRUE(holds(changed, q));
    EXPECT_LE(changed.width * changed.height, (q.width + 1) * q.height);
    // Asked again, nothing new is drawn.
    mark = font->atlasMark();
    font->GetGlyph('Q', 40);
    EXPECT_TRUE(font->ChangedSince(mark).empty());
    // The next glyph on the shelf: only it is new. One on a later shelf: the rows from the
    // mark down.
    Font::Glyph w = font->GetGlyph('W', 40);
    changed = font->ChangedSince(mark);
    EXPECT_TRUE(holds(changed, w));
    EXPECT_FALSE(holds(changed, q));

    // Fill the atlas with big glyphs until one does not fit: nothing is wiped.
    mark = font->atlasMark();
    std::vector<uint8_t> before;
    Font::Glyph missing;
    uint32_t cp = 'A';
    for (; cp <= 'z'; ++cp) {
        before = font->atlas();
        missing = font->GetGlyph(cp, Font::kMaxPixelSize);
        if (!missing.inAtlas) break;
    }
    ASSERT_FALSE(missing.inAtlas) << "the atlas never filled";
    EXPECT_GT(missing.advance, 0.0f) << "its metrics still hold";
    EXPECT_EQ(font->atlas(), before);
    const Font::Glyph& kept = font->GetGlyph('Q', 40);
    EXPECT_EQ(kept.x, q.x);
    EXPECT_EQ(kept.y, q.y);
    EXPECT_TRUE(kept.inAtlas);
    // Cleared: everything counts as changed, and the glyph that did not fit now does.
    font->ClearAtlas();
    changed = font->ChangedSince(mark);
    EXPECT_EQ(changed.width * changed.height, Font::kAtlasSize * Font::kAtlasSize);
    EXPECT_TRUE(font->GetGlyph(cp, Font::kMaxPixelSize).inAtlas);
}

// A glyph with a rim is the letter grown by the rim all round, in one picture: it covers
// every pixel of the plain letter, reaches the rim past its edges, narrows its holes, and
// keeps the letter's advance.
TEST(FontTest, ARimGrowsTheLetterAllRoundAndKeepsItsAdvance) {
    std::string error;
    auto font = Font::Load(kRegular, error);
    ASSERT_TRUE(font) << error;
    const Font::Glyph plain = font->GetGlyph('O', 40);
    const Font::Glyph rimmed = font->GetGlyph('O', 40, 5.0f);
    ASSERT_GT(plain.width, 10);
    EXPECT_EQ(rimmed.advance, plain.advance);
    EXPECT_NE(rimmed.x + rimmed.y * Font::kAtlasSize, plain.x + plain.y * Font::kAtlasSize);
    EXPECT_NEAR(rimmed.width, plain.width + 10, 1);
    EXPECT_NEAR(rimmed.height, plain.height + 10, 1);
    EXPECT_NEAR(rimmed.left, plain.left - 5, 1);
    EXPECT_NEAR(rimmed.top, plain.top + 5, 1);
    const auto& atlas = font->atlas();
    // The rimmed picture's pixel at the plain letter's (column, row).
    auto at = [&](const Font::Glyph& g, int column, int row) {
        column += plain.left - g.left, row += g.top - plain.top;
        if (column < 0 || row < 0 || column >= g.width || row >= g.height) return 0;
        return int(atlas[size_t(g.y + row) * Font::kAtlasSize + size_t(g.x + column)]);
    };
    for (int row = 0; row < plain.height; ++row)
        for (int column = 0; column < plain.width; ++column)
            if (at(plain, column, row) > 128) {
                ASSERT_EQ(at(rimmed, column, row), 255) << column << ", " << row;
            }
    // Past the letter's left edge, half way up, the rim is solid for its width less a pixel.
    int edge = 0;
    while (at(plain, edge, plain.height / 2) < 128)
        ++edge;
    EXPECT_EQ(at(rimmed, edge - 4, plain.height / 2), 255);
    EXPECT_EQ(at(rimmed, edge - 7, plain.height / 2), 0);
    // The O's hole, empty plain, is narrower but open with this rim and shut with a wide one.
    const int cx = plain.width / 2, cy = plain.height / 2;
    EXPECT_EQ(at(plain, cx, cy), 0);
    EXPECT_EQ(at(rimmed, cx, cy), 0);
    EXPECT_EQ(at(font->GetGlyph('O', 40, 12.0f), cx, cy), 255);

    // Rims that are none, or not numbers, give the plain glyph; rims are kept in quarter
    // pixels, and a huge one is held to the largest.
    struct Case {
        float rim;
        float same;
    } cases[] = {{0.0f, 0.0f}, {-3.0f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 0.0f},
                 {0.1f, 0.0f}, {5.1f, 5.0f},  {1e9f, Font::kMaxRim}};
    for (const Case& c : cases) {
        const Font::Glyph& a = font->GetGlyph('O', 40, c.rim);
        const Font::Glyph& b = font->GetGlyph('O', 40, c.same);
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.width == b.width) << c.rim;
    }
}

TEST(FontTest, Utf8DecodingReplacesWhatIsNotText) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x99\x82", {0x1F642}},
        {"\xC3", {0xFFFD}},              // cut short
        {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short: each byte is replaced
        {"\xC0\xAF", {0xFFFD}},          // overlong
        {"\xED\xA0\x80", {0xFFFD}},      // a surrogate
        {"\xFF"
         "A",
         {0xFFFD, 'A'}},  // not a lead byte
        {"\xE2"
         "AB",
         {0xFFFD, 'A', 'B'}},  // a lead byte without its continuation
    };
    for (auto& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.text.size();)
            got.push_back(Font::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

TEST(FontTest, AMissingFontIsAnErrorAndTheDefaultFollowsItsPath) {
    std::string error;
    EXPECT_FALSE(Font::Load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_FALSE(Font::Load("/etc/hostname", error));

    const std::string saved = Font::DefaultPath();
    Font::SetDefaultPath(kRegular);
    ASSERT_NE(Font::Default(), nullptr);
    EXPECT_NEAR(Font::Default()->MeasureWidth("HOLD & SAVE PEOPLE", 40), 437, 3);
    Font::SetDefaultPath(saved);
}

}  // namespace
