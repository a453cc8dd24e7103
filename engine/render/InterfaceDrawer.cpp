#include "engine/render/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

namespace engine {
namespace {

FillMethod FillOf(const Image& image) {
    if (image.type != ImageType::Filled) return FillMethod::None;
    // The pass has no vertical fill; a vertical bar shows whole.
    switch (image.fillMethod) {
        case ImageFillMethod::Horizontal:
            return FillMethod::Horizontal;
        case ImageFillMethod::Radial360:
            return FillMethod::Radial360;
        default:
            return FillMethod::None;
    }
}

// The shadow goes first so the image covers it, with the same sprite and fill so that a
// half-filled bar casts a half-filled shadow.
void DrawImage(const UiDrawItem& item, UiPass& ui) {
    const Image& image = *item.image;
    if (image.color.a <= 0.0f) return;
    const Rect& r = item.rect;
    if (image.shadow) {
        glm::vec2 offset = image.shadowOffset * item.unit;
        Color shadow = image.shadowColor;
        // A fading image takes its shadow along: a shadow alpha of 0.5 under an image alpha of 0.5
        // gives 0.25.
        shadow.a *= image.color.a;
        ui.DrawRect(r.min() + offset, r.max() + offset, shadow, image.sprite.shared(),
                    FillOf(image), image.fillAmount);
    }
    ui.DrawRect(r.min(), r.max(), image.color, image.sprite.shared(), FillOf(image),
                image.fillAmount);
}

// A label laid out, drawn at the places its layout gave each letter. `unit` is pixels per
// canvas unit, for the shadow's offset and the outline's width.
void DrawLaidOut(const Text& text, const TextLayout& layout, float unit, UiPass& ui, Font& font) {
    if (text.shadow) {
        Color shadow = text.shadowColor;
        shadow.a *= text.color.a;
        ui.DrawGlyphs(font, layout.characters, text.shadowOffset * unit, shadow);
    }
    const float rim = text.outlineWidth * unit;
    if (text.outline && rim > 0.0f) {
        // The letters widened by the rim in the outline's colour, beneath them. The rim stays
        // solid while the letters are at least half opaque, so a label that pulses its alpha
        // keeps its contrast; it fades out with their last half.
        Color outline = text.outlineColor;
        outline.a *= std::min(1.0f, 2.0f * text.color.a);
        ui.DrawGlyphs(font, layout.characters, {0.0f, 0.0f}, outline, rim);
    }
    ui.DrawGlyphs(font, layout.characters, {0.0f, 0.0f}, text.color);
}

// A label as the interface laid it out.
void DrawLabel(const UiDrawItem& item, UiPass& ui, Font& font) {
    Text& text = *item.text;
    if (text.color.a <= 0.0f || text.text.empty()) return;
    DrawLaidOut(text, text.Layout(), item.unit, ui, font);
}

}  // namespace

void InterfaceDrawer::DrawWorldLabels(Scene& scene, const Camera& camera, UiPass& ui) {
    const RenderWorld* world = scene.FindSystem<RenderWorld>();
    if (!world) return;
    Font* font = Font::Default();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float screenHeight = Camera::screenSize().y;
    // tanHalf divides below, so a field of view of zero draws nothing.
    if (tanHalf <= 0.0f) return;
    // One element at `centre` (pixels) of `size` (pixels a unit of its own scale spans).
    auto drawOne = [&](GameObject& o, glm::vec2 centre, glm::vec2 size) {
        if (const Image* image = o.GetComponent<Image>();
            image && image->isActiveAndEnabled() && image->color.a > 0.0f)
            ui.DrawRect(centre - size * 0.5f, centre + size * 0.5f, image->color,
                        image->sprite.shared(), FillOf(*image), image->fillAmount);
        if (Text* text = o.GetComponent<Text>(); font && text && text->isActiveAndEnabled() &&
                                                 text->color.a > 0.0f && !text->text.empty()) {
            // The rectangle has no size, so the text is aligned about the centre point itself. The
            // layout is shared by all labels and must be drawn before the next Build overwrites
            // it.
            _worldLayout.Build(text->text, Rect{centre.x, centre.y, 0.0f, 0.0f},
                               text->fontSize * size.y, size.y, text->alignment, text->richText,
                               TextMetrics::Current());
            DrawLaidOut(*text, _worldLayout, size.y, ui, *font);
        }
    };
    for (WorldLabel* label : world->labels()) {
        GameObject& root = label->gameObject();
        if (!root.activeInHierarchy()) continue;
        const Transform& t = root.transform();
        const glm::vec3 at = camera.WorldToScreenPoint(t.position());
        // Drops labels behind the camera or nearer than the near plane. With a positive near plane
        // this also keeps the division by at.z away from zero.
        if (at.z < camera.nearClipPlane) continue;
        // Pixels a world unit spans at the label's distance; the label faces the screen, so
        // its children keep their places along its x and y whichever way it is turned.
        const glm::vec2 perUnit =
            glm::vec2(glm::abs(t.lossyScale())) * screenHeight / (2.0f * at.z * tanHalf);
        // The view is 2 * z * tanHalf units high at distance z. With a 60 degree field of view, a
        // 1080 pixel screen and z = 10, that is about 11.5 units, so a unit spans about 94 pixels
        // at scale 1.
        const glm::vec2 centre(at);
        drawOne(root, centre, perUnit);
        // Only direct children are drawn, and their rotation is not read. With perUnit at 50, a
        // child at local x = 2 lands 100 pixels along x from the root's centre.
        for (const auto& child : root.children()) {
            if (!child->activeInHierarchy()) continue;
            const Transform& c = child->transform();
            drawOne(*child, centre + glm::vec2(c.localPosition) * perUnit,
                    glm::vec2(glm::abs(c.localScale)) * perUnit);
        }
    }
}

void InterfaceDrawer::Draw(Scene& scene, UiPass& ui) {
    // One list per thread, kept between calls so its storage can be reused.
    static thread_local std::vector<UiDrawItem> items;
    Font* font = Font::Default();
    for (auto& root : scene.roots()) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        // Only a canvas on a root object is found here.
        if (!canvas || !root->activeInHierarchy()) continue;
        canvas->CollectDrawItems(items);
        for (const UiDrawItem& item : items) {
            // An item with both gets its image first, so the text lies on top. Without a default
            // font the images are still drawn.
            if (item.image) DrawImage(item, ui);
            if (item.text && font) DrawLabel(item, ui, *font);
        }
    }
}

}  // namespace engine
