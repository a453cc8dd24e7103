#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Schema.h"

namespace game {

// One floor tile: touched, it changes colour over `hexagonDecayTime`, then sinks 2.5 units
// and shrinks away over 1 s; a regenerating tile takes its colours back over that second and
// rises again `regenTime` after the fall began.
class HexagonController : public engine::Behaviour {
  public:
    engine::Color baseColor;
    engine::Color outlineColor;
    engine::Color touchedColor;
    float hexagonDecayTime = 0.0f;
    float regenTime = 0.0f;
    bool isRegenerating = false;
    bool isTouched = false;
    glm::vec3 baseScale{1.0f};
    // The tile's own copies of its face (0) and outline (1) materials, owned by the tile's
    // renderer and living as long as the tile; null before SetHexagon.
    engine::Material* baseRenderer = nullptr;
    engine::Material* outlineRenderer = nullptr;

    void SetHexagon(engine::Color setBaseColor, engine::Color setOutlineColor,
                    engine::Color setTouchedColor, float setHexagonDecayTime,
                    bool setIsRegenerating, float setRegenTime, glm::vec3 setBaseScale);
    // Ignored while a touch is being played out (and for good once a tile without
    // regeneration has fallen).
    void HexagonTouched();

    engine::Color FaceColor() const;
    engine::Color OutlineColor() const;

    static void Describe(engine::SchemaBuilder<HexagonController>&) {}

  private:
    void Fall();
};

}  // namespace game
