#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Color.h"
#include "engine/render/DirtyRects.h"
#include "engine/render/SpriteCoverage.h"
#include "engine/ui/FillMethod.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// Draws the interface: coloured rectangles with or without a picture, and text, in pixels
// with the origin at the bottom left, in call order. Consecutive pieces with the same
// texture go out as one draw call. Glyphs new to a font's atlas reach its texture as one
// upload of the changed rows before drawing; when the atlas is full, what was queued is
// drawn first and the atlas cleared after, so no text points at cleared glyphs. Needs a
// current GLES 3 context, with the target framebuffer bound from Begin to End.
class UiPass {
  public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Begin(glm::vec2 screenSize);
    // A rectangle from min to max, tinted by colour; with a fill method only `amount` (0 to
    // 1) of it is drawn. A picture stretches over the whole rectangle.
    void DrawRect(glm::vec2 min, glm::vec2 max, Color color,
                  const std::shared_ptr<const Sprite>& sprite = nullptr,
                  FillMethod fill = FillMethod::None, float amount = 1.0f);
    // One line of text whose baseline starts at pen.
    void DrawText(Font& font, std::string_view text, glm::vec2 pen, float pixelSize, Color color);
    // Text as TextLayout placed it: each character at its own baseline and size, moved by
    // offset; nothing is measured again. With a `rim` (pixels) each letter is widened by it
    // all round: an outline in one piece, drawn before the letters go over it.
    void DrawGlyphs(Font& font, std::span<const LaidOutChar> characters, glm::vec2 offset,
                    Color color, float rim = 0.0f);
    // Draws everything given since Begin. Returns the draw calls made since Begin.
    int End();
    // Adds where it has drawn since the last call to `into` (a picture of `into.size()`
    // pixels, as the screen it was drawn on), and forgets it.
    void TakeDrawn(DirtyRects& into);

  private:
    struct Vertex {
        glm::vec2 position, uv;
        glm::vec4 color;
    };
    struct Batch {
        unsigned texture;
        bool glyphs;
        int first, count;
    };
    struct FontEntry {
        uint64_t id = 0;  // of the font the texture holds
        unsigned texture = 0;
        Font* font = nullptr;
        Font::AtlasMark uploaded;  // the atlas as the texture has it
        bool whole = false;        // the texture holds another font's atlas
        bool pending = false;
    };
    void Use(unsigned texture, bool glyphs);
    void Flush();
    // Queues a glyph's quad with its pen at (x, baselineY); returns the pen's advance.
    float PushGlyph(Font& font, unsigned texture, uint32_t codepoint, int pixelSize, float x,
                    float baselineY, const glm::vec4& color, float rim = 0.0f);
    void UploadAtlas(FontEntry& entry);
    void Push(glm::vec2 p, glm::vec2 uv, const glm::vec4& c);
    struct SpriteEntry {
        std::shared_ptr<const Sprite> sprite;  // keeps the address from being reused
        unsigned texture;
        SpriteCoverage coverage;
    };
    // nullptr for no picture, or one that cannot be drawn: the rectangle is plain.
    const SpriteEntry* EntryFor(const std::shared_ptr<const Sprite>& sprite);
    FontEntry& FontTexture(Font& font);

    struct Gl;
    std::unique_ptr<Gl> _gl;
    glm::vec2 _screen{1.0f};
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::unordered_map<const Sprite*, SpriteEntry> _sprites;
    std::unordered_map<const Font*, FontEntry> _fonts;
    std::vector<FontEntry*> _pending;  // fonts drawn with since the last upload
    int _calls = 0;
    // Where the pieces given since the last TakeDrawn lie: each piece's box, taken as its
    // vertices come.
    void EndPiece();
    glm::vec2 _pieceMin{1e30f}, _pieceMax{-1e30f};
    DirtyRects _drawn;
};

}  // namespace engine
