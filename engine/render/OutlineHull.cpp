#include "engine/render/OutlineHull.h"

#include <cstring>
#include <glm/geometric.hpp>
#include <unordered_map>

namespace engine {
namespace {

// What must agree for two corners to be one: where they are and how the bones move them.
struct Corner {
    float values[11];
    bool operator==(const Corner& o) const {
        return std::memcmp(values, o.values, sizeof values) == 0;
    }
};
struct CornerHash {
    size_t operator()(const Corner& c) const {
        size_t h = 1469598103934665603ull;
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.values);
        for (size_t i = 0; i < sizeof c.values; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
};

Corner CornerOf(const Vertex& v) {
    Corner c;
    const glm::vec3 p = v.position;
    const float values[11] = {p.x,         p.y,         p.z,        v.joints.x,
                              v.joints.y,  v.joints.z,  v.joints.w, v.weights.x,
                              v.weights.y, v.weights.z, v.weights.w};
    std::memcpy(c.values, values, sizeof values);
    for (float& f : c.values)
        if (f == 0.0f) f = 0.0f;  // -0 and +0 are one place
    return c;
}

}  // namespace

OutlineHull WeldForOutline(const Mesh& mesh, const std::vector<uint32_t>& indices) {
    OutlineHull hull;
    std::unordered_map<Corner, uint32_t, CornerHash> welded;
    std::vector<uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
    std::vector<glm::vec3> normals;
    hull.indices.reserve(indices.size());
    for (uint32_t index : indices) {
        if (index >= mesh.vertices.size()) {
            hull.indices.push_back(UINT32_MAX);
            continue;
        }
        if (remap[index] == UINT32_MAX) {
            const Vertex& v = mesh.vertices[index];
            auto [it, added] = welded.try_emplace(CornerOf(v), uint32_t(hull.vertices.size()));
            if (added) {
                hull.vertices.push_back(v);
                normals.push_back(glm::vec3(0.0f));
            }
            remap[index] = it->second;
            normals[it->second] += v.normal;
        }
        hull.indices.push_back(remap[index]);
    }
    // Normals that cancel out (two faces back to back) keep the first face's.
    for (size_t i = 0; i < hull.vertices.size(); ++i)
        if (glm::length(normals[i]) > 1e-6f) hull.vertices[i].normal = glm::normalize(normals[i]);
    return hull;
}

}  // namespace engine
