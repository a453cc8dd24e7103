/*
 * Follows the blade's position from update to update and turns a trigger contact into a cut
 * request. OnTriggerEnter only hands the blade over; the Sliceable later reads the cutting line,
 * the travel and a slice id back through the getters.
 */
#include "game/mechanics/Slicer.h"

#include <glm/geometric.hpp>

#include "engine/core/Collision.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/slicing/SliceIdProvider.h"
#include "game/mechanics/Sliceable.h"

namespace game {

void Slicer::Describe(engine::SchemaBuilder<Slicer>& s) {
    s.Field<&Slicer::origin>("origin");
    s.Field<&Slicer::direction>("direction");
}

void Slicer::Update() {
    // Must come before pos is overwritten, or the travel would always be zero.
    prevPos = pos;
    pos = transform().position();
}

glm::vec3 Slicer::GetOrigin() const {
    // The default origin (0, -1, 0) on an unrotated, unscaled blade at (2, 5, 0) gives (2, 4, 0).
    return transform().TransformPoint(origin);
}

glm::vec3 Slicer::GetDirection() const {
    float length = glm::length(direction);
    // The negated test also turns a NaN length into a zero direction.
    if (!(length > 0.0f)) return glm::vec3(0.0f);
    return transform().TransformDirection(direction / length);
}

glm::vec3 Slicer::GetMoveDirection() const {
    glm::vec3 move = pos - prevPos;
    float length = glm::length(move);
    return length > 0.0f ? move / length : glm::vec3(0.0f);
}

int Slicer::GetNextSliceId() {
    curSliceId = engine::SliceIdProvider::GetNextSliceId();
    return curSliceId;
}

void Slicer::OnTriggerEnter(const engine::Collision& other) {
    // Only a Sliceable on the collider's own object: one on a parent does not count.
    if (!other.collider) return;
    if (auto* sliceable = other.collider->gameObject().GetComponent<Sliceable>())
        sliceable->GetSlicedBy(*this);
}

RAILLEAP_COMPONENT(Slicer);

}  // namespace game
