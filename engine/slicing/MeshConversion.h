#pragma once

#include "engine/render/Mesh.h"
#include "engine/slicing/SliceMesh.h"

namespace engine {

// Between the renderer's meshes and the cutter's: parts become sub-meshes and back, with
// positions, normals, texture coordinates and vertex colours. Skinning is not carried (skinned
// meshes are not cut).
class MeshConversion {
  public:
    static SliceMesh ToSliceMesh(const Mesh& mesh);
    // A drawable mesh from a cut one; `like` gives the parts' colours, the last (the cap)
    // taking the first part's.
    static Mesh ToRenderMesh(const SliceMesh& mesh, const Mesh& like, const std::string& name);
};

}  // namespace engine
