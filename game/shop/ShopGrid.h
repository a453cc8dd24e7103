#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Lays the shop's cells out in rows of `columns`, left to right and top to bottom, the
// block centred on its own object. Hidden children (cells on their way out) take no place.
class ShopGrid : public engine::Behaviour {
  public:
    int columns = 3;
    glm::vec2 cellSize{200.0f, 230.0f};  // canvas units
    glm::vec2 spacing{16.0f, 16.0f};

    static void Describe(engine::SchemaBuilder<ShopGrid>& s);

    // Called by the shop screen each time it builds its cells.
    void Arrange();
};

}  // namespace game
