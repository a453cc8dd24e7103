/*
 * Searches the scene's roots for tiles on every update and reports those in reach, so tiles
 * created later are found with no registration.
 */
#include "game/mechanics/HexagonToucher.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/mechanics/HexagonController.h"

namespace game {

void HexagonToucher::Describe(engine::SchemaBuilder<HexagonToucher>& s) {
    s.Field<&HexagonToucher::radius>("radius");
}

void HexagonToucher::Update() {
    engine::Scene* scene = gameObject().scene();
    if (!scene) return;
    glm::vec3 at = transform().position();
    for (auto& root : scene->roots()) {
        for (auto* tile : root->GetComponentsInChildren<HexagonController>()) {
            // HexagonTouched would ignore such a tile anyway; this saves the distance work.
            if (tile->isTouched) continue;
            glm::vec3 p = tile->transform().position();
            // Height plays no part, and the strict comparison means a radius of 0 touches nothing.
            if (glm::length(glm::vec2(p.x - at.x, p.z - at.z)) < radius) tile->HexagonTouched();
        }
    }
}

RAILLEAP_COMPONENT(HexagonToucher);

}  // namespace game
