#include "engine/render/MeshClusters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

#include "engine/render/Primitives.h"

namespace {

using engine::ClusteredIndices;
using engine::Mesh;

// A grid of quads in the xz plane, `n` by `n`, one part.
Mesh Grid(int n) {
    Mesh m;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            engine::Vertex v;
            v.position = {float(i), 0.0f, float(j)};
            m.vertices.push_back(v);
        }
    auto at = [n](int i, int j) { return uint32_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i, j + 1)});
    m.parts = {{0, uint32_t(m.indices.size()), engine::Color::White()}};
    return m;
}

// The triangles of a range, each as its sorted indices, sorted: order-free comparison.
std::vector<std::array<uint32_t, 3>> Triangles(const std::vector<uint32_t>& indices, uint32_t first,
                                               uint32_t count) {
    std::vector<std::array<uint32_t, 3>> out;
    for (uint32_t i = first; i < first + count; i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});  // winding kept
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MeshClustersTest, ALargePartIsRegroupedIntoTightClustersWithEveryTriangleOnce) {
    const Mesh grid = Grid(40);  // 3,200 triangles
    const ClusteredIndices c = engine::ClusterMesh(grid, 512, 128);
    ASSERT_EQ(c.clusters.size(), 1u);
    const auto& clusters = c.clusters[0];
    ASSERT_GE(clusters.size(), 25u);
    // The clusters tile the part's range in order, none above the limit.
    uint32_t next = 0;
    for (const auto& k : clusters) {
        EXPECT_EQ(k.firstIndex, next);
        EXPECT_LE(k.indexCount / 3, 128u);
        EXPECT_EQ(k.indexCount % 3, 0u);
        next += k.indexCount;
        // Every vertex of the cluster lies in its sphere, and the sphere is small.
        for (uint32_t i = k.firstIndex; i < k.firstIndex + k.indexCount; ++i)
            EXPECT_LE(glm::distance(grid.vertices[c.indices[i]].position, k.centre),
                      k.radius + 1e-4f);
        EXPECT_LT(k.radius, 10.0f);
    }
    EXPECT_EQ(next, grid.indices.size());
    // The same triangles, each with its winding.
    EXPECT_EQ(Triangles(c.indices, 0, uint32_t(c.indices.size())),
              Triangles(grid.indices, 0, uint32_t(grid.indices.size())));
}

TEST(MeshClustersTest, SmallOrBrokenPartsKeepTheirOrderAndOthersKeepTheirRanges) {
    // A small box, then a large grid, then a part with an index past the vertices.
    const Mesh box = engine::Primitives::Build(engine::PrimitiveType::Box, {1, 1, 1}, 0);
    Mesh m = Grid(30);  // 1,800 triangles
    const auto gridCount = uint32_t(m.indices.size());
    const auto offset = uint32_t(m.vertices.size());
    std::vector<uint32_t> indices;
    for (uint32_t i : box.indices)
        indices.push_back(i + offset);
    indices.insert(indices.end(), m.indices.begin(), m.indices.end());
    std::vector<uint32_t> broken(m.indices.begin(), m.indices.end());
    broken[7] = 1u << 30;
    indices.insert(indices.end(), broken.begin(), broken.end());
    m.vertices.insert(m.vertices.end(), box.vertices.begin(), box.vertices.end());
    m.indices = indices;
    const auto boxCount = uint32_t(box.indices.size());
    m.parts = {{0, boxCount, engine::Color::White()},
               {boxCount, gridCount, engine::Color::White()},
               {boxCount + gridCount, gridCount, engine::Color::White()}};
    const ClusteredIndices c = engine::ClusterMesh(m, 512, 128);
    ASSERT_EQ(c.clusters.size(), 3u);
    EXPECT_TRUE(c.clusters[0].empty());
    EXPECT_FALSE(c.clusters[1].empty());
    EXPECT_TRUE(c.clusters[2].empty());
    EXPECT_TRUE(std::equal(m.indices.begin(), m.indices.begin() + boxCount, c.indices.begin()));
    EXPECT_TRUE(std::equal(m.indices.begin() + boxCount + gridCount, m.indices.end(),
                           c.indices.begin() + boxCount + gridCount));
    EXPECT_EQ(Triangles(c.indices, boxCount, gridCount), Triangles(m.indices, boxCount, gridCount));
    EXPECT_EQ(c.clusters[1].front().firstIndex, boxCount);
}

}  // namespace
