#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// A faceted mesh (the corners of each triangle share one normal and one colour) spread over
// fewer vertices. A face's normal and colour are taken flat from the last corner of each of
// its triangles, so its other corners can be any vertex at the same place (and on the same
// bones): the renderer then shades each place about once instead of once per face.
struct FacetWeld {
    bool faceted = false;  // false: the mesh is not faceted, and nothing was welded
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // the triangles of `indices` given, in the same order,
                                    // each with its corners turned so the face's comes last
};

// `indices` index the mesh's vertices (its own, or a regrouping of them).
FacetWeld WeldFacets(const Mesh& mesh, const std::vector<uint32_t>& indices);

}  // namespace engine
