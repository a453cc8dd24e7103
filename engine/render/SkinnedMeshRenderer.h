#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

// A mesh bent by a skeleton: each vertex follows up to four of `bones` by weight (a
// character's body). Bones are the joint objects, in the order of the mesh's joint indices;
// a glTF skin imports them. Without bones it draws like a MeshRenderer.
class SkinnedMeshRenderer : public Renderer {
  public:
    static constexpr int kMaxBones = 32;

    std::vector<Ref<Transform>> bones;

    static void Describe(SchemaBuilder<SkinnedMeshRenderer>& s);

    // Bone matrices for drawing (bone world matrix times the mesh's inverse bind matrix, in
    // the renderer object's local space), written into out (kMaxBones entries). Returns the
    // count used; a destroyed bone keeps the rest pose.
    int BoneMatrices(glm::mat4* out) const;
    const SkinnedMeshRenderer* AsSkinned() const override { return this; }
};

}  // namespace engine
