/*
 * Works out where an object stands on the screen by climbing to the nearest canvas above it, then
 * placing each level inside its parent's placement on the way back down. No placement is stored
 * here, so each query walks the ancestors again and sees their current transforms.
 * SetScreenPosition runs the same calculation without the object's own position and solves for
 * that position.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// An angle above 180 becomes its negative equivalent, so 350 adds -10 to the parent's rotation
// instead of nearly a full turn.
float ZDegrees(const Transform& t) {
    float z = t.localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// Places an element inside its parent's placement, before its own Transform scale (which
// the caller applies) — `withOffset` false leaves the Transform's position out too.
UiPlacement Place(const GameObject& object, const UiPlacement& parent, bool withOffset) {
    const Transform& t = object.transform();
    glm::vec2 offset = withOffset ? glm::vec2(t.localPosition) : glm::vec2(0.0f);
    glm::vec2 ownScale{t.localScale.x, t.localScale.y};
    UiPlacement out;
    out.placed = true;
    out.scale = parent.scale * ownScale;
    out.rotation = parent.rotation + ZDegrees(t);
    const Rect& P = parent.rect;
    glm::vec2 parentSize{P.width, P.height};
    if (auto* r = object.GetComponent<RectTransform>()) {
        glm::vec2 span = (r->anchorMax - r->anchorMin) * parentSize;
        // The span is already in pixels, while sizeDelta is in canvas units and needs the parent's
        // scale. A span of 200, a sizeDelta of -20, a parent scale of 2 and an own scale of 0.5
        // give (200 - 40) * 0.5 = 80.
        glm::vec2 size = (span + r->sizeDelta * parent.scale) * ownScale;
        glm::vec2 anchorPoint =
            P.min() + glm::mix(r->anchorMin, r->anchorMax, r->pivot) * parentSize;
        // Only the parent's scale applies here. The object's own scale must not move its pivot,
        // and the corner below is stepped back from that fixed point.
        out.pivot = anchorPoint + (r->anchoredPosition + offset) * parent.scale;
        glm::vec2 corner = out.pivot - r->pivot * size;
        out.rect = {corner.x, corner.y, size.x, size.y};
    } else {
        out.pivot = parent.pivot + offset * parent.scale;
        out.rect = {out.pivot.x, out.pivot.y, 0.0f, 0.0f};
    }
    return out;
}

// The search starts at the parent, so a Canvas on the object itself does not place it. The climb
// stops at the first canvas, whose own Transform is not read. Running out of parents returns an
// unplaced result, which each level passes on.
UiPlacement PlaceParent(const GameObject& object) {
    const GameObject* up = object.parent();
    if (!up) return {};
    if (auto* canvas = up->GetComponent<Canvas>()) {
        UiPlacement root;
        root.placed = true;
        root.rect = canvas->pixelRect();
        root.pivot = root.rect.center();
        root.scale = glm::vec2(canvas->scaleFactor());
        return root;
    }
    UiPlacement parent = PlaceParent(*up);
    if (!parent.placed) return {};
    return Place(*up, parent, true);
}

}  // namespace

void RectTransform::Describe(SchemaBuilder<RectTransform>& s) {
    s.Field<&RectTransform::anchorMin>("anchorMin");
    s.Field<&RectTransform::anchorMax>("anchorMax");
    s.Field<&RectTransform::pivot>("pivot");
    s.Field<&RectTransform::anchoredPosition>("anchoredPosition");
    s.Field<&RectTransform::sizeDelta>("sizeDelta");
}

Rect RectTransform::PixelRect() const {
    return PlacementOf(gameObject()).rect;
}

UiPlacement PlacementOf(const GameObject& object) {
    UiPlacement parent = PlaceParent(object);
    if (!parent.placed) return {};
    return Place(object, parent, true);
}

Rect PixelRectOf(const GameObject& object) {
    return PlacementOf(object).rect;
}

glm::vec2 ScreenPositionOf(const GameObject& object) {
    return PlacementOf(object).pivot;
}

void SetScreenPosition(GameObject& object, glm::vec2 pixel) {
    UiPlacement parent = PlaceParent(object);
    if (!parent.placed) return;
    // The pivot as it would be with a local position of zero. If it is at pixel 100, the target is
    // 300 and the parent's scale is 2, the local position becomes 100.
    UiPlacement bare = Place(object, parent, false);
    Transform& t = object.transform();
    // A parent shrunk to nothing on an axis cannot place anything along it.
    for (int axis = 0; axis < 2; ++axis)
        if (parent.scale[axis] != 0.0f)
            t.localPosition[axis] = (pixel[axis] - bare.pivot[axis]) / parent.scale[axis];
}

RAILLEAP_COMPONENT(RectTransform);

}  // namespace engine
