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
