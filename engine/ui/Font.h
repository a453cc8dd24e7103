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
        // False when the glyph has pixels but the atlas had no room for them: its metrics
        // hold, and a drawer clears the atlas (after drawing what it queued) and asks again.
        bool inAtlas = true;
    };

    // How far the atlas has been filled. Glyphs are packed on shelves, left to right and
    // top to bottom, so everything drawn in after a mark lies in ChangedSince(mark).
    struct AtlasMark {
        uint64_t clears = 0;
        int x = 0, y = 0;
    };
    struct AtlasRect {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };

    static constexpr int kAtlasSize = 1024;
    static constexpr int kMaxPixelSize = 256;

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr with a reason when the file is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);

    // The interface's font, loaded from DefaultPath() on first use; when a path set by
    // SetDefaultPath cannot be used, the error is logged and the game's own font is loaded
    // instead; nullptr (with one error logged) when that cannot be read either.
    static Font* Default();
    // The file set last, else "Fonts/Interface.otf" under the resource root.
    static std::string DefaultPath();
    // Takes effect at the next Default(); the font loaded before is dropped. An empty path
    // goes back to the resources' font.
    static void SetDefaultPath(std::string path);

    // Whether the font draws the code point (a glyph it lacks is its missing-glyph box).
    bool Has(uint32_t codepoint) const;

    float Ascender(float pixelSize) const;
    float Descender(float pixelSize) const;  // below the baseline, negative
    float LineHeight(float pixelSize) const;
    // The width of one line of UTF-8 text (invalid bytes count as U+FFFD), with kerning.
    float MeasureWidth(std::string_view text, float pixelSize);
    float Kerning(uint32_t left, uint32_t right, int pixelSize);

    // The glyph of a code point at a size (clamped to 1..kMaxPixelSize), drawn into the
    // atlas when new. A glyph the font lacks is its missing-glyph box. With a `rim` (pixels,
    // in steps of kRimStep, at most kMaxRim) the glyph is widened by it all round, with
    // round corners: an outline drawn once beneath the letter. The metrics other than the
    // picture's are those of the plain glyph. The reference holds until the next ClearAtlas.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, float rim = 0.0f);
    static constexpr float kRimStep = 0.25f;
    static constexpr float kMaxRim = 64.0f;

    // kAtlasSize squared bytes of coverage. A full atlas is never cleared by the font itself:
    // glyphs already handed out keep their place until a drawer calls ClearAtlas, between
    // drawing what points at them and asking for more.
    const std::vector<uint8_t>& atlas() const { return _atlas; }
    void ClearAtlas();
    AtlasMark atlasMark() const { return {_clears, _shelfX, _shelfY}; }
    // The part of the atlas that may differ from what it was at `mark`: empty when nothing
    // was drawn in since, all of it when it was cleared since.
    AtlasRect ChangedSince(const AtlasMark& mark) const;
    // Distinct for every font loaded in a run, so drawers never take a new font at a freed
    // one's address for the old one.
    uint64_t id() const { return _id; }

    // Decodes the next code point of UTF-8 text at i and moves i past it.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

  private:
    Font() = default;
    bool Place(int width, int height, int& x, int& y);
    // The glyph loaded last as a bitmap widened by `rim` pixels, to be freed with
    // FT_Done_Glyph (a FreeType FT_Glyph); nullptr when FreeType could not widen it.
    void* Widen(float rim);
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    std::vector<uint8_t> _atlas;
    uint64_t _clears = 0;
    uint64_t _id = 0;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _currentSize = 0;
};

}  // namespace engine
