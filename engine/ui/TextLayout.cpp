/*
 * Turns text into positioned characters in two passes. The first reads code points and size tags,
 * lays each line out from x = 0 and records its width and its baseline's depth below the top. The
 * second aligns the block in the box and shifts each character into place, which has to wait until
 * the line widths and total height are known.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/Font.h"
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {

// A "<size=N>" or "</size>" tag at i: its length, and the size (0 for a closing tag).
size_t SizeTag(std::string_view s, size_t i, float& size) {
    constexpr std::string_view open = "<size=", close = "</size>";
    if (s.substr(i, close.size()) == close) {
        size = 0.0f;
        return close.size();
    }
    if (s.substr(i, open.size()) != open) return 0;
    size_t end = s.find('>', i);
    if (end == std::string_view::npos) return 0;
    std::string_view number = s.substr(i + open.size(), end - i - open.size());
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The number must fill the whole space up to '>', so "<size=12px>" is not a tag and is shown
    // as written. Zero, negative and NaN sizes are turned down as well.
    if (ec != std::errc() || ptr != number.data() + number.size() || !(value > 0.0f)) return 0;
    size = value;
    return end - i + 1;
}

}  // namespace

void TextLayout::Build(std::string_view text, Rect box, float pixelSize, float sizeScale,
                       TextAlignment alignment, bool richText, TextMetrics& metrics) {
    characters.clear();
    lines = 0;
    // Sizes in use, innermost last; a fixed stack keeps layout free of allocations.
    float sizes[16];
    int depth = 0;
    float size = pixelSize;

    struct Line {
        size_t first;
        float width, ascent, descent;
    };
    Line current{0, 0.0f, 0.0f, 0.0f};
    float pen = 0.0f;
    uint32_t previous = 0;
    // Lines are placed once complete: first measured at y = 0, then shifted.
    float lineTop = 0.0f;  // downwards from the top of the text, positive
    float totalWidth = 0.0f;
    lineInfo.clear();

    auto endLine = [&] {
        // A line without characters has no measurements of its own, so it takes those of the size
        // in force and a blank line keeps its height.
        float ascent = current.ascent > 0.0f ? current.ascent : metrics.Ascender(size);
        float descent = current.descent < 0.0f ? current.descent : metrics.Descender(size);
        float baseline = lineTop + ascent;
        lineInfo.push_back({current.first, current.width, baseline});
        // The size in force at the line's end may be smaller than its largest letters. With the
        // fallback proportions, a line holding 40 pixel letters but ending at size 20 advances by
        // 40, not 23.2.
        float gap = std::max(metrics.LineHeight(size), ascent - descent);
        lineTop += gap;
        totalWidth = std::max(totalWidth, current.width);
        // The next line starts at the next character to be stored. Line breaks and tags are not
        // stored, so these indices differ from byte offsets in the text.
        current = {characters.size(), 0.0f, 0.0f, 0.0f};
        pen = 0.0f;
        previous = 0;
    };

    for (size_t i = 0; i < text.size();) {
        if (richText && text[i] == '<') {
            float tagSize = 0.0f;
            if (size_t n = SizeTag(text, i, tagSize)) {
                if (tagSize > 0.0f) {
                    if (depth < 16) sizes[depth++] = size;
                    size = tagSize * sizeScale;
                } else if (depth > 0) {
                    // A closing tag with nothing open leaves the size alone but is still skipped.
                    size = sizes[--depth];
                }
                i += n;
                continue;
            }
        }
        // NextCodepoint moves i forward, so the character's starting byte is kept first.
        size_t at = i;
        uint32_t cp = Font::NextCodepoint(text, i);
        if (cp == '\n') {
            endLine();
            continue;
        }
        // previous is 0 at the start of a line, so no kerning reaches across a break. A size tag
        // does not reset it, so letters on either side of a tag are still kerned, at the new size.
        if (previous) pen += metrics.Kerning(previous, cp, size);
        float advance = metrics.Advance(cp, size);
        LaidOutChar c;
        c.codepoint = cp;
        c.size = size;
        c.byteOffset = at;
        c.baseline = {pen, 0.0f};
        c.bottomLeft = {pen, metrics.Descender(size)};
        c.topRight = {pen + advance, metrics.Ascender(size)};
        characters.push_back(c);
        current.ascent = std::max(current.ascent, metrics.Ascender(size));
        current.descent = std::min(current.descent, metrics.Descender(size));
        pen += advance;
        current.width = pen;
        previous = cp;
    }
    // The last line has no break to close it. Empty text therefore gives one line, and "a\n" gives
    // two.
    endLine();
    const int lineCount = static_cast<int>(lineInfo.size());
    lines = lineCount;
    float totalHeight = lineTop;

    // Align the block in the box, then each line within the block's width.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // The alignments are numbered in rows of three, so MiddleRight, 5, is column 2 of row 1. With
    // y growing upwards, text 40 high centred in a box 100 high from y = 0 has its top at 70.
    float top = row == 0   ? box.y + box.height
                : row == 1 ? box.y + (box.height + totalHeight) * 0.5f
                           : box.y + totalHeight;
    float minX = 0.0f, maxX = 0.0f;
    for (int l = 0; l < lineCount; ++l) {
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.width - lineInfo[l].width) * 0.5f
                                : box.x + box.width - lineInfo[l].width;
        float y = top - lineInfo[l].baseline;
        size_t end = l + 1 < lineCount ? lineInfo[l + 1].first : characters.size();
        for (size_t k = lineInfo[l].first; k < end; ++k) {
            LaidOutChar& c = characters[k];
            // The edges are copied out first because the assignments below overwrite the
            // line-relative corners they come from.
            float left = x + c.bottomLeft.x, right = x + c.topRight.x;
            float bottom = y + c.bottomLeft.y, up = y + c.topRight.y;
            c.baseline = {x + c.baseline.x, y};
            c.bottomLeft = {left, bottom};
            c.topLeft = {left, up};
            c.topRight = {right, up};
            c.bottomRight = {right, bottom};
        }
        // The first line seeds both extremes; starting from 0 would stretch the bounds to the
        // screen's left edge.
        if (l == 0 || x < minX) minX = x;
        if (l == 0 || x + lineInfo[l].width > maxX) maxX = x + lineInfo[l].width;
    }
    bounds = {minX, top - totalHeight, maxX - minX, totalHeight};
}

}  // namespace engine
