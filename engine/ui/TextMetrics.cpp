#include "engine/ui/TextMetrics.h"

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

TextMetrics* g_current = nullptr;

}  // namespace

TextMetrics& TextMetrics::Fallback() {
    static FixedMetrics fixed;
    return fixed;
}

TextMetrics& TextMetrics::Current() {
    return g_current ? *g_current : Fallback();
}

void TextMetrics::Set(TextMetrics* metrics) {
    g_current = metrics;
}

}  // namespace engine
