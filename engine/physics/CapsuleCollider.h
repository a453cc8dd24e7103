#pragma once

#include "engine/core/Schema.h"
#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round ends: `height` from end to end along `direction`, `radius` across.
// A height below twice the radius makes a ball. The scale along the direction scales the
// height; the larger of the other two the radius.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    static void Describe(SchemaBuilder<CapsuleCollider>& s);

  protected:
    Shape shape() const override;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::CapsuleDirection> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"X", 0}, {"Y", 1}, {"Z", 2}}; }
};
