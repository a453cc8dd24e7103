#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class TextMetrics;

// Where a text label's contents go.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One shown character: its code point, its pixel size and the corners of its cell (advance
// wide, ascender to descender tall), pixels from the bottom left; the pen's baseline point.
struct LaidOutChar {
    uint32_t codepoint = 0;
    float size = 0.0f;
    glm::vec2 baseline{0.0f};
    glm::vec2 bottomLeft{0.0f}, topLeft{0.0f}, topRight{0.0f}, bottomRight{0.0f};
    size_t byteOffset = 0;  // where it starts in the label's text
};

// A label laid out: every shown character in order and the box around them all.
struct TextLayout {
    Rect bounds;
    std::vector<LaidOutChar> characters;
    int lines = 0;
    // Per line: its first character, width and baseline (down from the top).
    struct LineInfo {
        size_t first;
        float width, baseline;
    };
    std::vector<LineInfo> lineInfo;

    // Lays `text` out in `box` (pixels) at `pixelSize`. With rich text, "<size=N>" (N
    // pixels, before the canvas scale is applied by the caller through `sizeScale`) and
    // "</size>" change the size and are not shown; any other "<...>" is shown as written.
    // "\n" starts a line. Reuses `characters`' storage, so a steady label allocates nothing.
    void Build(std::string_view text, Rect box, float pixelSize, float sizeScale,
               TextAlignment alignment, bool richText, TextMetrics& metrics);
};

}  // namespace engine
