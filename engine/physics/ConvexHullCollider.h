#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace engine {

// The smallest convex shape around `points` (object space, offset by `center`). Without
// points there is no shape: the world logs an error once and leaves the collider out.
class ConvexHullCollider : public Collider {
  public:
    std::vector<glm::vec3> points;

    static void Describe(SchemaBuilder<ConvexHullCollider>& s);

  protected:
    Shape shape() const override;
};

}  // namespace engine
