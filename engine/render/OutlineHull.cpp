#include "engine/render/OutlineHull.h"

#include <glm/geometric.hpp>

#include "engine/render/VertexGroups.h"

namespace engine {

OutlineHull WeldForOutline(const Mesh& mesh, const std::vector<uint32_t>& indices) {
    OutlineHull hull;
    // Corners are one where they are at one place on the same bones.
    const std::vector<uint32_t> place = GroupVertices(mesh.vertices, VertexKey::Place);
    std::vector<uint32_t> welded(mesh.vertices.size(), UINT32_MAX);  // by place group
    std::vector<glm::vec3> normals;
    std::vector<bool> counted(mesh.vertices.size(), false);
    hull.indices.reserve(indices.size());
    for (uint32_t index : indices) {
        if (index >= mesh.vertices.size()) {
            hull.indices.push_back(UINT32_MAX);
            continue;
        }
        uint32_t& at = welded[place[index]];
        if (at == UINT32_MAX) {
            at = uint32_t(hull.vertices.size());
            hull.vertices.push_back(mesh.vertices[index]);
            normals.push_back(glm::vec3(0.0f));
        }
        if (!counted[index]) {
            counted[index] = true;
            normals[at] += mesh.vertices[index].normal;
        }
        hull.indices.push_back(at);
    }
    // Normals that cancel out (two faces back to back) keep the first face's.
    for (size_t i = 0; i < hull.vertices.size(); ++i)
        if (glm::length(normals[i]) > 1e-6f) hull.vertices[i].normal = glm::normalize(normals[i]);
    return hull;
}

}  // namespace engine
