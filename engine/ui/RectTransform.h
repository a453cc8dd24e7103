#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Schema.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// An interface element's rectangle, relative to its parent's: the nearest ancestor with a
// RectTransform, else the canvas it is under. The anchors are fractions of the parent's
// rectangle; the pivot a fraction of the element's own. anchoredPosition is where the pivot
// sits relative to the anchors' point, and sizeDelta what the element adds to the anchors'
// span (so with anchors (0,0)-(1,1) and sizeDelta 0 it fills its parent). Canvas units.
//
// The object's Transform moves and scales the laid-out rectangle, so value animations of
// position and scale work on interface elements: the local position (canvas units) adds to
// anchoredPosition, and the local scale scales the rectangle about its pivot and everything
// under it. An object under a canvas without a RectTransform is a point at its parent's
// pivot moved by its local position.
class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void Describe(SchemaBuilder<RectTransform>& s);

    // The rectangle in screen pixels; empty outside a canvas.
    Rect PixelRect() const;
};

// Where an object under a canvas stands on the screen.
struct UiPlacement {
    Rect rect;              // pixels; zero-sized for an object without a RectTransform
    glm::vec2 pivot{0.0f};  // pixels
    glm::vec2 scale{1.0f};  // pixels per canvas unit for its children, scales included
    float rotation = 0.0f;  // degrees about z, its own and its ancestors' under the canvas
    bool placed = false;    // false outside a canvas
};
UiPlacement PlacementOf(const GameObject& object);

// The screen rectangle of any object under a canvas (empty outside one).
Rect PixelRectOf(const GameObject& object);
// The pixel its pivot stands on; (0, 0) outside a canvas.
glm::vec2 ScreenPositionOf(const GameObject& object);
// Moves the object (through its Transform's local position) so that its pivot stands on
// this pixel. Nothing outside a canvas.
void SetScreenPosition(GameObject& object, glm::vec2 pixel);

}  // namespace engine
