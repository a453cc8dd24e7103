/*
 * Lends a convex hull's points to the physics world.
 */
#include "engine/physics/ConvexHullCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void ConvexHullCollider::Describe(SchemaBuilder<ConvexHullCollider>& s) {
    DescribeCommon(s);
    s.Field<&ConvexHullCollider::points>("points");
}

Collider::Shape ConvexHullCollider::shape() const {
    Shape s;
    s.kind = Kind::ConvexHull;
    // Points into this collider, so the world copies the points and drops the pointer.
    s.points = &points;
    return s;
}

RAILLEAP_COMPONENT(ConvexHullCollider);

}  // namespace engine
