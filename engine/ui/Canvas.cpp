/*
 * Turns the object tree under a canvas into button events and a back-to-front draw list. Both jobs
 * are depth-first walks that drop an inactive object together with its whole subtree. Pointer
 * events pass from Update through a hit test to the button, and the button found on press is held
 * until release decides whether it was a click. Scale and hits are worked out afresh on each call,
 * so screen or hierarchy changes count at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Depth first, a parent before its children, so the last hit is the one drawn on top.
void CollectHits(const GameObject& object, glm::vec2 pixel, Button*& top) {
    if (!object.activeInHierarchy()) return;
    // A button that fails these tests leaves `top` alone, so it does not block one beneath it.
    if (auto* button = object.GetComponent<Button>())
        if (button->interactable && button->isActiveAndEnabled() &&
            PixelRectOf(object).Contains(pixel))
            top = button;
    // Children are tested even when the pixel misses the parent, so a button outside its parent's
    // rectangle can still be hit.
    for (const auto& child : object.children())
        CollectHits(*child, pixel, top);
}

void CollectDraws(const GameObject& object, const UiPlacement& parent, std::vector<UiDrawItem>& out,
                  bool isRoot) {
    if (!object.activeInHierarchy()) return;
    UiPlacement at = parent;
    if (!isRoot) at = PlacementOf(object);
    if (!isRoot) {
        UiDrawItem item;
        item.rect = at.rect;
        item.pivot = at.pivot;
        item.rotation = at.rotation;
        item.unit = at.scale.y;
        // One item serves all components of the object, so each branch must clear the other's
        // pointer. An object with both an image and a text gives two items, in component order.
        for (const auto& c : object.components()) {
            if (auto* image = dynamic_cast<const Image*>(c.get());
                image && image->isActiveAndEnabled()) {
                item.image = image;
                item.text = nullptr;
                out.push_back(item);
            } else if (auto* text = dynamic_cast<Text*>(c.get());
                       text && text->isActiveAndEnabled()) {
                item.image = nullptr;
                item.text = text;
                out.push_back(item);
            }
        }
    }
    for (const auto& child : object.children())
        CollectDraws(*child, at, out, false);
}

}  // namespace

void Canvas::CollectDrawItems(std::vector<UiDrawItem>& out) const {
    out.clear();
    CollectDraws(gameObject(), {}, out, true);
}

void Canvas::Describe(SchemaBuilder<Canvas>& s) {
    s.Field<&Canvas::referenceWidth>("referenceWidth");
    s.Field<&Canvas::referenceHeight>("referenceHeight");
    s.Field<&Canvas::wideReferenceHeight>("wideReferenceHeight");
}

// On a 1920 x 1080 screen with a 720 x 1280 reference, the ratios are 2.67 and 0.84, giving 0.84;
// a wideReferenceHeight of 720 makes the second 1.5, giving 1.5. The result stays above zero,
// which size() needs to divide by it.
float Canvas::scaleFactor() const {
    // A reference side of zero or less leaves that axis out; with neither, one unit a pixel.
    const float byWidth = referenceWidth > 0.0f ? Screen::size().x / referenceWidth : 0.0f;
    const bool wide = Screen::size().x > Screen::size().y && wideReferenceHeight > 0.0f;
    const float height = wide ? wideReferenceHeight : referenceHeight;
    const float byHeight = height > 0.0f ? Screen::size().y / height : 0.0f;
    if (byWidth > 0.0f && byHeight > 0.0f) return std::min(byWidth, byHeight);
    if (byWidth > 0.0f || byHeight > 0.0f) return std::max(byWidth, byHeight);
    return 1.0f;
}

Rect Canvas::pixelRect() const {
    return {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

glm::vec2 Canvas::size() const {
    return Screen::size() / scaleFactor();
}

Button* Canvas::ButtonAt(glm::vec2 pixel) const {
    Button* top = nullptr;
    for (const auto& child : gameObject().children())
        CollectHits(*child, pixel, top);
    return top;
}

void Canvas::PointerDown(glm::vec2 pixel) {
    Button* button = ButtonAt(pixel);
    // Stored before Press(), whose handlers may destroy the button; a press on empty space clears
    // it.
    _pressed = button;
    if (button) button->Press();
}

void Canvas::PointerUp(glm::vec2 pixel) {
    Button* pressed = _pressed.get();
    _pressed.Reset();
    // The hit test runs again, so a button disabled or covered since the press gets no click.
    if (pressed && ButtonAt(pixel) == pressed) pressed->Click();
}

void Canvas::Update() {
    // A tap within one frame is a press and then a release, in that order.
    const Input& input = gameObject().scene()->input();
    if (input.pointerWentDown()) PointerDown(input.pointerPosition());
    if (input.pointerWentUp()) PointerUp(input.pointerPosition());
}

RAILLEAP_COMPONENT(Canvas);

}  // namespace engine
