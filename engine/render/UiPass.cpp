/*
 * Turns rectangles and text into textured, tinted triangles and draws them blended over the bound
 * framebuffer. The drawing calls pick a batch with Use and append vertices with Push; Flush
 * uploads changed glyph atlases, then the vertices, and draws the batches in order. Flush runs
 * from End, and also in the middle of text when a font's atlas is full. Sprite and font textures
 * are made at first use and kept until the pass is destroyed. Alongside, EndPiece collects the box
 * of what was queued, for TakeDrawn to hand over.
 */
#include "engine/render/UiPass.h"

#include "engine/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <iterator>
#include <stdexcept>

#include "engine/render/GpuProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteCoverage.h"
#include "engine/ui/Font.h"

namespace engine {

// The GL objects shared by all drawing. It is destroyed after the body of ~UiPass has run, so the
// context must still be current then. The capacity is the vertex buffer's allocated size in bytes.
struct UiPass::Gl {
    struct Program {
        GpuProgram gl;
        GLint screen = -1, texture = -1;
    };
    // Indexed by the integer value of UiInk, so those values have to stay within 0 to 2.
    Program programs[3];  // by UiInk
    GLuint vao = 0, vbo = 0, white = 0;
    size_t capacity = 0;
    ~Gl() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (white) glDeleteTextures(1, &white);
    }
};

namespace {

GLuint MakeTexture(int width, int height, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // GL expects rows to start at multiples of four bytes by default; one-byte pixels are packed
    // without such padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at one edge from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Repacks the colour as a vector; the channel values pass through unchanged.
glm::vec4 Linear(Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

UiPass::UiPass() : _gl(std::make_unique<Gl>()) {
    std::string error;
    for (shaders::UiInk ink :
         {shaders::UiInk::Plain, shaders::UiInk::Picture, shaders::UiInk::Glyphs}) {
        Gl::Program& p = _gl->programs[int(ink)];
        if (!p.gl.Build(shaders::UiVertex(), shaders::UiFragment(ink), error))
            throw std::runtime_error("interface shader: " + error);
        p.screen = p.gl.Uniform("uScreen");
        p.texture = p.gl.Uniform("uTexture");
    }
    glGenVertexArrays(1, &_gl->vao);
    glGenBuffers(1, &_gl->vbo);
    // The vertex array remembers the attribute layout and the buffer it reads, so Flush does not
    // describe the vertices again.
    glBindVertexArray(_gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // One white texel lets plain rectangles go through the same textured path. Flush also
    // recognises them by this texture's name.
    const uint8_t white[4] = {255, 255, 255, 255};
    _gl->white = MakeTexture(1, 1, GL_RGBA, white);
    _vertices.reserve(4096);
    _batches.reserve(64);
}

UiPass::~UiPass() {
    for (auto& [key, entry] : _sprites)
        glDeleteTextures(1, &entry.texture);
    for (auto& [key, entry] : _fonts)
        glDeleteTextures(1, &entry.texture);
}

void UiPass::Begin(glm::vec2 screenSize) {
    _screen = glm::max(screenSize, glm::vec2(1.0f));
    // Pieces on a screen of another size than those not yet taken cannot be told apart.
    const glm::ivec2 size(glm::round(_screen));
    if (_drawn.empty())
        _drawn.Clear(size);
    else if (_drawn.size() != size)
        _drawn.AddWhole();
    _vertices.clear();
    _batches.clear();
    // The flags must be cleared together with the list: FontTexture queues a font only while its
    // flag is down, so a stale flag would keep its new glyphs from being uploaded.
    for (FontEntry* e : _pending)
        e->pending = false;
    _pending.clear();
    _calls = 0;
}

// Joins only with the last batch, never an earlier one, since blended pieces must keep their
// order. The glyph flag counts too, as it selects the shader.
void UiPass::Use(unsigned texture, bool glyphs) {
    if (!_batches.empty() && _batches.back().texture == texture && _batches.back().glyphs == glyphs)
        return;
    _batches.push_back({texture, glyphs, int(_vertices.size()), 0});
}

// Adds one triangle corner to the last batch, so Use must have been called since the batches were
// last cleared. It also widens the current piece's box.
void UiPass::Push(glm::vec2 p, glm::vec2 uv, const glm::vec4& c) {
    _vertices.push_back({p, uv, c});
    _pieceMin = glm::min(_pieceMin, p);
    _pieceMax = glm::max(_pieceMax, p);
    ++_batches.back().count;
}

const UiPass::SpriteEntry* UiPass::EntryFor(const std::shared_ptr<const Sprite>& sprite) {
    // The flip below reads width * height * 4 bytes, so a shorter pixel array is turned away here.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->Pixels().size() < size_t(sprite->width) * size_t(sprite->height) * 4)
        return nullptr;
    // The cache goes by the sprite's address, so pixels changed after the first draw do not reach
    // the texture.
    auto it = _sprites.find(sprite.get());
    if (it != _sprites.end()) return &it->second;
    // Rows come top first; the picture's v runs upwards, so flip once here.
    std::vector<uint8_t> flipped(sprite->pixels.size());
    size_t row = size_t(sprite->width) * 4;
    for (int y = 0; y < sprite->height; ++y)
        std::copy_n(sprite->pixels.begin() + long(size_t(sprite->height - 1 - y) * row), row,
                    flipped.begin() + long(size_t(y) * row));
    GLuint t = MakeTexture(sprite->width, sprite->height, GL_RGBA, flipped.data());
    // Coverage is taken from the flipped rows, so its spans have v upwards like the texture.
    // Pointers to map elements survive later insertions, which keeps the returned entry valid.
    return &_sprites
                .emplace(sprite.get(),
                         SpriteEntry{sprite, t,
                                     SpriteCoverage(flipped.data(), sprite->width, sprite->height)})
                .first->second;
}

// Finds or makes the font's texture and queues the font for the next upload. A font found at a
// known address but with another id is a different font, so its whole atlas replaces the old
// contents. The queued pointer stays good because map elements do not move.
UiPass::FontEntry& UiPass::FontTexture(Font& font) {
    FontEntry& e = _fonts[&font];
    if (e.texture == 0) {
        e.texture = MakeTexture(Font::kAtlasSize, Font::kAtlasSize, GL_RED, font.atlas().data());
        e.id = font.id();
        e.uploaded = font.atlasMark();
    } else if (e.id != font.id()) {
        e.id = font.id();
        e.whole = true;
    }
    e.font = &font;
    if (!e.pending) {
        e.pending = true;
        _pending.push_back(&e);
    }
    return e;
}

void UiPass::UploadAtlas(FontEntry& e) {
    Font::AtlasRect r = e.whole ? Font::AtlasRect{0, 0, Font::kAtlasSize, Font::kAtlasSize}
                                : e.font->ChangedSince(e.uploaded);
    e.whole = false;
    e.uploaded = e.font->atlasMark();
    if (r.empty()) return;
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The changed rectangle is read in place from the full atlas, so rows lie kAtlasSize bytes
    // apart. A rectangle at x 10, y 3 starts at byte 3 * kAtlasSize + 10.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, Font::kAtlasSize);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RED, GL_UNSIGNED_BYTE,
                    e.font->atlas().data() + size_t(r.y) * Font::kAtlasSize + size_t(r.x));
    // Back to the default, or later uploads in MakeTexture would step through their pixels with
    // the atlas's row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void UiPass::DrawRect(glm::vec2 min, glm::vec2 max, Color color,
                      const std::shared_ptr<const Sprite>& sprite, FillMethod fill, float amount) {
    // std::clamp would let a NaN through; as zero it makes a filled rectangle draw nothing.
    amount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
    if (color.a <= 0.0f || (fill != FillMethod::None && amount <= 0.0f)) return;
    const SpriteEntry* entry = EntryFor(sprite);
    Use(entry ? entry->texture : _gl->white, false);
    glm::vec4 c = Linear(color);
    glm::vec2 size = max - min;
    // The same fraction gives the position and the texture coordinate, so partial shapes cut the
    // picture instead of squeezing it.
    auto at = [&](glm::vec2 f) { Push(min + size * f, f, c); };
    // A wholly transparent picture has no spans: nothing is pushed, EndPiece records no box and
    // Flush passes over the empty batch.
    if (fill == FillMethod::None && entry && !entry->coverage.full()) {
        // Only the parts of the picture that show.
        for (const SpriteCoverage::Span& s : entry->coverage.spans())
            at({s.u0, s.v0}), at({s.u1, s.v0}), at({s.u1, s.v1}), at({s.u0, s.v0}),
                at({s.u1, s.v1}), at({s.u0, s.v1});
    } else if (fill == FillMethod::Horizontal) {
        // With amount 0.25 a rectangle 200 pixels wide shows its left 50 pixels, with u running
        // from 0 to 0.25.
        float f = amount;
        at({0, 0}), at({f, 0}), at({f, 1}), at({0, 0}), at({f, 1}), at({0, 1});
    } else if (fill == FillMethod::Radial360 && amount < 1.0f) {
        // A fan from the centre, clockwise from the top, in steps of at most 10 degrees.
        float end = amount * glm::two_pi<float>();
        // An amount of 0.3 sweeps 108 degrees, which takes 11 steps of about 9.8 degrees.
        int steps = std::max(1, int(std::ceil(end / glm::radians(10.0f))));
        auto edge = [](float a) {
            // The point where a ray from the centre at angle a (from the top, clockwise)
            // leaves the unit square.
            glm::vec2 d(std::sin(a), std::cos(a));
            // Scales the ray until its longer component is 0.5, which is the distance to the side.
            // At 90 degrees that gives (1, 0.5), at 45 degrees the corner (1, 1).
            float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            return glm::vec2(0.5f) + d * t;
        };
        for (int i = 0; i < steps; ++i) {
            float a0 = end * float(i) / float(steps), a1 = end * float(i + 1) / float(steps);
            // Keep the square's corners: split a step that passes one.
            float corners[] = {glm::quarter_pi<float>(), 3 * glm::quarter_pi<float>(),
                               5 * glm::quarter_pi<float>(), 7 * glm::quarter_pi<float>()};
            // In the 108 degree example the fifth step runs from 39.3 to 49.1 degrees and is split
            // at 45; a single triangle would slice off the top right corner.
            float from = a0;
            for (float corner : corners)
                if (corner > from && corner < a1) {
                    at({0.5f, 0.5f}), at(edge(from)), at(edge(corner));
                    from = corner;
                }
            at({0.5f, 0.5f}), at(edge(from)), at(edge(a1));
        }
    } else {
        // A radial fill with amount 1 also ends here, as two triangles instead of a fan.
        at({0, 0}), at({1, 0}), at({1, 1}), at({0, 0}), at({1, 1}), at({0, 1});
    }
    EndPiece();
}

float UiPass::PushGlyph(Font& font, unsigned texture, uint32_t codepoint, int pixelSize, float x,
                        float baselineY, const glm::vec4& c, float rim) {
    Font::Glyph g = font.GetGlyph(codepoint, pixelSize, rim);
    if (!g.inAtlas) {
        // The atlas is full: draw what points into it now, then make room.
        Flush();
        font.ClearAtlas();
        // Flush emptied the upload queue and the batches, so the font has to be queued again and a
        // batch reopened before the glyph can be pushed. The texture name stays the same.
        FontTexture(font);
        Use(texture, true);
        g = font.GetGlyph(codepoint, pixelSize, rim);
    }
    // A glyph with no width, or one that does not fit even the cleared atlas, gets no quad, but
    // its advance still moves the pen.
    if (g.width > 0 && g.inAtlas) {
        // Whole-pixel corners put atlas texels exactly on screen pixels. A pen at 10.6 with a left
        // offset of 1 puts the edge at 12.
        float left = std::round(x) + float(g.left), top = std::round(baselineY) + float(g.top);
        float u0 = float(g.x) / Font::kAtlasSize, v0 = float(g.y) / Font::kAtlasSize;
        float u1 = float(g.x + g.width) / Font::kAtlasSize,
              v1 = float(g.y + g.height) / Font::kAtlasSize;
        glm::vec2 p0(left, top - float(g.height)), p1(left + float(g.width), top);
        // Atlas rows run downwards from the glyph's top while the screen's y runs upwards, so the
        // lower corners take the larger v.
        Push(p0, {u0, v1}, c);
        Push({p1.x, p0.y}, {u1, v1}, c);
        Push(p1, {u1, v0}, c);
        Push(p0, {u0, v1}, c);
        Push(p1, {u1, v0}, c);
        Push({p0.x, p1.y}, {u0, v0}, c);
    }
    return g.advance;
}

namespace {

// Rounds to the whole sizes glyphs are made in: 13.5 becomes 14, and 0.2 is raised to 1.
int PixelSize(float size) {
    return std::clamp(int(std::lround(size)), 1, Font::kMaxPixelSize);
}

}  // namespace

void UiPass::DrawText(Font& font, std::string_view text, glm::vec2 pen, float pixelSize,
                      Color color) {
    if (color.a <= 0.0f || text.empty()) return;
    const int px = PixelSize(pixelSize);
    const unsigned texture = FontTexture(font).texture;
    const glm::vec4 c = Linear(color);
    uint32_t previous = 0;
    // The pen keeps its fraction between letters; PushGlyph rounds only the placed quad, so
    // rounding errors do not add up along the line.
    float x = pen.x;
    Use(texture, true);
    for (size_t i = 0; i < text.size();) {
        // NextCodepoint moves i past the character it reads, which is why the loop has no step of
        // its own.
        uint32_t cp = Font::NextCodepoint(text, i);
        if (previous) x += font.Kerning(previous, cp, px);
        x += PushGlyph(font, texture, cp, px, x, pen.y, c);
        previous = cp;
    }
    EndPiece();
    if (_batches.back().count == 0) _batches.pop_back();  // nothing to show (spaces)
}

void UiPass::DrawGlyphs(Font& font, std::span<const LaidOutChar> characters, glm::vec2 offset,
                        Color color, float rim) {
    if (color.a <= 0.0f || characters.empty()) return;
    const unsigned texture = FontTexture(font).texture;
    const glm::vec4 c = Linear(color);
    Use(texture, true);
    // Sizes may differ from character to character. Kerning and advances are not applied, as the
    // given baselines already fix the places.
    for (const LaidOutChar& ch : characters)
        PushGlyph(font, texture, ch.codepoint, PixelSize(ch.size), ch.baseline.x + offset.x,
                  ch.baseline.y + offset.y, c, rim);
    EndPiece();
    // There is a last batch even if PushGlyph flushed on the way, because it calls Use again
    // afterwards.
    if (_batches.back().count == 0) _batches.pop_back();
}

void UiPass::Flush() {
    // Glyphs must be in their textures before the draws that sample them. This happens even with
    // no vertices queued.
    for (FontEntry* e : _pending) {
        UploadAtlas(*e);
        e->pending = false;
    }
    _pending.clear();
    if (_vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that an opaque target stays opaque: 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Gl::Program& p : _gl->programs) {
        glUseProgram(p.gl.id());
        glUniform2f(p.screen, _screen.x, _screen.y);
        glUniform1i(p.texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
    size_t bytes = _vertices.size() * sizeof(Vertex);
    // Grows at least twofold to make reallocations rare: from 10000 bytes, a need of 12000
    // allocates 20000 and a need of 50000 allocates 50000.
    if (bytes > _gl->capacity) {
        _gl->capacity = std::max(bytes, _gl->capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_gl->capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());
    // The loop above leaves the last program in use, so the tracking starts from it; the two must
    // change together.
    const Gl::Program* current = &_gl->programs[std::size(_gl->programs) - 1];
    for (const Batch& b : _batches) {
        if (b.count == 0) continue;
        const shaders::UiInk ink = b.glyphs                  ? shaders::UiInk::Glyphs
                                   : b.texture == _gl->white ? shaders::UiInk::Plain
                                                             : shaders::UiInk::Picture;
        if (&_gl->programs[int(ink)] != current) {
            current = &_gl->programs[int(ink)];
            glUseProgram(current->gl.id());
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++_calls;
    }
    glBindVertexArray(0);
    _vertices.clear();
    _batches.clear();
}

void UiPass::EndPiece() {
    // The box starts inverted, so a piece that pushed no vertices fails this test and adds
    // nothing. A Flush in the middle of text leaves the box alone, and it still spans the whole
    // piece.
    if (_pieceMin.x <= _pieceMax.x) _drawn.Add(_pieceMin, _pieceMax);
    _pieceMin = glm::vec2(1e30f), _pieceMax = glm::vec2(-1e30f);
}

void UiPass::TakeDrawn(DirtyRects& into) {
    if (_drawn.empty()) return;
    // Boxes are in pixels of the screen they were drawn on; for a picture of another size they
    // mean nothing, so all of it is marked.
    if (_drawn.size() == into.size())
        into.Add(_drawn);
    else
        into.AddWhole();
    _drawn.Clear(_drawn.size());
}

int UiPass::End() {
    Flush();
    // The count includes draws made by a Flush in the middle of text.
    int calls = _calls;
    _calls = 0;
    return calls;
}

}  // namespace engine
