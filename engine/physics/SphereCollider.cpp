/*
 * Exposes a ball's radius to the schema after DescribeCommon's part and hands it, unscaled, to
 * Collider as a Sphere shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void SphereCollider::Describe(SchemaBuilder<SphereCollider>& s) {
    DescribeCommon(s);
    s.Field<&SphereCollider::radius>("radius");
}

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Kind::Sphere;
    s.radius = radius;
    return s;
}

RAILLEAP_COMPONENT(SphereCollider);

}  // namespace engine
