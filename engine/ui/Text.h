#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A rich-text label in its object's rectangle (a point, for an object without one).
// `fontSize` is in canvas units; rich text understands "<size=N>" (canvas units too).
class Text : public Behaviour {
  public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
    bool shadow = false;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{2.0f, -2.0f};
    // A rim of `outlineColor` `outlineWidth` canvas units wide round every letter, so the
    // label reads over any backdrop.
    bool outline = false;
    Color outlineColor{0.12f, 0.08f, 0.22f, 1.0f};
    float outlineWidth = 4.5f;
    // Shrinks the letters of a label that would overflow its rectangle until it fits,
    // so a growing number never runs under its neighbours; never grows them.
    bool bestFit = false;

    static void Describe(SchemaBuilder<Text>& s);

    // Lays the label out now, where it stands on the screen, with the current metrics:
    // the text's bounds and each character's corners, in pixels. The result stays valid
    // until the next call.
    const TextLayout& Layout();
    const TextLayout& lastLayout() const { return _layout; }

  private:
    TextLayout _layout;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextAlignment> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    }
};
