#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

// An interface element's rectangle, relative to its parent's: the nearest ancestor with a
// RectTransform, else the canvas it is under. The anchors are fractions of the parent's
// rectangle; the pivot a fraction of the element's own. anchoredPosition is where the pivot
// sits relative to the anchors' point, and sizeDelta what the element adds to the anchors'
// span (so with anchors (0,0)-(1,1) and sizeDelta 0 it fills its parent). Canvas units.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void Describe(SchemaBuilder<RectTransform>& s);

    // The rectangle in the parent's canvas units, with its corner relative to the parent's.
    Rect LocalRect(glm::vec2 parentSize) const;
    // The canvas this element is under; nullptr outside any.
    Canvas* canvas() const;
    // The rectangle in screen pixels; empty outside a canvas.
    Rect PixelRect() const;
};

// The screen rectangle of any object under a canvas: its RectTransform's when it has one,
// else a point at its position (UI positions are pixels). Empty outside a canvas for an
// element with a RectTransform.
Rect PixelRectOf(const GameObject& object);

}  // namespace engine
