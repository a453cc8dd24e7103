/*
 * Lists a capsule's data fields and hands its unscaled measures to the physics world.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void CapsuleCollider::Describe(SchemaBuilder<CapsuleCollider>& s) {
    DescribeCommon(s);
    s.Field<&CapsuleCollider::radius>("radius");
    s.Field<&CapsuleCollider::height>("height");
    s.Field<&CapsuleCollider::direction>("direction");
}

Collider::Shape CapsuleCollider::shape() const {
    Shape s;
    s.kind = Kind::Capsule;
    s.radius = radius;
    // End to end, round ends included: at scale 1, height 2 and radius 0.5 leave a straight part
    // of 1.
    s.height = height;
    s.direction = direction;
    return s;
}

RAILLEAP_COMPONENT(CapsuleCollider);

}  // namespace engine
