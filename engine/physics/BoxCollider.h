#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (edge lengths), centred on `center`.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

    static void Describe(SchemaBuilder<BoxCollider>& s);

  protected:
    Shape shape() const override;
};

}  // namespace engine
