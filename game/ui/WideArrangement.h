#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace game {

// Where one element of a section stands in the section's wide arrangement (canvas units).
struct WidePlace {
    engine::Ref<engine::GameObject> target;
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{0.0f};  // zero: the element keeps its own size

    static void Describe(engine::SchemaBuilder<WidePlace>& s);
};

// Lays a screen-sized section out for the screen it is on, on the object that holds its
// contents (fitted to the safe area). The section is authored for a portrait screen, where
// it needs `tallSize` canvas units; it is drawn at that size, shrunk only where the safe area
// is smaller. On a screen where the wide arrangement (the elements at `wide`, needing
// `wideSize`) can be drawn larger, the elements move there and the section is scaled up to
// fill the safe area (at most `largest` times), so a landscape screen gets a large two-sided
// layout instead of a small portrait one. Checked every frame, so a turned phone or a resized
// window changes the arrangement at once.
class WideArrangement : public engine::Behaviour {
  public:
    glm::vec2 tallSize{720.0f, 1280.0f};
    glm::vec2 wideSize{1280.0f, 720.0f};
    float largest = 2.0f;
    std::vector<WidePlace> wide;

    static void Describe(engine::SchemaBuilder<WideArrangement>& s);

    bool isWide() const { return _wide; }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    struct Authored {
        engine::Ref<engine::GameObject> target;
        glm::vec2 anchoredPosition, sizeDelta;
    };
    void Arrange();
    void Place(bool wide);

    std::vector<Authored> _authored;
    bool _remembered = false;
    bool _wide = false;
};

}  // namespace game
