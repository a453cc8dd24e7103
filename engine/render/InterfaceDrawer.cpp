#include "engine/render/InterfaceDrawer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

void DrawImage(const UiDrawItem& item, UiPass& ui) {
    const Image& image = *item.image;
    if (image.color.a <= 0.0f) return;
    const Rect& r = item.rect;
    if (image.shadow) {
        glm::vec2 offset = image.shadowOffset * item.unit;
        Color shadow = image.shadowColor;
        shadow.a *= image.color.a;
        ui.DrawRect(r.min() + offset, r.max() + offset, shadow, image.sprite.shared(),
                    FillOf(image), image.fillAmount);
    }
    ui.DrawRect(r.min(), r.max(), image.color, image.sprite.shared(), FillOf(image),
                image.fillAmount);
}

// True when only the rest of a's UTF-8 sequence lies between two letters' bytes.
bool Adjacent(std::string_view text, size_t a, size_t b) {
    for (size_t k = a + 1; k < b; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return false;
    return b > a;
}

// A label as the interface laid it out: runs of letters that share a line and a size.
void DrawLabel(const UiDrawItem& item, UiPass& ui, Font& font) {
    Text& text = *item.text;
    if (text.color.a <= 0.0f || text.text.empty()) return;
    const TextLayout& layout = text.Layout();
    auto drawRuns = [&](glm::vec2 offset, Color color) {
        const auto& chars = layout.characters;
        for (size_t i = 0; i < chars.size();) {
            size_t j = i + 1;
            while (j < chars.size() && chars[j].size == chars[i].size &&
                   chars[j].baseline.y == chars[i].baseline.y &&
                   Adjacent(text.text, chars[j - 1].byteOffset, chars[j].byteOffset))
                ++j;
            // The run ends with its last letter's bytes: a tag or line break after it is
            // not drawn.
            size_t stop = chars[j - 1].byteOffset + 1;
            while (stop < text.text.size() &&
                   (static_cast<unsigned char>(text.text[stop]) & 0xC0) == 0x80)
                ++stop;
            ui.DrawText(
                font,
                std::string_view(text.text).substr(chars[i].byteOffset, stop - chars[i].byteOffset),
                chars[i].baseline + offset, chars[i].size, color);
            i = j;
        }
    };
    if (text.shadow) {
        Color shadow = text.shadowColor;
        shadow.a *= text.color.a;
        drawRuns(text.shadowOffset * item.unit, shadow);
    }
    drawRuns({0.0f, 0.0f}, text.color);
}

}  // namespace

void InterfaceDrawer::Draw(Scene& scene, UiPass& ui) {
    static thread_local std::vector<UiDrawItem> items;
    Font* font = Font::Default();
    for (auto& root : scene.roots()) {
        const Canvas* canvas = root->GetComponent<Canvas>();
        if (!canvas || !root->activeInHierarchy()) continue;
        canvas->CollectDrawItems(items);
        for (const UiDrawItem& item : items) {
            if (item.image) DrawImage(item, ui);
            if (item.text && font) DrawLabel(item, ui, *font);
        }
    }
}

}  // namespace engine
