#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <cmath>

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
    // A glyph is drawn into the atlas once, and the atlas says it changed.
    uint64_t version = font->atlasVersion();
    const Font::Glyph& a = font->GetGlyph('Q', 40);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(font->atlasVersion(), version);
    version = font->atlasVersion();
    font->GetGlyph('Q', 40);
    EXPECT_EQ(font->atlasVersion(), version);
    // Sizes out of range are clamped rather than asked of FreeType.
    EXPECT_EQ(font->MeasureWidth("x", -5), font->MeasureWidth("x", 1));
    EXPECT_EQ(font->MeasureWidth("x", 1e9f), font->MeasureWidth("x", Font::kMaxPixelSize));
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
