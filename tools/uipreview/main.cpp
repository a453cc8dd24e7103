// uipreview OUT.png [--seconds S] [--play] [--popup] [--safe-area X,Y,W,H]
// Runs the headless game, then paints its interface's draw list (pictures tinted and
// scaled into their rectangles, labels with the interface font) over a plain sky, so the
// layout can be looked at on a machine without a GPU. Rotation and fill are not drawn.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/RootManager.h"
#include "game/data/PlayerPreferences.h"
#include "game/play/GameplayManager.h"
#include "game/ui/GUIManager.h"

namespace {

// The game runs in fixed steps without a window, and its interface is then painted in software.
// main reads the options, installs an in-memory store, loads and ticks the scene, and collects the
// canvas's draw items. DrawImage and DrawText paint these in list order, and every pixel they set
// goes through Picture::Blend. The picture keeps float colours with y up, like the rectangles, and
// is flipped and reduced to bytes only when the PNG is written.
struct Picture {
    int w, h;
    std::vector<float> px;  // rgb, bottom row first
    void Blend(int x, int y, float r, float g, float b, float a) {
        // Points outside the picture are dropped here, before the index is formed, so callers can
        // paint shadows, glyphs and lines over the edge without clipping.
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f) return;
        float* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = p[0] * (1 - a) + r * a;
        p[1] = p[1] * (1 - a) + g * a;
        p[2] = p[2] * (1 - a) + b * a;
    }
};

void DrawImage(Picture& out, const engine::UiDrawItem& item) {
    const engine::Image& image = *item.image;
    const engine::Rect& r = item.rect;
    const engine::Sprite* sprite = image.sprite.get();
    auto paint = [&](float ox, float oy, engine::Color tint) {
        // The loops start at the whole pixel at or before the edge and may take in pixels that are
        // barely touched. The test on u and v then keeps those whose centre is inside: with r.x =
        // 10.6, pixel 10 has its centre at 10.5 and is skipped.
        for (int y = static_cast<int>(std::floor(r.y + oy)); y < r.y + oy + r.height; ++y)
            for (int x = static_cast<int>(std::floor(r.x + ox)); x < r.x + ox + r.width; ++x) {
                float u = (x + 0.5f - r.x - ox) / r.width, v = (y + 0.5f - r.y - oy) / r.height;
                if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                // Without a sprite the source stays opaque white, so the tint alone gives a plain
                // rectangle.
                float cr = 1, cg = 1, cb = 1, ca = 1;
                if (sprite && sprite->width > 0) {
                    int sx = std::min(sprite->width - 1, static_cast<int>(u * sprite->width));
                    // Sprite rows run top first while v points up, hence 1 - v. At v = 0 this
                    // gives exactly the sprite's height, one row too far, which the min brings
                    // back to the last row. The nearest texel is taken, without smoothing.
                    int sy =
                        std::min(sprite->height - 1, static_cast<int>((1 - v) * sprite->height));
                    const uint8_t* s =
                        &sprite->Pixels()[(static_cast<size_t>(sy) * sprite->width + sx) * 4];
                    cr = s[0] / 255.0f, cg = s[1] / 255.0f, cb = s[2] / 255.0f, ca = s[3] / 255.0f;
                }
                out.Blend(x, y, cr * tint.r, cg * tint.g, cb * tint.b, ca * tint.a);
            }
    };
    // The shadow goes first so that the image covers it. Its offset is scaled by item.unit into
    // pixels, and its alpha is multiplied by the image's, so both fade together.
    if (image.shadow)
        paint(image.shadowOffset.x * item.unit, image.shadowOffset.y * item.unit,
              {image.shadowColor.r, image.shadowColor.g, image.shadowColor.b,
               image.shadowColor.a * image.color.a});
    paint(0, 0, image.color);
}

void DrawText(Picture& out, const engine::UiDrawItem& item, engine::Font& font) {
    engine::Text& text = *item.text;
    if (text.color.a <= 0.0f) return;
    const engine::TextLayout& layout = text.Layout();
    auto paint = [&](float ox, float oy, engine::Color c) {
        for (const engine::LaidOutChar& ch : layout.characters) {
            const engine::Font::Glyph& g =
                font.GetGlyph(ch.codepoint, static_cast<int>(std::lround(ch.size)));
            // Glyphs are placed on whole pixels, because the atlas is copied texel by texel
            // without resampling.
            int left = static_cast<int>(std::lround(ch.baseline.x + g.left + ox));
            int top = static_cast<int>(std::lround(ch.baseline.y + g.top + oy));
            for (int gy = 0; gy < g.height; ++gy)
                for (int gx = 0; gx < g.width; ++gx) {
                    // The atlas holds one byte of coverage per texel in rows of kAtlasSize; the
                    // text's colour comes from c.
                    float cover =
                        font.atlas()[static_cast<size_t>(g.y + gy) * engine::Font::kAtlasSize +
                                     g.x + gx] /
                        255.0f;
                    // gy counts down from the glyph's top while the picture's y points up, hence
                    // the minus: with top = 100, glyph row 3 lands in row 97.
                    out.Blend(left + gx, top - gy, c.r, c.g, c.b, cover * c.a);
                }
        }
    };
    if (text.shadow)
        paint(text.shadowOffset.x * item.unit, text.shadowOffset.y * item.unit,
              {text.shadowColor.r, text.shadowColor.g, text.shadowColor.b,
               text.shadowColor.a * text.color.a});
    paint(0, 0, text.color);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: uipreview OUT.png [--seconds S] [--play] [--popup] "
                     "[--safe-area X,Y,W,H]\n");
        return 2;
    }
    double seconds = 1.0;
    bool play = false, popup = false;
    // Starts at 2 because argv[1] is the output file. An option that takes a value matches only
    // when another argument follows.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (a == "--play")
            play = true;
        else if (a == "--popup")
            popup = true;
        else if (a == "--safe-area" && i + 1 < argc) {
            float x, y, w, h;
            // The count is tested first, so SetSafeArea is called only once all four numbers have
            // been read.
            if (std::sscanf(argv[++i], "%f,%f,%f,%f", &x, &y, &w, &h) != 4 ||
                !engine::Screen::SetSafeArea({x, y, w, h})) {
                std::fprintf(stderr, "uipreview: bad --safe-area\n");
                return 2;
            }
        }
    }
    // The store is set before the scene loads, so preferences used from then on go to memory.
    game::PlayerPreferences::UseStore(std::make_shared<engine::MemoryStore>());
    auto scene = std::make_unique<engine::Scene>();
    engine::SceneLoader::Load(*scene, "Scenes/Game");
    auto run = [&](double s) {
        // A fraction of a step is dropped: 1.01 s gives 60.6 and so 60 ticks.
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            scene->Tick(1.0 / 60);
    };
    // These 36 ticks come before --play and --popup take effect and are added to --seconds, so the
    // default of 1 s makes 96 ticks in all.
    run(0.6);
    if (play) {
        game::RootManager::Current()->gameplayManager->StartGame();
        game::RootManager::Current()->uiManager->AddCollectibleToUI(3, -175, 1, true, true, {}, 8,
                                                                    false);
    }
    if (popup)
        game::RootManager::Current()->uiManager->PopUp("NEW HAT", "Buy it?",
                                                       "A straw hat for the queue", 250, [] {});
    run(seconds);
    engine::Font* font = engine::Font::Default();
    Picture out{engine::Screen::width, engine::Screen::height, {}};
    // Blend indexes px directly, so it must have its full size before anything is painted.
    out.px.resize(static_cast<size_t>(out.w) * out.h * 3);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float t = static_cast<float>(y) / out.h;
            float* p = &out.px[(static_cast<size_t>(y) * out.w + x) * 3];
            p[0] = 0.45f + 0.2f * t, p[1] = 0.7f + 0.15f * t, p[2] = 0.85f + 0.1f * t;
        }
    // The safe area's edges, to see what stays inside.
    engine::Rect safe = engine::Screen::safeArea();
    // Only the bottom and top edges are drawn. The -1 puts the upper line on the last row inside
    // the area, and the interface, painted later, may cover both.
    for (int x = 0; x < out.w; ++x)
        for (float y : {safe.y, safe.y + safe.height - 1})
            out.Blend(x, static_cast<int>(y), 1, 0, 1, 0.6f);
    std::vector<engine::UiDrawItem> items;
    game::RootManager::Current()
        ->uiManager->gameObject()
        .GetComponent<engine::Canvas>()
        ->CollectDrawItems(items);
    // The list's order is the painting order, so later items cover earlier ones. An item with both
    // an image and a text gets the text on top.
    for (const auto& item : items) {
        if (item.image) DrawImage(out, item);
        if (item.text && font) DrawText(out, item, *font);
    }
    std::vector<unsigned char> bytes(out.px.size());
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w * 3; ++x)
            bytes[static_cast<size_t>(out.h - 1 - y) * out.w * 3 + x] =
                static_cast<unsigned char>(std::lround(
                    std::clamp(out.px[static_cast<size_t>(y) * out.w * 3 + x], 0.0f, 1.0f) * 255));
    if (!stbi_write_png(argv[1], out.w, out.h, 3, bytes.data(), out.w * 3)) return 1;
    scene.reset();
    return 0;
}
