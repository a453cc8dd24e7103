/*
 * Registers the hull's fields and lends the world a pointer to its points.
 */
#include "engine/physics/ConvexHullCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void ConvexHullCollider::Describe(SchemaBuilder<ConvexHullCollider>& s) {
    s.Field<&ConvexHullCollider::isTrigger>("isTrigger");
    s.Field<&ConvexHullCollider::center>("center");
    s.Field<&ConvexHullCollider::friction>("friction");
    s.Field<&ConvexHullCollider::bounciness>("bounciness");
    s.Field<&ConvexHullCollider::points>("points");
}

Collider::Shape ConvexHullCollider::shape() const {
    Shape s;
    s.kind = Kind::ConvexHull;
    // Valid only while this collider lives; SyncCollider compares the points, copies them on a
    // change and drops the pointer.
    s.points = &points;
    return s;
}

RAILLEAP_COMPONENT(ConvexHullCollider);

}  // namespace engine
