#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// Which of a vertex's fields make two vertices one.
enum class VertexKey {
    Place,  // position, joints and weights: where it is and how bones move it
    Facet,  // the same, with its normal and colour
};

// For each vertex, the first vertex equal to it by `key` (-0 and +0 taken as one): sorted,
// without a hash table, so a mesh welded when it is first drawn costs a few allocations.
std::vector<uint32_t> GroupVertices(const std::vector<Vertex>& vertices, VertexKey key);

}  // namespace engine
