#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// The shell an outline is drawn from: a mesh's corners welded where faces meet (same place,
// same bones), each with the mean of the normals meeting there. Pushed out along those, the
// shell stays closed, and the outline pass shades each corner once instead of once per face.
struct OutlineHull {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // the triangles of `indices` given, in the same order
};

// `indices` index the mesh's vertices (the mesh's own, or a regrouping of them); an index
// past the vertices stays past them.
OutlineHull WeldForOutline(const Mesh& mesh, const std::vector<uint32_t>& indices);

}  // namespace engine
