#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class Image;
class RectTransform;
class Text;

// One thing the interface draws: an image or a label, where it stands, in draw order.
struct UiDrawItem {
    const Image* image = nullptr;  // one of the two is set
    Text* text = nullptr;
    Rect rect;              // pixels
    glm::vec2 pivot{0.0f};  // pixels; rotation turns about it
    float rotation = 0.0f;  // degrees about z, counter-clockwise
    float unit = 1.0f;      // pixels per canvas unit here (shadow offsets are in units)
};

// The root of an interface. Elements under it are laid out in canvas units on a reference
// screen of `referenceWidth` x `referenceHeight` units (`wideReferenceHeight` tall instead on
// a screen wider than tall, when it is above 0: a landscape screen needs less height for the
// same layout, whose sides spread apart). One unit is scaleFactor() screen pixels: the
// smaller of the screen's two ratios to the reference, so the reference screen fits whole on
// any screen and the canvas is at least the reference on both axes (wider on a wide screen,
// taller on a tall one), its anchors reaching the screen's edges. Pixels have their origin
// at the bottom left.
//
// Each frame's Update hands the pointer to the buttons under the canvas: a press goes to the
// topmost interactable button under the pointer (later in hierarchy order is on top), and a
// release over the button that took the press clicks it. Pressing a button does not consume
// the touch: the screen counts as held for the game all the same.
class Canvas : public Behaviour {
  public:
    float referenceWidth = 720.0f;
    float referenceHeight = 1280.0f;
    float wideReferenceHeight = 0.0f;

    static void Describe(SchemaBuilder<Canvas>& s);

    float scaleFactor() const;
    // The canvas itself in screen pixels: the whole screen.
    Rect pixelRect() const;
    // The canvas's own size in canvas units.
    glm::vec2 size() const;

    // The topmost interactable button whose rectangle holds this pixel; nullptr for none.
    Button* ButtonAt(glm::vec2 pixel) const;
    // Hands one pointer press and release to the buttons, as Update does with the input.
    void PointerDown(glm::vec2 pixel);
    void PointerUp(glm::vec2 pixel);

    // Everything to draw under this canvas, back to front: hierarchy order, a parent before
    // its children, active and enabled elements only. Clears `out` first and keeps its
    // storage, so a steady interface allocates nothing.
    void CollectDrawItems(std::vector<UiDrawItem>& out) const;

    void Update() override;

  private:
    Ref<Button> _pressed;
};

}  // namespace engine
