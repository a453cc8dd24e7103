#include "engine/render/InterfaceDrawer.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// One line of a label, without rich-text tags such as <size=40>, which are not drawn.
void DrawLine(UiPass& ui, Font& font, std::string_view line, glm::vec2 centre, float size,
              Color color, std::string& scratch) {
    scratch.clear();
    bool inTag = false;
    for (char c : line) {
        if (c == '<') inTag = true;
        if (!inTag) scratch.push_back(c);
        if (c == '>') inTag = false;
    }
    float width = font.MeasureWidth(scratch, size);
    // The line's ink sits around the centre: half the ascender above the middle, roughly.
    float baseline = centre.y - (font.Ascender(size) + font.Descender(size)) * 0.5f;
    ui.DrawText(font, scratch, {centre.x - width * 0.5f, baseline}, size, color);
}

void DrawText(UiPass& ui, const Text& text, const Rect& rect, float scale, std::string& scratch) {
    Font* font = Font::Default();
    if (!font || text.text.empty()) return;
    float size = std::max(1.0f, text.fontSize * scale);
    std::string_view all = text.text;
    int lines = int(std::count(all.begin(), all.end(), '\n')) + 1;
    float lineHeight = font->LineHeight(size);
    glm::vec2 centre = rect.center();
    float top = centre.y + lineHeight * float(lines - 1) * 0.5f;
    for (int i = 0; i < lines; ++i) {
        size_t end = all.find('\n');
        DrawLine(ui, *font, all.substr(0, end), {centre.x, top - lineHeight * float(i)}, size,
                 text.color, scratch);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
    }
}

void DrawTree(const GameObject& go, UiPass& ui, float scale, std::string& scratch) {
    if (!go.activeInHierarchy()) return;
    const Image* image = go.GetComponent<Image>();
    const Text* text = go.GetComponent<Text>();
    if ((image && image->isActiveAndEnabled()) || (text && text->isActiveAndEnabled())) {
        Rect rect = PixelRectOf(go);
        if (image && image->isActiveAndEnabled() && rect.width > 0 && rect.height > 0)
            ui.DrawRect(rect.min(), rect.max(), image->color, image->sprite.shared(),
                        image->fillMethod, image->fillAmount);
        if (text && text->isActiveAndEnabled()) DrawText(ui, *text, rect, scale, scratch);
    }
    for (auto& child : go.children())
        DrawTree(*child, ui, scale, scratch);
}

void FindCanvases(const GameObject& go, UiPass& ui, std::string& scratch) {
    if (!go.activeInHierarchy()) return;
    if (const Canvas* canvas = go.GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
        DrawTree(go, ui, canvas->scaleFactor(), scratch);
        return;
    }
    for (auto& child : go.children())
        FindCanvases(*child, ui, scratch);
}

}  // namespace

void InterfaceDrawer::Draw(Scene& scene, UiPass& ui) {
    for (auto& root : scene.roots())
        FindCanvases(*root, ui, _scratch);
}

}  // namespace engine
