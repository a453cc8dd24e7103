/*
 * Checks that WeldFacets lets flat faces share vertices without losing each face's normal and
 * colour. A box coloured by face must come back with fewer vertices, the last corner of each
 * triangle holding its face's values. Smooth normals, a bad index or a triangle of mixed colours
 * must be reported as not faceted.
 */
#include "engine/render/FacetWeld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/Primitives.h"

namespace {

glm::vec3 Winding(const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& c) {
    return glm::cross(b.position - a.position, c.position - a.position);
}

TEST(FacetWeldTest, EachTriangleEndsOnItsFacesValuesAndKeepsItsPlaceAndWinding) {
    engine::Mesh box = engine::Primitives::Build(engine::PrimitiveType::Box, {2, 2, 2}, 0);
    for (engine::Vertex& v : box.vertices)  // a colour per face, as the game's models have
        v.color = {std::abs(v.normal.x), std::abs(v.normal.y), std::abs(v.normal.z), 1};
    const engine::FacetWeld weld = engine::WeldFacets(box, box.indices);
    ASSERT_TRUE(weld.faceted);
    EXPECT_LT(weld.vertices.size(), box.vertices.size());
    ASSERT_EQ(weld.indices.size(), box.indices.size());
    for (size_t i = 0; i < box.indices.size(); i += 3) {
        const engine::Vertex* was[3] = {&box.vertices[box.indices[i]],
                                        &box.vertices[box.indices[i + 1]],
                                        &box.vertices[box.indices[i + 2]]};
        const engine::Vertex* now[3] = {&weld.vertices[weld.indices[i]],
                                        &weld.vertices[weld.indices[i + 1]],
                                        &weld.vertices[weld.indices[i + 2]]};
        // Only the last corner is held to the face's values, because the other two may be shared
        // with triangles of other faces.
        EXPECT_EQ(now[2]->normal, was[0]->normal) << "triangle " << i / 3;
        EXPECT_EQ(now[2]->color, was[0]->color) << "triangle " << i / 3;
        // The same corners, turned.
        int matches = 0;
        // Tries the three rotations. If a, b, c came back as b, c, a, only turn 1 matches; a
        // flipped a, c, b would match at no turn and leave the count at 0.
        for (int turn = 0; turn < 3; ++turn) {
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same = same && now[k]->position == was[(k + turn) % 3]->position;
            matches += same;
        }
        EXPECT_EQ(matches, 1) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(Winding(*now[0], *now[1], *now[2]), Winding(*was[0], *was[1], *was[2])),
                  0.0f);
    }
}

TEST(FacetWeldTest, MeshesThatAreNotFacetedOrBrokenAreLeftAlone) {
    const engine::Mesh ball =
        engine::Primitives::Build(engine::PrimitiveType::Sphere, {1, 1, 1}, 12);
    EXPECT_FALSE(engine::WeldFacets(ball, ball.indices).faceted);  // smooth normals
    engine::Mesh box = engine::Primitives::Build(engine::PrimitiveType::Box, {1, 1, 1}, 0);
    std::vector<uint32_t> broken = box.indices;
    broken[4] = 999;
    EXPECT_FALSE(engine::WeldFacets(box, broken).faceted);
    // The bad index went into a copy, so the box's own indices are still intact and colour alone
    // decides this case.
    box.vertices[box.indices[1]].color = {1, 0, 0, 1};  // one corner of another colour
    EXPECT_FALSE(engine::WeldFacets(box, box.indices).faceted);
}

}  // namespace
