#include "engine/render/MeshClusters.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {

struct Triangle {
    uint32_t first;  // of its three indices in the mesh
    glm::vec3 centroid;
};

// Halves the triangles at the median of their centroids along the longest side of the
// centroids' box until each half fits in a cluster; the halves come out in order, so
// neighbouring clusters lie near each other and visible ones tend to form one run.
void Split(const Mesh& mesh, std::vector<Triangle>& tris, size_t begin, size_t end,
           uint32_t perCluster, std::vector<uint32_t>& out, std::vector<MeshCluster>& clusters) {
    if (end - begin > perCluster) {
        glm::vec3 lo(tris[begin].centroid), hi(lo);
        for (size_t k = begin; k < end; ++k) {
            lo = glm::min(lo, tris[k].centroid);
            hi = glm::max(hi, tris[k].centroid);
        }
        const glm::vec3 extent = hi - lo;
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0
                         : extent.y >= extent.z                       ? 1
                                                                      : 2;
        if (extent[axis] > 0.0f) {
            const size_t mid = begin + (end - begin) / 2;
            std::nth_element(tris.begin() + long(begin), tris.begin() + long(mid),
                             tris.begin() + long(end),
                             [axis](const Triangle& a, const Triangle& b) {
                                 return a.centroid[axis] < b.centroid[axis];
                             });
            Split(mesh, tris, begin, mid, perCluster, out, clusters);
            Split(mesh, tris, mid, end, perCluster, out, clusters);
            return;
        }
    }
    MeshCluster c;
    c.firstIndex = uint32_t(out.size());
    glm::vec3 lo(mesh.vertices[mesh.indices[tris[begin].first]].position), hi(lo);
    for (size_t k = begin; k < end; ++k)
        for (uint32_t v = 0; v < 3; ++v) {
            const uint32_t index = mesh.indices[tris[k].first + v];
            out.push_back(index);
            lo = glm::min(lo, mesh.vertices[index].position);
            hi = glm::max(hi, mesh.vertices[index].position);
        }
    c.indexCount = uint32_t(out.size()) - c.firstIndex;
    c.centre = (lo + hi) * 0.5f;
    c.radius = glm::length(hi - lo) * 0.5f;
    clusters.push_back(c);
}

}  // namespace

ClusteredIndices ClusterMesh(const Mesh& mesh, uint32_t minTriangles, uint32_t perCluster) {
    ClusteredIndices out;
    out.indices = mesh.indices;
    out.clusters.resize(mesh.parts.size());
    perCluster = std::max(perCluster, 1u);
    std::vector<Triangle> tris;
    for (size_t p = 0; p < mesh.parts.size(); ++p) {
        const SubMesh& part = mesh.parts[p];
        const uint64_t end = uint64_t(part.firstIndex) + part.indexCount;
        if (part.indexCount / 3 < minTriangles || part.indexCount % 3 != 0 ||
            end > mesh.indices.size())
            continue;
        // A part with an index past the vertices keeps its order; it is not ours to mend.
        const bool valid = std::all_of(mesh.indices.begin() + long(part.firstIndex),
                                       mesh.indices.begin() + long(end),
                                       [&](uint32_t i) { return i < mesh.vertices.size(); });
        if (!valid) continue;
        tris.clear();
        for (uint32_t i = part.firstIndex; i < end; i += 3) {
            const glm::vec3 sum = mesh.vertices[mesh.indices[i]].position +
                                  mesh.vertices[mesh.indices[i + 1]].position +
                                  mesh.vertices[mesh.indices[i + 2]].position;
            tris.push_back({i, sum / 3.0f});
        }
        // The clusters are written over the part's own range.
        std::vector<uint32_t> regrouped;
        regrouped.reserve(part.indexCount);
        std::vector<MeshCluster> clusters;
        Split(mesh, tris, 0, tris.size(), perCluster, regrouped, clusters);
        std::copy(regrouped.begin(), regrouped.end(), out.indices.begin() + long(part.firstIndex));
        for (MeshCluster& c : clusters)
            c.firstIndex += part.firstIndex;
        out.clusters[p] = std::move(clusters);
    }
    return out;
}

}  // namespace engine
