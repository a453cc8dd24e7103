#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Touches every hexagon tile whose centre passes within `radius` of this object on the
// ground plane (x and z): what steps on a field.
class HexagonToucher : public engine::Behaviour {
  public:
    float radius = 0.5f;

    void Update() override;

    static void Describe(engine::SchemaBuilder<HexagonToucher>& s);
};

}  // namespace game
