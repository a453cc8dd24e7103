#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// The parent's rectangle in pixels, and the canvas's scale; false outside a canvas.
bool ParentRect(const GameObject& object, Rect& rect, float& scale) {
    for (const GameObject* up = object.parent(); up; up = up->parent()) {
        if (auto* r = up->GetComponent<RectTransform>()) {
            Canvas* canvas = r->canvas();
            if (!canvas) return false;
            rect = r->PixelRect();
            scale = canvas->scaleFactor();
            return true;
        }
        if (auto* canvas = up->GetComponent<Canvas>()) {
            rect = canvas->pixelRect();
            scale = canvas->scaleFactor();
            return true;
        }
    }
    return false;
}

Rect Place(const RectTransform& r, Rect parent, float scale) {
    glm::vec2 parentSize{parent.width, parent.height};
    glm::vec2 size = (r.anchorMax - r.anchorMin) * parentSize + r.sizeDelta * scale;
    glm::vec2 anchorPoint = glm::mix(r.anchorMin, r.anchorMax, r.pivot) * parentSize;
    glm::vec2 pivotAt = parent.min() + anchorPoint + r.anchoredPosition * scale;
    glm::vec2 corner = pivotAt - r.pivot * size;
    return {corner.x, corner.y, size.x, size.y};
}

}  // namespace

void RectTransform::Describe(SchemaBuilder<RectTransform>& s) {
    s.Field<&RectTransform::anchorMin>("anchorMin");
    s.Field<&RectTransform::anchorMax>("anchorMax");
    s.Field<&RectTransform::pivot>("pivot");
    s.Field<&RectTransform::anchoredPosition>("anchoredPosition");
    s.Field<&RectTransform::sizeDelta>("sizeDelta");
}

Rect RectTransform::LocalRect(glm::vec2 parentSize) const {
    Rect r = Place(*this, {0.0f, 0.0f, parentSize.x, parentSize.y}, 1.0f);
    return r;
}

Canvas* RectTransform::canvas() const {
    for (const GameObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* c = up->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::PixelRect() const {
    Rect parent;
    float scale = 1.0f;
    if (!ParentRect(gameObject(), parent, scale)) return {};
    return Place(*this, parent, scale);
}

Rect PixelRectOf(const GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return r->PixelRect();
    glm::vec3 p = object.transform().position();
    return {p.x, p.y, 0.0f, 0.0f};
}

RAILLEAP_COMPONENT(RectTransform);

}  // namespace engine
