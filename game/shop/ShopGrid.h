#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Schema.h"

namespace game {

// Lays the shop's cells out in rows, left to right and top to bottom, the block centred on
// its own object: as many to a row as its own width holds, at most `columns`. Hidden
// children (cells on their way out) take no place. A grid made wider or narrower (a turned
// screen) lays its cells out again.
class ShopGrid : public engine::Behaviour {
  public:
    int columns = 3;
    glm::vec2 cellSize{200.0f, 230.0f};  // canvas units
    glm::vec2 spacing{16.0f, 16.0f};

    static void Describe(engine::SchemaBuilder<ShopGrid>& s);

    // Called by the shop screen each time it builds its cells.
    void Arrange();
    // The cells a row holds now.
    int perRow() const;

    void LateUpdate() override;

  private:
    int _arrangedPerRow = 0;
};

}  // namespace game
