/*
 * Lists a box's data fields and hands its unscaled size to the physics world, which compares it at
 * each step while the collider is active.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void BoxCollider::Describe(SchemaBuilder<BoxCollider>& s) {
    DescribeCommon(s);
    s.Field<&BoxCollider::size>("size");
}

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Kind::Box;
    s.size = size;
    return s;
}

RAILLEAP_COMPONENT(BoxCollider);

}  // namespace engine
