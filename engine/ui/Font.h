#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A TrueType font read with FreeType, with glyphs drawn into one greyscale atlas on first
// use. The interface lays text out with these metrics and the renderer draws the same
// glyphs, so what is measured is what is shown. Sizes are in pixels (FreeType's pixel
// sizes: the em square is that many pixels).
class Font {
  public:
    struct Glyph {
        int x = 0, y = 0;           // top-left corner in the atlas
        int width = 0, height = 0;  // of the drawn glyph
        int left = 0, top = 0;      // from the pen to the glyph's left edge and top (up)
        float advance = 0.0f;       // pen movement
    };

    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 256;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr with a reason when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);

    // The interface's font, loaded from DefaultPath() on first use; nullptr (with one error
    // logged) when it cannot be read.
    static Font* Default();
    static const std::string& DefaultPath();
    // Takes effect at the next Default(); the font loaded before is dropped.
    static void SetDefaultPath(std::string path);

    float Ascender(float pixelSize) const;
    float Descender(float pixelSize) const;  // below the baseline, negative
    float LineHeight(float pixelSize) const;
    // The width of one line of UTF-8 text (invalid bytes count as U+FFFD), with kerning.
    float MeasureWidth(std::string_view text, float pixelSize);
    float Kerning(uint32_t left, uint32_t right, int pixelSize);

    // The glyph of a code point at a size (clamped to 1..kMaxPixelSize), drawn into the
    // atlas when new. A glyph the font lacks is its missing-glyph box.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);

    // kAtlasSize squared bytes of coverage; `atlasVersion` changes whenever they do. When
    // the atlas is full it is cleared, so hold glyphs for one drawing pass only.
    const std::vector<uint8_t>& atlas() const { return _atlas; }
    uint64_t atlasVersion() const { return _atlasVersion; }

    // Decodes the next code point of UTF-8 text at i and moves i past it.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

  private:
    Font() = default;
    bool Place(int width, int height, int& x, int& y);
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    uint64_t _atlasVersion = 1;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _currentSize = 0;
};

}  // namespace engine
