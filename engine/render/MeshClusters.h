#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// A run of a part's triangles lying close together, with a sphere around them.
struct MeshCluster {
    uint32_t firstIndex = 0, indexCount = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// A mesh's indices with each large part's triangles regrouped into clusters, so that a mesh
// mostly out of view (a long track, a wide sea) sends only the triangles near the view.
// Parts keep their index ranges; a part too small to gain keeps its order and no clusters.
struct ClusteredIndices {
    std::vector<uint32_t> indices;
    std::vector<std::vector<MeshCluster>> clusters;  // one list per part
};

// minTriangles: the least a part needs to be clustered; perCluster: the most in a cluster.
ClusteredIndices ClusterMesh(const Mesh& mesh, uint32_t minTriangles = 512,
                             uint32_t perCluster = 128);

}  // namespace engine
