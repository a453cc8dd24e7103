#include "engine/render/InterfaceDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

void DrawTree(const GameObject& go, UiPass& ui) {
    if (!go.activeInHierarchy()) return;
    if (auto* text = go.GetComponent<Text>();
        text && text->isActiveAndEnabled() && !text->text.empty()) {
        if (Font* font = Font::Default()) {
            // Without a rectangle the object's position (pixels) is the text's centre.
            const float size = 40.0f;
            glm::vec3 p = go.transform().position();
            float width = font->MeasureWidth(text->text, size);
            ui.DrawText(*font, text->text, {p.x - width * 0.5f, p.y - size * 0.35f}, size,
                        text->color);
        }
    }
    for (auto& child : go.children())
        DrawTree(*child, ui);
}

}  // namespace

void InterfaceDrawer::Draw(Scene& scene, UiPass& ui) {
    for (auto& root : scene.roots())
        DrawTree(*root, ui);
}

}  // namespace engine
