#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// The geometry the cutter works on: triangles (counter-clockwise seen from outside) in
// sub-meshes that share one vertex list. `normals`, `uvs` and `colors` are each either empty
// or as long as `positions`.
struct SliceMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::vector<uint32_t>> subMeshes;

    size_t TriangleCount() const {
        size_t n = 0;
        for (auto& s : subMeshes)
            n += s.size() / 3;
        return n;
    }
};

}  // namespace engine
