#include "engine/render/OutlineHull.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Primitives.h"

namespace {

TEST(OutlineHullTest, ABoxsFacesMeetAtItsEightCornersWithTheirMeanNormal) {
    const engine::Mesh box = engine::Primitives::Build(engine::PrimitiveType::Box, {2, 2, 2}, 0);
    ASSERT_EQ(box.vertices.size(), 24u);  // four of its own per face
    const engine::OutlineHull hull = engine::WeldForOutline(box, box.indices);
    EXPECT_EQ(hull.vertices.size(), 8u);
    ASSERT_EQ(hull.indices.size(), box.indices.size());
    for (size_t i = 0; i < box.indices.size(); ++i) {
        const engine::Vertex& at = hull.vertices[hull.indices[i]];
        EXPECT_EQ(at.position, box.vertices[box.indices[i]].position) << i;
        // Each corner points out of the box along its diagonal.
        EXPECT_NEAR(glm::dot(at.normal, glm::normalize(at.position)), 1.0f, 1e-5f) << i;
    }
}

TEST(OutlineHullTest, CornersThatBonesMoveApartStayApartAndBrokenIndicesStayBroken) {
    engine::Mesh m = engine::Primitives::Build(engine::PrimitiveType::Box, {2, 2, 2}, 0);
    // The front face follows another bone: its corners are not the sides' corners.
    for (engine::Vertex& v : m.vertices)
        v.joints.x = v.normal.z > 0.5f ? 1.0f : 0.0f;
    std::vector<uint32_t> indices = m.indices;
    indices.push_back(1000);  // past the vertices
    const engine::OutlineHull hull = engine::WeldForOutline(m, indices);
    EXPECT_EQ(hull.vertices.size(), 12u);  // eight, and the front face's four
    EXPECT_GE(hull.indices.back(), hull.vertices.size());
    // Back-to-back faces of a flat plate keep a normal: the first face's.
    engine::Mesh plate;
    for (float y : {1.0f, -1.0f})
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}) {
            engine::Vertex v;
            v.position = p;
            v.normal = {0, y, 0};
            plate.vertices.push_back(v);
        }
    plate.indices = {0, 1, 2, 3, 5, 4};
    const engine::OutlineHull flat = engine::WeldForOutline(plate, plate.indices);
    ASSERT_EQ(flat.vertices.size(), 3u);
    for (const engine::Vertex& v : flat.vertices)
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
}

}  // namespace
