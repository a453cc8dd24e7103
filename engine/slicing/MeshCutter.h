#pragma once

#include "engine/slicing/Plane.h"
#include "engine/slicing/SliceMesh.h"

namespace engine {

// Two halves of a mesh cut by a plane. Each keeps the sub-meshes of the input in order and
// gains one more, last, holding its cap (empty when the cut left no closed outline).
struct MeshCut {
    bool cut = false;  // false when the plane misses the mesh or is invalid
    SliceMesh negative;
    SliceMesh positive;
};

// Cuts a mesh by a plane (both in the same space). Points crossing an edge are computed from
// the edge's two ends in a fixed order, so the two triangles beside an edge meet at exactly the
// same point; a closed input gives two closed halves. Throws std::invalid_argument for an
// index out of range or attribute lists of the wrong length.
class MeshCutter {
  public:
    static MeshCut Cut(const SliceMesh& mesh, const Plane& plane);
};

}  // namespace engine
