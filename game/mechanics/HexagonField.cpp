/*
 * Measures one temporary tile, then builds a square grid of tiles spaced by that measurement.
 * Start scales the probe as the real tiles will be, reads its world size and that of its inner
 * child, and destroys it before the grid loops run. Each copy that has a HexagonController gets
 * the field's colours, times and scale through SetHexagon.
 */
#include "game/mechanics/HexagonField.h"

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/HexagonController.h"

namespace game {

namespace {

// World-space size of a renderer's box; zero without a renderer or mesh.
glm::vec3 WorldSize(const engine::GameObject* object) {
    const engine::Renderer* r = object ? object->GetComponent<engine::Renderer>() : nullptr;
    const engine::Mesh* mesh = r ? r->ResolveMesh() : nullptr;
    if (!mesh) return glm::vec3(0.0f);
    // Only the size matters: leaving out the translation keeps a copy measured far away
    // (at 9999) as exact as one at the origin.
    glm::mat4 m = object->transform().localToWorldMatrix();
    m[3] = glm::vec4(0, 0, 0, 1);
    // The box starts inside out, so the first corner replaces both ends.
    glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-lo);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose min or max for each axis: i = 5, binary 101, takes max x, min
        // y and max z. All eight corners are needed because a rotation can make any of them the
        // outermost.
        glm::vec3 c{i & 1 ? mesh->boundsMax.x : mesh->boundsMin.x,
                    i & 2 ? mesh->boundsMax.y : mesh->boundsMin.y,
                    i & 4 ? mesh->boundsMax.z : mesh->boundsMin.z};
        glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return hi - lo;
}

}  // namespace

void HexagonField::Describe(engine::SchemaBuilder<HexagonField>& s) {
    s.Field<&HexagonField::hexagonPrefab>("hexagonPrefab");
    s.Field<&HexagonField::fieldSize>("fieldSize");
    s.Field<&HexagonField::hexagonSize>("hexagonSize");
    s.Field<&HexagonField::hexagonHeight>("hexagonHeight");
    s.Field<&HexagonField::hexagonPadding>("hexagonPadding");
    s.Field<&HexagonField::baseColor>("baseColor");
    s.Field<&HexagonField::outlineColor>("outlineColor");
    s.Field<&HexagonField::touchedColor>("touchedColor");
    s.Field<&HexagonField::hexagonDecayTime>("hexagonDecayTime");
    s.Field<&HexagonField::isRegenerating>("isRegenerating");
    s.Field<&HexagonField::regenTime>("regenTime");
}

void HexagonField::Start() {
    LoadManagers();
    const engine::GameObject* prefab = hexagonPrefab.get();
    engine::Scene* scene = gameObject().scene();
    if (!prefab || !scene) return;
    glm::quat rotation = prefab->transform().localRotation;
    glm::vec3 scale{hexagonSize, hexagonHeight, hexagonSize};

    engine::GameObject* probe = engine::Instantiate(*prefab, glm::vec3(9999.0f), rotation);
    // Must be set before WorldSize, which reads the probe's world matrix; otherwise the spacing
    // would fit the prefab's own scale.
    probe->transform().localScale = scale;
    glm::vec3 tile = WorldSize(probe);
    engine::Transform* inner = probe->transform().Find("InnerSize");
    // Without an "InnerSize" child D is 0, which leaves only the padding between rows.
    float W = tile.x, H = tile.y, D = inner ? WorldSize(&inner->gameObject()).z : 0.0f;
    scene->Destroy(probe);

    if (fieldSize <= 0) return;
    int n = fieldSize;
    float p = hexagonPadding;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Odd rows shift by half a tile. With n = 3, W = 2 and p = 0, even rows stand at x =
            // -2, 0, 2 and odd rows at -1, 1, 3.
            float x =
                (r % 2 == 1 ? W / 2 : 0.0f) + (W + p) * float(c + 1) - (W + p) * float(n + 1) / 2;
            // Puts the tile's top at height 0 when its mesh is centred on its pivot.
            float y = -H / 2;
            // With n = 3, D = 1.5 and p = 0 the rows stand at z = -1.5, 0 and 1.5.
            float z = (D + p) * float(r) - (D + p) * float(n - 1) / 2;
            engine::GameObject* copy =
                engine::Instantiate(*prefab, glm::vec3{x, y, z}, rotation, &transform());
            if (auto* hex = copy->GetComponent<HexagonController>())
                hex->SetHexagon(baseColor, outlineColor, touchedColor, hexagonDecayTime,
                                isRegenerating, regenTime, scale);
        }
    }
}

RAILLEAP_COMPONENT(HexagonField);

}  // namespace game
