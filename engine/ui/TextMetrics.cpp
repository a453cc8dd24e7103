#include "engine/ui/TextMetrics.h"

#include <cmath>

#include "engine/ui/Font.h"

namespace engine {
namespace {

// Roughly a sans-serif face: average advance, ascent and descent as fractions of the em.
class FixedMetrics : public TextMetrics {
  public:
    float Advance(uint32_t codepoint, float size) override {
        return (codepoint == ' ' ? 0.32f : 0.6f) * size;
    }
    float Kerning(uint32_t, uint32_t, float) override { return 0.0f; }
    float Ascender(float size) override { return 0.76f * size; }
    float Descender(float size) override { return -0.24f * size; }
    float LineHeight(float size) override { return 1.16f * size; }
};

// The renderer's font, looked up on each use (its path may change): what is measured here
// is what it draws. Without a readable font, the fixed proportions.
class FontMetrics : public TextMetrics {
  public:
    float Advance(uint32_t codepoint, float size) override {
        Font* f = Font::Default();
        return f ? f->GetGlyph(codepoint, PixelSize(size)).advance
                 : TextMetrics::Fallback().Advance(codepoint, size);
    }
    float Kerning(uint32_t left, uint32_t right, float size) override {
        Font* f = Font::Default();
        return f ? f->Kerning(left, right, PixelSize(size)) : 0.0f;
    }
    float Ascender(float size) override {
        Font* f = Font::Default();
        return f ? f->Ascender(size) : TextMetrics::Fallback().Ascender(size);
    }
    float Descender(float size) override {
        Font* f = Font::Default();
        return f ? f->Descender(size) : TextMetrics::Fallback().Descender(size);
    }
    float LineHeight(float size) override {
        Font* f = Font::Default();
        return f ? f->LineHeight(size) : TextMetrics::Fallback().LineHeight(size);
    }

  private:
    // Glyphs come in whole pixel sizes.
    static int PixelSize(float size) { return static_cast<int>(std::lround(size)); }
};

TextMetrics* g_current = nullptr;

TextMetrics& Default() {
    static FontMetrics metrics;
    return metrics;
}

}  // namespace

TextMetrics& TextMetrics::Fallback() {
    static FixedMetrics fixed;
    return fixed;
}

TextMetrics& TextMetrics::Current() {
    return g_current ? *g_current : Default();
}

void TextMetrics::Set(TextMetrics* metrics) {
    g_current = metrics;
}

}  // namespace engine
