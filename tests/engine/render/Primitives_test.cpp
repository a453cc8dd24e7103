/*
 * Builds each primitive shape and checks the mesh that comes back. A table drives the main test:
 * each row is built, its counts, single part, unit normals and bounds are compared, and
 * ExpectOutward then walks its triangles. The remaining tests pin down the hex prism's orientation
 * and what happens with no shape or with extreme segment counts.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

namespace {

using engine::Mesh;
using engine::Primitives;
using engine::PrimitiveType;

struct Case {
    PrimitiveType type;
    glm::vec3 size;
    int segments;
    size_t vertices, indices;
};

// Every triangle faces away from the shape's centre line, and its vertex normals agree with it:
// the renderer culls the faces that wind the other way.
void ExpectOutward(const Mesh& m, PrimitiveType type) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        // The cross product follows the winding order, so swapping two indices of a triangle flips
        // n and fails both checks below.
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length2(n) < 1e-12f) continue;  // the poles of a sphere
        glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        glm::vec3 out = centroid;
        // A flat shape centred on the origin has its centroids in its own plane, where the dot
        // product with n would be 0, so the facing is given outright.
        if (type == PrimitiveType::Quad) out = {0, 0, -1};
        if (type == PrimitiveType::Plane) out = {0, 1, 0};
        EXPECT_GT(glm::dot(n, out), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
}

TEST(PrimitivesTest, ShapesHaveTheirCountsSizesAndOutwardFaces) {
    // Sides have four vertices each, and a cap has a centre plus its rim. The hex prism ignores
    // the 99 segments: 6 * 4 + 2 * 7 = 38 vertices.
    const Case cases[] = {
        {PrimitiveType::Box, {2, 4, 6}, 0, 24, 36},
        {PrimitiveType::Quad, {2, 3, 1}, 0, 4, 6},
        {PrimitiveType::Plane, {5, 1, 7}, 0, 4, 6},
        {PrimitiveType::HexPrism, {2, 1, 2}, 99, 6 * 4 + 2 * 7, 6 * 6 + 2 * 6 * 3},
        {PrimitiveType::Cylinder, {1, 2, 1}, 16, 16 * 4 + 2 * 17, 16 * 6 + 2 * 16 * 3},
        {PrimitiveType::Sphere, {1, 1, 1}, 12, 13 * 7, 12 * 6 * 6},
        {PrimitiveType::Capsule, {1, 3, 1}, 12, 13 * 8, 12 * 7 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Mesh m = Primitives::Build(c.type, c.size, c.segments);
        EXPECT_EQ(m.vertices.size(), c.vertices);
        EXPECT_EQ(m.indices.size(), c.indices);
        // Stops here on failure, since the next line reads parts[0].
        ASSERT_EQ(m.parts.size(), 1u);
        EXPECT_EQ(m.parts[0].indexCount, c.indices);
        for (auto& v : m.vertices)
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        ExpectOutward(m, c.type);
        glm::vec3 extent = m.boundsMax - m.boundsMin;
        EXPECT_NEAR(extent.x, c.size.x, 1e-4f);
        if (c.type != PrimitiveType::Plane) {
            EXPECT_NEAR(extent.y, c.size.y, 1e-4f);
        }
        // A quad has no depth, and a hex prism of size 2 is only about 1.73 deep.
        if (c.type != PrimitiveType::Quad && c.type != PrimitiveType::HexPrism) {
            EXPECT_NEAR(extent.z, c.size.z, 1e-4f);
        }
    }
}

TEST(PrimitivesTest, HexPrismCornersPointAlongX) {
    Mesh m = Primitives::Build(PrimitiveType::HexPrism, {2, 1, 2}, 6);
    // Across the flats is sqrt(3)/2 of across the corners.
    EXPECT_NEAR(m.boundsMax.x, 1.0f, 1e-5f);
    EXPECT_NEAR(m.boundsMax.z, std::sqrt(3.0f) / 2.0f, 1e-5f);
}

TEST(PrimitivesTest, NothingAndSilly) {
    EXPECT_TRUE(Primitives::Build(PrimitiveType::None, {1, 1, 1}, 8).vertices.empty());
    // Segment counts are kept within reason instead of building nothing or a huge mesh.
    EXPECT_EQ(Primitives::Build(PrimitiveType::Cylinder, {1, 1, 1}, -5).vertices.size(),
              3u * 4 + 2 * 4);
    // By the table's sphere formula, 257 * 129 is the count for 256 segments.
    EXPECT_LE(Primitives::Build(PrimitiveType::Sphere, {1, 1, 1}, 1 << 30).vertices.size(),
              257u * 129);
}

}  // namespace
