#pragma once

#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace engine {

// A ball of `radius` around `center`; the object's largest scale axis scales it.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    static void Describe(SchemaBuilder<SphereCollider>& s);

  protected:
    Shape shape() const override;
};

}  // namespace engine
