#pragma once

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

// Builds the primitive shapes, one part each, white, with normals and texture coordinates.
// Unit sizes before `size` scales them: a box of 1 x 1 x 1; a sphere 1 across; a capsule
// and a cylinder 1 across and 1 high, standing on the y axis; a hexagonal prism 1 across its
// corners (which point along x) and 1 high; a plane of 1 x 1 on x and z facing up; a quad of
// 1 x 1 on x and y facing -z (towards a camera looking along +z). A capsule keeps round ends:
// their radius is half the smaller of its x and z sizes. Segments (at least 3; 6 for a
// sphere) count the steps around round shapes.
class Primitives {
  public:
    static Mesh Build(PrimitiveType type, glm::vec3 size, int segments);
};

}  // namespace engine
