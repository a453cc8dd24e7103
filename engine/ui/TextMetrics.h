#pragma once

#include <cstdint>

namespace engine {

// The measurements text layout needs from a font, in pixels for a pixel size. The
// interface measures through Current(), which is the renderer's font when one can be read,
// so what is laid out is what is drawn.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    virtual float Advance(uint32_t codepoint, float pixelSize) = 0;
    virtual float Kerning(uint32_t left, uint32_t right, float pixelSize) = 0;
    virtual float Ascender(float pixelSize) = 0;
    virtual float Descender(float pixelSize) = 0;  // negative, below the baseline
    virtual float LineHeight(float pixelSize) = 0;

    // The metrics in use: the renderer's font (Font::Default()), or Fallback() when it
    // cannot be read. Set(nullptr) goes back to the default.
    static TextMetrics& Current();
    static void Set(TextMetrics* metrics);
    // Fixed proportions of the size, for when no font file can be read.
    static TextMetrics& Fallback();
};

}  // namespace engine
