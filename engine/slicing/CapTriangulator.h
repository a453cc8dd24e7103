#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

// Fills flat outlines with triangles by ear clipping. Each loop is a closed polygon of
// indices into `points`; loops turning counter-clockwise are outlines, clockwise ones holes,
// and every hole is joined to the smallest outline around it. Output triangles turn
// counter-clockwise and use only the loops' own vertices, so a cap meets the cut edges
// exactly (collinear points become zero-area triangles rather than T-junctions).
class CapTriangulator {
  public:
    static std::vector<std::array<uint32_t, 3>> Triangulate(
        const std::vector<glm::vec2>& points, const std::vector<std::vector<uint32_t>>& loops);
};

}  // namespace engine
