/*
 * Opens a scalable font through FreeType, decodes UTF-8, and turns code points into metrics and
 * coverage pixels packed into one square atlas. GetGlyph is the centre: it looks in the cache,
 * else sets the face's size, renders, asks Place for a spot and copies the pixels in. MeasureWidth
 * takes the same path, so measuring text fills the atlas too. Kerning and GetGlyph share the
 * face's pixel size, tracked in _currentSize. Cache, shelves and pixels describe one another and
 * are reset together.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The interface font ships with the resources, so every host (and the web page) has it.
constexpr const char* kInterfaceFont = "Fonts/Interface.otf";

struct DefaultFont {
    std::string path;  // empty: the resources' interface font
    std::unique_ptr<Font> font;
    // Tells "failed" from "not loaded yet", so a missing font is not read and logged again on
    // every Default().
    bool tried = false;
};

DefaultFont& defaults() {
    // Never deleted, so the font outlives the destructors of other statics at exit.
    static DefaultFont* d = new DefaultFont;
    return *d;
}

// Rounds to a whole size within the limits, so 0.3 gives 1 and 300 gives 256.
int ClampSize(float pixelSize) {
    return std::clamp(int(std::lround(pixelSize)), 1, Font::kMaxPixelSize);
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;  // made on the first outline
    // The stroker and face belong to the library and must go first. The null checks cover a Load
    // that stopped halfway.
    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::unique_ptr<Font> f(new Font);
    f->_impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&f->_impl->library) != 0) {
        error = "FreeType did not start";
        return nullptr;
    }
    if (FT_New_Face(f->_impl->library, path.c_str(), 0, &f->_impl->face) != 0) {
        error = "cannot read the font " + path;
        return nullptr;
    }
    // The line metrics divide by units_per_EM, which only a scalable face defines.
    if (!FT_IS_SCALABLE(f->_impl->face)) {
        error = "the font " + path + " is not scalable";
        return nullptr;
    }
    f->_atlas.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    static uint64_t loaded = 0;
    // Ids start at 1, and a failed load uses none.
    f->_id = ++loaded;
    return f;
}

Font* Font::Default() {
    DefaultFont& d = defaults();
    if (!d.font && !d.tried) {
        d.tried = true;
        std::string error;
        const std::string gameFont = (Resources::Root() / kInterfaceFont).string();
        d.font = Load(DefaultPath(), error);
        // When the default path already is the game's font, a second try would read the same file
        // again.
        if (!d.font && DefaultPath() != gameFont) {
            // A font chosen by hand that cannot be used must not leave the screen without text.
            Log::Error("interface font: " + error + "; using the game's font " + gameFont);
            d.font = Load(gameFont, error);
        }
        if (!d.font) Log::Error("interface font: " + error);
    }
    return d.font.get();
}

std::string Font::DefaultPath() {
    const DefaultFont& d = defaults();
    return d.path.empty() ? (Resources::Root() / kInterfaceFont).string() : d.path;
}

// Destroys the loaded font at once, so a pointer got from Default() earlier must not be used after
// this.
void Font::SetDefaultPath(std::string path) {
    DefaultFont& d = defaults();
    d.path = std::move(path);
    d.font.reset();
    d.tried = false;
}

// Glyph index 0 is FreeType's missing glyph.
bool Font::Has(uint32_t codepoint) const {
    return FT_Get_Char_Index(_impl->face, codepoint) != 0;
}

float Font::Ascender(float pixelSize) const {
    FT_Face face = _impl->face;
    // Design units to pixels: 800 units of a 1000-unit em at size 20 give 16. The face's current
    // size is not touched.
    return float(face->ascender) * float(ClampSize(pixelSize)) / float(face->units_per_EM);
}

float Font::Descender(float pixelSize) const {
    FT_Face face = _impl->face;
    return float(face->descender) * float(ClampSize(pixelSize)) / float(face->units_per_EM);
}

float Font::LineHeight(float pixelSize) const {
    FT_Face face = _impl->face;
    return float(face->height) * float(ClampSize(pixelSize)) / float(face->units_per_EM);
}

// `i` must be below s.size(). The lead byte gives the count of continuation bytes, each adding six
// bits: E2 82 AC has two, starts from 2, then 130, then 8364 (U+20AC).
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    // A cut or broken sequence skips only its first byte, so the bytes after it are decoded in
    // their own right and a caller's loop still moves on.
    if (i + size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(extra) + 1;
    // Overlong forms, surrogates and values past Unicode are not characters.
    static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // `i` is already past the whole sequence here, so C0 80 counts as one U+FFFD, not two.
    if (cp < minimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0xFFFD;
    return cp;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) {
    int px = ClampSize(pixelSize);
    float width = 0.0f;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        // Zero stands for no left neighbour, so the first character gets no kerning.
        if (previous) width += Kerning(previous, cp, px);
        width += GetGlyph(cp, px).advance;
        previous = cp;
    }
    return width;
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    FT_Face face = _impl->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    int px = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Kerning in the default mode is scaled to the face's current size, which GetGlyph may have
    // left at another value.
    if (_currentSize != px) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        _currentSize = px;
    }
    FT_Vector k{0, 0};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                   FT_KERNING_DEFAULT, &k);
    // FreeType counts in 64ths of a pixel: -64 is one pixel closer.
    return float(k.x) / 64.0f;
}

// Fills the current shelf and opens a new one below when the width runs out: at _shelfX 1000 a
// glyph 30 wide would end at 1030, past 1024, so it starts the next shelf. One pixel is left
// between glyphs and between shelves.
bool Font::Place(int width, int height, int& x, int& y) {
    if (width > kAtlasSize || height > kAtlasSize) return false;
    if (_shelfX + width > kAtlasSize) {
        _shelfX = 0;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (_shelfY + height > kAtlasSize) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + 1;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

void Font::ClearAtlas() {
    std::fill(_atlas.begin(), _atlas.end(), 0);
    _glyphs.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    // Makes every earlier mark stale, since positions after a clear say nothing about what the
    // mark saw.
    ++_clears;
}

Font::AtlasRect Font::ChangedSince(const AtlasMark& mark) const {
    if (mark.clears != _clears) return {0, 0, kAtlasSize, kAtlasSize};
    int top = std::clamp(mark.y, 0, kAtlasSize);
    int bottom = std::clamp(_shelfY + _shelfHeight, top, kAtlasSize);
    // A newer shelf was opened: a mark at y 0 with the shelf now at 21 and 18 tall gives the full
    // width, rows 0 to 39.
    if (mark.y != _shelfY) return {0, top, kAtlasSize, bottom - top};
    // Still on the mark's shelf: only the glyphs to the right of it are new.
    int left = std::clamp(mark.x, 0, kAtlasSize);
    int right = std::clamp(_shelfX, left, kAtlasSize);
    return {left, top, right - left, bottom - top};
}

// Needs the slot to hold an outline, so the glyph must have been loaded without rendering.
void* Font::Widen(float rim) {
    FT_Face face = _impl->face;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    if (!_impl->stroker && FT_Stroker_New(_impl->library, &_impl->stroker) != 0) return nullptr;
    // The radius is in 64ths of a pixel: a rim of 1.5 is 96.
    FT_Stroker_Set(_impl->stroker, FT_Fixed(std::lround(rim * 64.0f)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return nullptr;
    // The outside border of every contour encloses the letter and the rim round it, and
    // narrows its holes by the rim.
    if (FT_Glyph_StrokeBorder(&glyph, _impl->stroker, false, true) != 0 ||
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        // With the destroy flag set, each successful step frees the glyph it replaces, so one
        // object is left to free.
        FT_Done_Glyph(glyph);
        return nullptr;
    }
    return glyph;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize, float rim) {
    int px = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Rims in steps of kRimStep: a label whose rim changes by less draws the same.
    const int steps =
        std::isfinite(rim) ? int(std::lround(std::clamp(rim, 0.0f, kMaxRim) / kRimStep)) : 0;
    // Code point in the top 32 bits, rim steps from bit 16, size below. Steps and size each reach
    // at most 256, so the parts cannot overlap.
    uint64_t key = (uint64_t(codepoint) << 32) | (uint64_t(steps) << 16) | uint64_t(px);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    FT_Face face = _impl->face;
    if (_currentSize != px) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        _currentSize = px;
    }
    Glyph g;
    FT_Glyph widened = nullptr;
    bool loaded = false;
    // An embedded bitmap would have no outline to widen.
    if (steps > 0 && FT_Load_Char(face, codepoint, FT_LOAD_NO_BITMAP) == 0)
        widened = static_cast<FT_Glyph>(Widen(float(steps) * kRimStep));
    // A glyph that cannot be widened shows plain.
    if (!widened) loaded = FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0;
    if (widened || loaded) {
        const auto* bitmap = reinterpret_cast<const FT_BitmapGlyphRec*>(widened);
        const FT_Bitmap& bm = widened ? bitmap->bitmap : face->glyph->bitmap;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.left = widened ? bitmap->left : face->glyph->bitmap_left;
        g.top = widened ? bitmap->top : face->glyph->bitmap_top;
        // Read from the face's slot for widened glyphs too, so a rim does not change the spacing.
        g.advance = float(face->glyph->advance.x) / 64.0f;
        // A glyph without pixels, such as a space, takes no room and keeps inAtlas true.
        if (g.width > 0 && g.height > 0) {
            if (Place(g.width, g.height, g.x, g.y)) {
                for (int row = 0; row < g.height; ++row)
                    std::copy_n(bm.buffer + row * bm.pitch, g.width,
                                _atlas.begin() + (g.y + row) * kAtlasSize + g.x);
            } else {
                g.x = g.y = 0;
                g.inAtlas = false;
            }
        }
    }
    // Only now, as `bm` refers into the widened glyph until its pixels are copied.
    if (widened) FT_Done_Glyph(widened);
    // Failed loads and glyphs without room are cached too, and are tried again only after
    // ClearAtlas.
    return _glyphs.emplace(key, g).first->second;
}

}  // namespace engine
