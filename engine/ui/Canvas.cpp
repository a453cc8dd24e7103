#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Depth first, a parent before its children, so the last hit is the one drawn on top.
void CollectHits(const GameObject& object, glm::vec2 pixel, Button*& top) {
    if (!object.activeInHierarchy()) return;
    if (auto* button = object.GetComponent<Button>())
        if (button->interactable && button->isActiveAndEnabled() &&
            PixelRectOf(object).Contains(pixel))
            top = button;
    for (const auto& child : object.children())
        CollectHits(*child, pixel, top);
}

}  // namespace

void Canvas::Describe(SchemaBuilder<Canvas>& s) {
    s.Field<&Canvas::referenceWidth>("referenceWidth");
}

float Canvas::scaleFactor() const {
    return referenceWidth > 0.0f ? static_cast<float>(Screen::width) / referenceWidth : 1.0f;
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
    _pressed = button;
    if (button) button->Press();
}

void Canvas::PointerUp(glm::vec2 pixel) {
    Button* pressed = _pressed.get();
    _pressed.Reset();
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
